#include "client/app/AppInstall.h"

#include "client/app/AppCursorHooks.h"
#include "client/app/AppFlowHost.h"
#include "client/app/AppGameInterfaceHooks.h"
#include "client/app/AppHostHooks.h"
#include "client/app/AppLoaderHost.h"
#include "client/app/AppLobbyHooks.h"
#include "client/app/AppResistHooks.h"
#include "client/app/AppRichTextHooks.h"
#include "client/app/AppTableMessageHooks.h"
#include "client/app/AppWorldHooks.h"
#include "client/app/AppWorldViewHooks.h"
#include "client/app/GameWindowsPort.h"
#include "client/app/GameWorldPort.h"
#include "client/app/PlayerDataPort.h"
#include "client/app/TextConverters.h"
#include "client/app/flow/CInGameFlow.h"
#include "client/app/flow/CLoadingFlow.h"
#include "client/app/flow/CLobbyFlow.h"
#include "client/app/flow/CLogoFlow.h"
#include "client/app/flow/CSideScreenFlows.h"
#include "client/lobby/LobbyHooks.h"
#include "client/lobby/LobbyInstall.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/object/ILoaderHost.h"
#include "client/shell/ResistHooks.h"
#include "client/shell/ShellInstall.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/IFlowHost.h"
#include "client/shell/flow/eFlowID.h"
#include "client/table/TableMessageHooks.h"
#include "client/ui/CursorHooks.h"
#include "client/ui/GameInterfaceHooks.h"
#include "client/ui/HostHooks.h"
#include "client/ui/RichTextHooks.h"
#include "client/windows/WindowsInstall.h"
#include "client/world/WorldHooks.h"
#include "client/world/WorldInstall.h"

#include "base/InstallSteps.h"
#include "base/StringConvert.h"

namespace {

InstallSteps s_kInstalled;
InstallSteps s_kFactories;
InstallSteps s_kText;

template <class T>
void RegisterFlow(int nFlowID)
{
    FlowCreators().Register(nFlowID, []() -> Flow::CFlow* { return new T; });
}

} // namespace

void RegisterAppFlows()
{
    RegisterFlow<Flow::CIntroFlow>(FLOW_INTRO);
    RegisterFlow<Flow::CLogoFlow>(FLOW_LOGO);
    RegisterFlow<Flow::CLoginFlow>(FLOW_LOGIN);
    RegisterFlow<Flow::CServerSelectFlow>(FLOW_SERVER_SELECT);
    RegisterFlow<Flow::CSecondPasswordFlow>(FLOW_SECOND_PASSWORD);
    RegisterFlow<Flow::CCharacterSelectFlow>(FLOW_CHARACTER_SELECT);
    RegisterFlow<Flow::CCharacterCreateFlow>(FLOW_CHARACTER_CREATE);
    RegisterFlow<Flow::CPelkoCreateFlow>(FLOW_PELKO_CREATE);
    RegisterFlow<Flow::CLoadingFlow>(FLOW_LOADING);
    RegisterFlow<Flow::CInGameFlow>(FLOW_INGAME);
    RegisterFlow<Flow::CKestCenterFlow>(FLOW_KEST_CENTER);
    RegisterFlow<Flow::CDataTradeCenterFlow>(FLOW_DATA_TRADE_CENTER);
    RegisterFlow<Flow::CBattleRegisterFlow>(FLOW_BATTLE_REGISTER);
    RegisterFlow<Flow::CBattleFlow>(FLOW_BATTLE);
    RegisterFlow<Flow::CBattleResultFlow>(FLOW_BATTLE_RESULT);
    RegisterFlow<Flow::CCharacterServerRelocateFlow>(FLOW_CHARACTER_SERVER_RELOCATE);
}

void InstallApp()
{
    s_kInstalled.Seam(&Flow::SetFlowHost, App::GetAppFlowHost());
    s_kInstalled.Seam(&UI::SetHostHooks, GetAppHostHooks());
    s_kInstalled.Seam(&UI::SetGameInterfaceHooks, GetAppGameInterfaceHooks());
    s_kInstalled.Seam(&UI::SetRichTextHooks, GetAppRichTextHooks());
    s_kInstalled.Seam(&SetResistHooks, GetAppResistHooks());
    s_kInstalled.Seam(&SetTableMessageHooks, GetAppTableMessageHooks());
    s_kInstalled.Seam(&SetWorldHooks, GetAppWorldHooks());
    s_kInstalled.Seam(&net::SetGameWorld, GetGameWorldPort());
    s_kInstalled.Seam(&net::SetPlayerData, GetPlayerDataPort());
    s_kInstalled.Seam(&net::SetGameWindows, GetGameWindowsPort());
    s_kInstalled.Pair(&InstallWorldViewHooks, &RemoveWorldViewHooks);
    s_kInstalled.Seam(&SetLobbyHooks, GetAppLobbyHooks());
    s_kInstalled.Seam(&UI::SetCursorHooks, GetAppCursorHooks());
    s_kInstalled.Seam(&SetLoaderHost, GetAppLoaderHost());
}

void RemoveApp()
{
    s_kInstalled.UndoAll();
}

void InstallClientFactories()
{
    s_kFactories.Keep(ContentsCreators());
    s_kFactories.Keep(FlowCreators());
    RegisterShellContents();
    RegisterWorldContents();
    RegisterLobbyContents();
    RegisterWindowsContents();
    RegisterAppFlows();
}

void RemoveClientFactories()
{
    s_kFactories.UndoAll();
}

void InstallAppText()
{
    s_kText.Seam(&SetStringConverter, GetAppStringConverter());
}

void RemoveAppText()
{
    s_kText.UndoAll();
}
