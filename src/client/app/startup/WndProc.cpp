/*
 * Passes each message of the game window along a chain: the application object first, then a
 * switch with the window-level effects, then the input-method filter, and DefWindowProcW last. A
 * step ends the chain by returning early, so a message the application consumes causes none of the
 * later effects. The two helpers answer single questions for the switch: which brush an edit
 * control gets and which system commands are dropped.
 */
#include "client/app/startup/WndProc.h"

#include "client/app/engine/CEngine.h"
#include "client/app/engine/CInput.h"
#include "client/app/startup/CWin32App.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/shell/ime/CIMM.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/ChatContents.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/windows/system/cMoneySeparate.h"

HBRUSH AnswerEditColour(HWND hControl, HDC hDC)
{
    // The chat line, while the main chat window is shown.
    const auto* pChat = FindContents<ChatContents>();
    // The null test on hControl keeps a null handle from matching a chat whose edit window is null
    // as well.
    if (pChat != nullptr && hControl != nullptr && pChat->GetEditWindow() == hControl &&
        cGameInterface::IsShowWindowSafe(ChatContents::kMainWindowType))
        return pChat->OnEditCtlColor(hDC);
    if (HBRUSH hBrush = cMoneySeparate::OnCtlColorEdit(hControl, hDC))
        return hBrush;
    return cItemSeparate::OnCtlColorEdit(hControl, hDC);
}

bool IsRefusedSystemCommand(WPARAM wCommand)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF012,
    // sent when the caption is dragged, becomes 0xF010, which is SC_MOVE.
    switch (wCommand & 0xFFF0) {
    case SC_SIZE:
    case SC_MAXIMIZE:
    case SC_KEYMENU:
    case SC_SCREENSAVE:
    case SC_MONITORPOWER:
        return true;
    case SC_MOVE:
        return g_pResist != nullptr && g_pResist->m_Global.bFullScreen != 0;
    default:
        return false;
    }
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (g_pWin32App != nullptr) {
        const App::sAPP_MESSAGE kMessage{hWnd, uMessage, wParam, lParam, {0, 0, 0}};
        if (g_pWin32App->MsgProc(kMessage) != 0)
            return 0;
    }

    switch (uMessage) {
    case WM_CREATE:
        // The game window itself never composes: edit windows keep input contexts of their own.
        g_IMM.LoadImm32();
        g_IMEContext.m_bForcedOff = 1;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
        // Only the low word holds the activation state. The high word is nonzero for a minimised
        // window, so comparing the whole wParam would miss that case.
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
            g_bAppActive = 1;
            if (g_pSoundMgr != nullptr)
                g_pSoundMgr->Resume();
            // Devices lost while the window was inactive are taken back now.
            if (g_pEngine != nullptr && g_pEngine->GetInput() != nullptr)
                g_pEngine->GetInput()->Update();
        } else if (LOWORD(wParam) == WA_INACTIVE) {
            g_bAppActive = 0;
            if (g_pSoundMgr != nullptr)
                g_pSoundMgr->Pause();
        }
        // The message still travels on, because DefWindowProcW gives an activated window the
        // keyboard focus.
        break;
    case WM_SYSCOMMAND:
        if (IsRefusedSystemCommand(wParam))
            return 0;
        break;
    case WM_CTLCOLOREDIT:
        // The system paints the control's background with the returned brush but does not destroy
        // it, so the brush must outlive this call.
        if (HBRUSH hBrush = AnswerEditColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(hBrush);
        break;
    default:
        break;
    }
    if (!g_IMEContext.MsgProc(hWnd, uMessage, wParam, lParam))
        return 0;
    return DefWindowProcW(hWnd, uMessage, wParam, lParam);
}
