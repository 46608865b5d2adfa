#pragma once
// A dialog made from a dialog template resource, run modally by our own message loop.
//
// The dialog window is created from the template; at WM_INITDIALOG the object binds itself to the
// window, binds its member controls (DoDataExchange) and then runs OnInitDialog. The modal loop feeds
// every message through the dialog manager first (PreTranslateMessage), so Enter arrives as OnOK and
// Escape as OnCancel. The loop ends on EndModal or on a WM_QUIT taken from the thread's queue; the
// quit is consumed, not posted again, because nothing after the modal run pumps messages.
//
// Handlers named On* receive the decoded message; their default implementations hand the message to
// the window's own procedure (Default), so an override decides whether the default runs and when.

#include "platform/mfc/CFrameWindow.h"

class CFrameDialog : public CFrameWindow
{
public:
    explicit CFrameDialog(UINT templateId, HWND owner = nullptr);
    ~CFrameDialog() override;

    INT_PTR DoModal();                 // create, run the loop, destroy; -1 when creation failed or on quit
    bool Create(HWND owner = nullptr); // creates the window without a loop (the caller pumps)
    void DestroyWindow();
    void EndModal(INT_PTR result); // ends a running modal loop with this result

    // The per-message step of the modal loop: true when the dialog manager consumed the message.
    bool PreTranslateMessage(MSG& message);

    bool IsEndRequested() const { return m_bEndRequested; }
    INT_PTR GetModalResult() const { return m_nModalResult; }
    UINT GetTemplateId() const { return m_nTemplateId; }

protected:
    // Binds the member controls to the template's controls (called before OnInitDialog).
    virtual void DoDataExchange() {}
    bool BindControl(int controlId, CFrameWindow& control); // subclasses the child with that id

    virtual BOOL OnInitDialog(); // TRUE lets the dialog manager set the focus
    virtual void OnOK();         // Enter, or a command with id IDOK: ends with IDOK
    virtual void OnCancel();     // Escape, or a command with id IDCANCEL: ends with IDCANCEL
    virtual void OnTimer(UINT_PTR id);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC dc); // TRUE when the background was erased
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnClose();
    virtual void OnDestroy();
    virtual bool OnCommand(WORD id, WORD code, HWND control); // other commands; true when handled

    LRESULT Default(); // the message being handled, given to the window's own procedure

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct sCURRENT_MESSAGE
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunModalLoop();

    UINT m_nTemplateId;
    HWND m_hOwner;
    bool m_bInModalLoop = false;
    bool m_bEndRequested = false;
    INT_PTR m_nModalResult = -1;
    sCURRENT_MESSAGE m_current{};
};
