#pragma once
// The base of every game window: a control container (cScriptUI) with the created and shown states, the
// open and close protocol with its sounds, the default mouse pass that tells the window manager whether
// the mouse is over the window, dragging of movable windows, and the hooks through which the manager
// reaches every window (focus, keys, held icons, the partner's death, flow changes, device resets).
//
// Life: constructed (by the window factory) -> open (Open -> Create -> BeginCreate) -> hidden and shown
// again by SetShowWindow -> closed (Close / CloseInternal / ResetWindow); the manager deletes a closed
// window at its next update, so opening it again makes a new object.

#include "client/ui/cScriptUI.h"

#include <string>

class cBaseWindow : public cScriptUI
{
public:
    cBaseWindow() = default;

    // --- the virtual operations cBaseWindow adds, in slot order (after cScriptUI's) ---
    // Fetches the window's content model and registers as its observer; the answer is not used.
    virtual bool BindContents() { return true; }
    virtual bool IsShowWindow() const { return m_bShow; }
    virtual int GetWindowType() const = 0;  // the type id of the window's class
    // When created, Destroy; layout unset; shown and created cleared; scroll-bar drags released.
    virtual void CloseInternal();
    virtual void Destroy() = 0;  // deletes the controls (usually DeleteScript) and drops what it holds
    // Builds the controls; starts with BeginCreate and stops when it answers false.
    virtual void Create(int nValue) = 0;
    virtual void OnDie() {}
    virtual void OnUnlockAll() {}
    virtual void Open(int nValue, bool bSound);
    // False while disabled; otherwise the close sound when asked, CloseInternal, true.
    virtual bool Close(bool bSound = true);
    virtual void PlayOpenSound();   // UI sound 6
    virtual void PlayCloseSound();  // UI sound 7
    virtual void Update(float* pfElapsed) = 0;
    // 0 not over, 1 over (the mouse is used), 2 pressed (the manager raises the window).
    virtual int Update_ForMouse();
    virtual int Update_ForMouse_Disable() { return cBaseWindow::Update_ForMouse(); }
    virtual void Render() = 0;
    virtual void ResetDevice() = 0;
    virtual void OnFlowChange() {}
    virtual void OnExtraClose() {}
    virtual bool OnLButtonUp(CsPoint kPos) { (void)kPos; return false; }
    virtual bool OnRButtonUp(CsPoint kPos) { (void)kPos; return false; }
    virtual bool OnLButtonDown(CsPoint kPos) { (void)kPos; return false; }
    virtual bool OnDropIcon(int nKind, int nId, int nCount);
    virtual bool OnPressIcon(int nKind, int nId, int nCount);
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() { ReleaseScrollBarDrag(); }
    virtual bool OnHotKey(int nKeyEvent) { (void)nKeyEvent; return false; }
    virtual bool OnReservedA() { return false; }
    virtual bool OnEscape() { return false; }
    virtual bool OnEnterKey() { return false; }
    virtual bool OnHistoryPrev() { return false; }
    virtual bool OnHistoryNext() { return false; }
    virtual bool OnReservedB() { return false; }
    virtual bool OnReservedC() { return false; }
    virtual void RefreshKeyLabels() {}
    void ResetChildPosition() override { cScriptUI::ResetChildPosition(); }
    // Moves a dragged window with the cursor while the primary button is held; the delta made.
    virtual CsPoint UpdateMoveWindow();

    // --- state ---
    bool IsCreated() const { return m_bCreated; }
    void SetShowWindow(bool bShow) { m_bShow = bShow; }  // only the shown flag
    // created = shown = 1; true only the first time (a second Open builds nothing twice).
    bool BeginCreate();
    void ResetWindow();  // CloseInternal without the scroll-bar release
    void CloseNoSound() { Close(false); }
    void SetFixed(bool bFixed) { m_bFixed = bFixed; }
    bool IsFixed() const { return m_bFixed; }
    int GetSubID() const { return m_nSubID; }
    void SetSubID(int nSubID) { m_nSubID = nSubID; }  // the factory's, after BindContents
    bool IsMouseOver() const { return m_bMouseOver; }
    bool IsDragging() const { return m_bDragging; }
    const std::string& GetWindowName() const { return m_szName; }
    void SetWindowName(const char* pcName) { m_szName = pcName != nullptr ? pcName : ""; }
    bool IsName(const char* pcName) const;  // false for an empty name
    void SetPassive(bool bPassive) { m_bPassive = bPassive; }
    bool IsPassive() const { return m_bPassive; }
    void SetStayOnTop(bool bStayOnTop) { m_bStayOnTop = bStayOnTop; }
    bool IsStayOnTop() const { return m_bStayOnTop; }

    // Starts a drag when the window is movable and the primary button went down this frame.
    void BeginMoveWindow();

private:
    bool m_bCreated = false;
    bool m_bShow = false;
    bool m_bFixed = false;
    int m_nSubID = 0;
    bool m_bMouseOver = false;
    bool m_bDragging = false;
    CsPoint m_ptDrag;
    std::string m_szName;
    bool m_bPassive = false;
    bool m_bStayOnTop = false;
};
