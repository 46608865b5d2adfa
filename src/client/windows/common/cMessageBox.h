#pragma once
// The message box: a small window with a title, a body of wrapped text and up to two buttons, opened
// for a message code by g_MessageBoxList.ShowBox and kept in that list (newest last), which owns it. Only the
// newest box counts down, takes input and settles; every box is drawn, oldest first. While any box is
// open it takes every button release, Enter and Esc the window manager hands to windows.
//
// An answered box runs the action of its code once (the handled guard): the row of its code in the OK or
// the Cancel table (MessageBoxActions.h); a code without a row runs FinishAction. Callers fill the
// caller data (V1-V4, W, T) through GetLastBox right after printing. Main thread only.
//
// Files: cMessageBox.cpp (life, drawing, answering), cMessageBox_actions.cpp (the dispatch to the tables
// and FinishAction), cMessageBox_build.cpp (layout, buttons, the scanner boxes), cMessageBox_update.cpp
// (the per-frame step and mouse), cMessageBoxList.cpp (the open-box list, its settling and the Enter,
// Esc and button-release rules).

#include "client/ui/cBaseWindow.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cStringList.h"

#include <list>
#include <memory>

class cButton;

class cMessageBox : public cBaseWindow
{
public:
    static constexpr int CALLER_TEXT_LENGTH = 260;
    enum eRESULT : int { RESULT_OPEN = 0, RESULT_OK = 1, RESULT_CANCEL = 2 };

    // Built for the code at the place of the nOpen-th open box (the list's ShowBox appends it).
    cMessageBox(const wchar_t* szTitle, const wchar_t* szText, int nCode, int nButtonSet, int nOpen);
    ~cMessageBox() override;

    // --- window operations ---
    bool BindContents() override { return true; }
    int GetWindowType() const override { return 0; }
    void Destroy() override;  // the controls, the body lines and the timer bar
    void Create(int nValue) override { (void)nValue; }  // built by the constructor
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- answering ---
    // The action of the answer, once. Unforced, OK on a box without an OK button runs the forced
    // Cancel, and Cancel on a box without a Cancel button the forced OK.
    void OnOk(bool bForced = false);
    void OnCancel(bool bForced = false);
    // The common last step of the actions; the default for a code without a row: 10013 and 10014 quit,
    // 12001 confirms the death to the game server, 30371 opens the union store (window 76).
    void FinishAction();
    // Replaces the buttons by those of the set (1 OK, 2 Yes and No, 3 Cancel, any other none).
    void CreateButtons(int nButtonSet);

    // --- queries ---
    int GetCode() const { return m_nCode; }
    int GetResult() const { return m_nResult; }
    void SetResult(int nResult) { m_nResult = nResult; }
    bool IsHandled() const { return m_bHandled; }
    bool IsCentred() const { return m_bCentred; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    const cStringList& GetBody() const { return m_kBody; }
    cButton* GetOkButton() const { return m_pOkButton; }
    cButton* GetCancelButton() const { return m_pCancelButton; }
    cProgressBar* GetTimerBar() const { return m_pTimerBar.get(); }
    bool HasButtons() const { return m_pOkButton != nullptr || m_pCancelButton != nullptr; }

    // --- caller data ---
    int m_nValue1 = 0;  // V1; the count-down boxes keep their last whole second here
    int m_nValue2 = 0;  // V2; the count-down boxes' experience value
    int m_nValue3 = 0;  // V3
    void* m_pTarget = nullptr;  // W: the window or object the action works on
    int m_nValue4 = 0;  // V4
    wchar_t m_szCallerText[CALLER_TEXT_LENGTH] = {};  // T

private:
    void Build(const wchar_t* szTitle, const wchar_t* szText, int nButtonSet, int nOpen);
    void BuildTimerBar();
    void ParseBody(const wchar_t* szText, int nWrap);
    void BuildScannerBox();
    void BuildScannerTroubleBox();
    void AddBodyLine(const wchar_t* szText, float r, float g, float b);
    void DeleteButtons();

    void CountDown(float fElapsed, bool bMoveBar, int nResultAtEnd);
    void RebuildCountDownText();

    // The per-code actions; a code without one finishes.
    void RunOkAction();
    void RunCancelAction();

    bool m_bHandled = false;
    int m_nResult = RESULT_OPEN;
    int m_nCode = 0;
    bool m_bCentred = true;
    cStringList m_kBody;
    cButton* m_pOkButton = nullptr;      // in the controls, which own it
    cButton* m_pCancelButton = nullptr;  // in the controls, which own it
    std::unique_ptr<cProgressBar> m_pTimerBar; // owned
    float m_fTimeLeft = 0.0f;
};

// The open boxes, oldest first; the list owns them: a box leaves it and is deleted in one step.
class cMessageBoxList
{
public:
    // Opens a box (see the file comment); null when none was opened (the quit box is the newest).
    cMessageBox* ShowBox(const wchar_t* szTitle, const wchar_t* szText, int nCode, int nButtonSet);
    int GetCount() const { return static_cast<int>(m_kBoxes.size()); }
    bool IsOpen(int nCode) const { return FindBox(nCode) != nullptr; }
    cMessageBox* FindBox(int nCode) const;  // the oldest open box of the code, or null
    cMessageBox* GetLastBox() const;        // null when none is open
    const std::list<cMessageBox*>& GetBoxes() const { return m_kBoxes; }
    // Removes and deletes every box of the code, each first running its Cancel action (its OK action
    // without a Cancel button) when asked; true when one was closed.
    bool CloseBox(int nCode, bool bRunCancel);
    void CloseAll(bool bRunCancel);
    // The newest box's per-frame step: update and mouse while open, then the action of its answer and
    // removal. True whenever a box is open (no other window gets the mouse in that frame).
    bool CloseLastBox(float fElapsed);
    void RenderAll() const;
    void ResetDeviceAll() const;
    // The keys and button releases the window manager hands to windows; false only when no box is open.
    bool OnEnterKey();
    bool OnEscapeKey();
    bool OnMouseInput(CsPoint kPoint);

private:
    bool IsListed(const cMessageBox* pBox) const;
    // Takes the box out of the list, runs its answer (and with bSound the answering button's click
    // sound) and deletes it.
    void Answer(cMessageBox* pBox, bool bOk, bool bSound);

    std::list<cMessageBox*> m_kBoxes;
};

extern cMessageBoxList g_MessageBoxList;
