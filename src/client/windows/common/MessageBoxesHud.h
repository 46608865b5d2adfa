#pragma once
// The message-box service as the HUD answers it: printing by code (MessagePrint.h), the open boxes of
// g_MessageBoxList (cMessageBox.h) with the values their answers use (MessageBoxValues.h), and what the
// window manager hands them each frame. Installed at start-up by the windows
// library's install file. Main thread only.

#include "client/shell/IMessageBoxes.h"

class MessageBoxesHud : public IMessageBoxes
{
public:
    int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5) override;
    // A box with the caller's own title and text: the kind is its button set; it has no message code of
    // its own (0), so answering it runs no action.
    void ShowMessageBox(int32_t nKind, const wchar_t* szTitle, const wchar_t* szText) override;
    void KeepValuesInLastBox(const int32_t* pValues, int nCount) override;
    // The newest box's V4 and T (the guild invitation's guild id and inviter).
    void KeepInLastBox(uint32_t nValue, const wchar_t* szText) override;
    bool CloseMessageBox(int nCode, bool bRunCancel) override;
    // The server already settled the answer: the box goes without running its action.
    void CloseAnsweredBox(int32_t nCode) override;
    bool IsMessageBoxOpen(int nCode) override;
    int GetMessageBoxCount() override;
    void UpdateMessageBox(float fElapsed) override;
    bool MessageBoxMouse(int nButton, int x, int y) override;
    bool MessageBoxEscape() override;
    bool MessageBoxEnter() override;
    void DeleteAllMessageBoxes() override;
};

// The one instance the windows library installs (WindowsInstall.cpp).
MessageBoxesHud& GetMessageBoxesHud();
