#pragma once
// The base of every control of the UI toolkit: a position relative to a parent control or to the
// screen, a size, a visible flag, the UI sound played when clicked, an owned user-data record, a name
// by which a window finds the control, and the UI event table through which the control reports to the
// window that owns it (AddEvent / FireUIEvent of UI::UIEventMng).
//
// Layouts are written for a design screen of 1024 x 768. With the scale flag set the local position is
// in design pixels and is scaled to the current screen (g_nScreenWidth x g_nScreenHeight): the quotient
// rounded to float, the product formed in extended precision, truncated toward zero. The size is never
// scaled.
//
// Trap: the parent's position is read once, when the absolute position is computed. A control does not
// follow its parent by itself; the owner runs ResetDevice (or SetParent) on its controls after the
// parent moved or the screen size changed.

#include "client/shell/event/UIEventMng.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/UITypes.h"
#include "engine/system/NiMemObject.h"

#include <string>

// Answers of GetType; no class answers 3.
enum eCONTROL_TYPE : int {
    CT_WINDOW = 0,  // cWindow, cPopUp, cSlider
    CT_SPRITE = 1,  // cSprite, cImage
    CT_BUTTON = 2,  // cButton, cAniButton
    CT_CHECKBOX = 4,
    CT_RADIOBUTTON = 5,
    CT_EDITBOX = 6,
    CT_SPRITEANI = 7,
    CT_MONEY = 8,
    CT_COMBOBOX = 9,
    CT_SCROLLBAR = 10,
    CT_LISTBOX = 11,  // cListBox, cGridListBox
    CT_TREEBOX = 12,
    CT_PROGRESSBAR = 13,
    CT_UI_PROGRESSBAR = 14,
    CT_UI_TIMER_PROGRESSBAR = 15,
};

class cWindow : public NiMemObject, public UI::UIEventMng
{
public:
    cWindow() = default;

    // --- the virtual operations, in slot order; each control lists its overrides against it ---
    ~cWindow() override;  // deletes the user data; the event table deletes its handlers
    virtual int GetType() const { return CT_WINDOW; }
    // Frees the control's parts and keeps the object reusable (destructors free the same parts).
    virtual void Delete() {}
    // Stores parent, scale flag, size and local position in that order, then the absolute position.
    virtual void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale);
    virtual void Render() {}
    virtual void Update(float* pfElapsed);  // the frame's seconds
    virtual void SetEnable(bool bEnable);
    virtual void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMousePressed() {}
    virtual void SetPos(int x, int y);  // the local position, then the absolute one
    virtual void SetSize(int nWidth, int nHeight) { m_ptSize = {nWidth, nHeight}; }  // does not move
    virtual void ResetDevice();         // the absolute position from the local one and the screen size
    virtual void SetPosReset(int x, int y);  // the local position, then ResetDevice

    // --- placement ---
    CsPoint GetSize() const { return m_ptSize; }
    CsPoint GetClient() const { return m_ptClient; }  // the absolute position
    CsPoint GetLocalPos() const { return m_ptLocal; }
    cWindow* GetParent() const { return m_pParent; }
    bool IsScaled() const { return m_bScale; }
    CsRect GetRect() const;                  // absolute (x, y, x + width, y + height)
    bool IsInside(const CsPoint& kPoint) const;  // all four edges count as inside
    // The cursor's button state when the cursor lies inside the absolute rectangle (all four edges
    // inside), else CCursor::OUTSIDE (also without a cursor).
    int CheckMouse() const;
    CsPoint ScreenToLocal(int x, int y) const { return {x - m_ptClient.x, y - m_ptClient.y}; }
    // Adds to the local position only; the absolute position follows at the next ResetDevice.
    void MoveBy(int dx, int dy);
    void SetParent(cWindow* pParent);  // then the absolute position

    bool IsVisible() const { return m_bVisible; }

    // --- click sound, user data, name ---
    int GetClickSound() const { return m_nClickSound; }
    void SetClickSound(int nSound) { m_nClickSound = nSound; }
    void PlayClickSound() const;  // the UI sound of the click sound index (23: nothing)
    // Deletes the attached record (when there is one) and attaches the new one; null detaches.
    void SetUserData(CUSTOMDATA* pUserData);
    CUSTOMDATA* GetUserData() const { return m_pUserData; }
    void SetName(const char* pcName) { m_szName = pcName != nullptr ? pcName : ""; }
    const char* GetName() const { return m_szName.c_str(); }

    // The absolute position of a local one under the current screen size (design scaling when bScale).
    static CsPoint CalcAbsolutePos(const CsPoint& kLocal, bool bScale, const cWindow* pParent);

protected:
    void CalcClient() { m_ptClient = CalcAbsolutePos(m_ptLocal, m_bScale, m_pParent); }

    CsPoint m_ptClient;  // absolute screen pixels; computed, never set directly
    CsPoint m_ptLocal;   // as passed in: relative to the parent, design pixels when scaled
    CsPoint m_ptSize;
    cWindow* m_pParent = nullptr;  // not owned
    bool m_bScale = false;
    bool m_bVisible = true;
    int m_nClickSound = 23;  // UI_SOUND_NONE
    CUSTOMDATA* m_pUserData = nullptr;  // owned
    std::string m_szName;
};
