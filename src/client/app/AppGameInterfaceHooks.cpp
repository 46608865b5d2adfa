#include "client/app/AppGameInterfaceHooks.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/GameInterfaceHooks.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/hud/cMessageBox.h"
#include "client/windows/hud/cNoticeLines.h"
#include "client/world/CDataMng.h"
#include "client/world/CKestCenter.h"
#include "client/world/CNpcMng.h"
#include "client/world/cTacticsAni.h"
#include "client/world/cTalkScene.h"

namespace {

// The application's answers to the window manager; the window libraries add theirs as they land. The
// screen-wide parts are answered by the windows library's part table.
class CAppGameInterfaceHooks : public cInterfacePartHooks
{
public:
    bool IsSortRunning() override { return g_pDataMng != nullptr && !g_pDataMng->GetSortQueue().empty(); }
    bool IsPending(int nKind) override { return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(nKind); }
    bool IsSkillPending() override { return g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsSkillPending(); }
    // One bag window per page of the inventory.
    int GetBagCount() override
    {
        return g_pDataMng != nullptr ? static_cast<int>(g_pDataMng->GetInven().GetPageCount()) : 0;
    }

    // The message boxes: the newest takes every button the manager hands to windows, a release outside
    // it may answer it.
    int MessageBoxCount() override { return g_MessageBoxList.GetCount(); }
    void UpdateMessageBox(float fElapsed) override { g_MessageBoxList.CloseLastBox(fElapsed); }
    bool MessageBoxMouse(int nButton, int x, int y) override
    {
        if (nButton == UI::BUTTON_LEFT_DOWN)
            return g_MessageBoxList.GetCount() > 0;
        return g_MessageBoxList.OnMouseInput({x, y});
    }
    bool MessageBoxEscape() override { return g_MessageBoxList.OnEscapeKey(); }
    bool MessageBoxEnter() override { return g_MessageBoxList.OnEnterKey(); }
    void DeleteAllMessageBoxes() override { g_MessageBoxList.CloseAll(false); }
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

CAppGameInterfaceHooks s_kHooks;
UI::GameInterfaceHooks* s_pReplaced = nullptr;

} // namespace

void InstallGameInterfaceHooks()
{
    s_pReplaced = UI::SetGameInterfaceHooks(&s_kHooks);
}

void RemoveGameInterfaceHooks()
{
    UI::SetGameInterfaceHooks(s_pReplaced);
    s_pReplaced = nullptr;
}
