#include "client/app/services/InterfaceHostApp.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/cStatusTabWindow.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/social/ChatContents.h"
#include "client/windows/social/cCommunity.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTalkScene.h"

namespace {

// The application's answers to the window manager; the window libraries add theirs as they land. The
// screen-wide parts and the dialogs are answered by the windows library's tables.
class InterfaceHostApp : public cInterfaceDialogHooks
{
public:
    bool IsSortRunning() override { return g_pDataMng != nullptr && !g_pDataMng->GetSortQueue().empty(); }
    bool IsPending(int nKind) override { return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(nKind); }
    bool IsSkillPending() override { return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsSkillPending(); }
    bool IsPartnerInBattle() override { return IsPlayerPartnerInBattle(); }
    // The in-game controller's scene mode as the shell keeps it (the data trade centre's 4 included).
    int GetGameMode() override { return g_nSceneMode; }
    // One bag window per page of the inventory.
    int GetBagCount() override
    {
        return g_pDataMng != nullptr ? static_cast<int>(g_pDataMng->GetInven().GetPageCount()) : 0;
    }

    // The pop-up menu (a part of the manager, made through the part table) takes the mouse first.
    bool PopUpMenuMouse() override { return g_pPopUpWindow != nullptr && g_pPopUpWindow->Update_ForMouse() == 1; }
    bool IsPopUpMenuOpen() override { return g_pPopUpWindow != nullptr && g_pPopUpWindow->IsShown(); }
    void ClosePopUpMenu() override
    {
        if (g_pPopUpWindow != nullptr)
            g_pPopUpWindow->Close();
    }
    void RenderNpcCloseUp() override
    {
        if (g_pNpcObjMng != nullptr)
            g_pNpcObjMng->RenderCloseUp(g_fDeltaTime);
    }
    void RenderTalkScene() override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->Render();
    }
    bool RenderMercenaryPortrait(int nSlot, int x, int y, int nWidth, int nHeight) override
    {
        auto* pSlot = g_pGameIF != nullptr ? dynamic_cast<cTacticsWindow*>(
                                                 g_pGameIF->GetWindow(cTacticsWindow::kWindowType, nSlot))
                                           : nullptr;
        return pSlot != nullptr && pSlot->RenderPortraitAt(x, y, nWidth, nHeight);
    }
    // The slash key opens the chat line while the main chat window exists.
    void OpenChatInput(const wchar_t* pcText) override
    {
        auto* pChat = FindContents<ChatContents>();
        if (pChat == nullptr || pChat->IsEditActive() || g_pGameIF == nullptr ||
            g_pGameIF->GetWindow(ChatContents::kMainWindowType) == nullptr)
            return;
        pChat->SetEditActive(true, pcText);
    }
    // The status windows' tabs and the guild window's pages follow the hot-key rule of their group.
    bool ShowWindowTab(int nType, int nTab) override
    {
        return ShowStatusWindowTab(nType, nTab) || ShowGuildWindowTab(nType, nTab);
    }
    int GetCardSceneState() override { return g_pKestCenter != nullptr ? g_pKestCenter->GetState() : 0; }
    void ResetDeviceHatchReveal() override
    {
        if (g_pTacticsAni != nullptr)
            g_pTacticsAni->ResetDevice();
    }
    // Notice panel 1 (drawn at most once a frame however often it is asked).
    void RenderNoticeLines() override
    {
        if (g_pNoticeLines[1] != nullptr)
            g_pNoticeLines[1]->Render();
    }
};

InterfaceHostApp s_kHooks;

} // namespace

UI::IInterfaceHost& GetInterfaceHostApp()
{
    return s_kHooks;
}
