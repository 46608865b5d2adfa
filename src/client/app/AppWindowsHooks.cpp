/*
 * Answers the shell's message calls with the HUD's message printer and its list of message boxes.
 * Installing puts s_kMessages in place and remembers the hooks it displaced; removing puts those
 * back.
 */
#include "client/app/AppWindowsHooks.h"

#include "client/shell/MessageHooks.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/MessageBoxValues.h"
#include "client/windows/hud/MessagePrint.h"
#include "client/windows/hud/cMessageBox.h"

#include <cstdint>

namespace {

class CAppMessageHooks : public MessageHooks
{
public:
    int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5) override
    {
        return PrintMessageEntry(nCode, P1, P2, P3, P4, P5);
    }
    bool CloseMessageBox(int nCode, bool bRunCancel) override { return g_MessageBoxList.CloseBox(nCode, bRunCancel); }
    bool IsMessageBoxOpen(int nCode) override { return g_MessageBoxList.IsOpen(nCode); }
    bool IsWindowManagerCreated() override { return g_pGameIF != nullptr; }
    // The newest box keeps the values for its answer (V1, V2, V3).
    void SetMessageBoxValues(const int32_t* pValues, int nCount) override { KeepValuesInNewestBox(pValues, nCount); }
};

CAppMessageHooks s_kMessages;
MessageHooks* s_pReplacedMessages = nullptr;

} // namespace

void InstallWindowsHooks()
{
    // Install once per removal: a second call in a row would remember s_kMessages itself as the
    // displaced hooks and lose the earlier ones.
    s_pReplacedMessages = SetMessageHooks(&s_kMessages);
}

void RemoveWindowsHooks()
{
    SetMessageHooks(s_pReplacedMessages);
    s_pReplacedMessages = nullptr;
}
