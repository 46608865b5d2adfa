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
    void KeepValuesInLastBox(const int32_t* pValues, int nCount) override;
    bool CloseMessageBox(int nCode, bool bRunCancel) override;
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
