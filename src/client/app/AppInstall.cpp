/*
 * Connects the libraries' upward interfaces to the application's objects and fills the registries
 * that create contents and flows by ID. Three step lists record what was done, one each for the
 * interfaces, the factories and the text converter, so one group can be undone without touching
 * the other two. Each remove function only calls UndoAll on its own list, which means a new
 * interface needs a line on the install side and nothing on the remove side.
 */
#include "client/app/AppInstall.h"

#include "client/app/services/CursorHostApp.h"
#include "client/app/services/FlowHostApp.h"
#include "client/app/services/InterfaceHostApp.h"
#include "client/app/services/UiHostApp.h"
#include "client/app/services/LoaderHostApp.h"
#include "client/app/services/LobbyHostApp.h"
#include "client/app/services/ResistHostApp.h"
#include "client/app/services/RichTextHostApp.h"
#include "client/app/services/SoundListenerApp.h"
#include "client/app/services/TableMessagesApp.h"
#include "client/app/services/WorldHostApp.h"
#include "client/app/services/WorldViewApp.h"
#include "client/app/services/GameWindowsPort.h"
#include "client/app/services/GameWorldPort.h"
#include "client/app/services/PlayerDataPort.h"
#include "client/app/services/TextConverters.h"
#include "client/app/flow/CInGameFlow.h"
#include "client/app/flow/CLoadingFlow.h"
#include "client/app/flow/CLobbyFlow.h"
#include "client/app/flow/CLogoFlow.h"
#include "client/app/flow/CSideScreenFlows.h"
#include "client/lobby/ILobbyHost.h"
#include "client/lobby/LobbyInstall.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/object/ILoaderHost.h"
#include "client/shell/IResistHost.h"
#include "client/shell/ShellInstall.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/IFlowHost.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/sound/ISoundListener.h"
#include "client/table/ITableMessages.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IUiHost.h"
#include "client/ui/IRichTextHost.h"
#include "client/ui/IWorldView.h"
#include "client/windows/WindowsInstall.h"
#include "client/world/IWorldHost.h"
#include "client/world/WorldInstall.h"

#include "base/InstallSteps.h"
#include "base/StringConvert.h"

namespace {

InstallSteps s_kInstalled;
InstallSteps s_kFactories;
// Kept apart from s_kInstalled because the converter outlives the application's other interfaces:
// RemoveApp must leave it in place.
InstallSteps s_kText;

// Registration builds no flow. It stores a lambda without captures under the ID, and each run of
// that lambda returns a new T as a raw Flow::CFlow pointer, so T must derive from Flow::CFlow and
// have a constructor that takes no arguments.
template <class T>
void RegisterFlow(int nFlowID)
{
    FlowCreators().Register(nFlowID, []() -> Flow::CFlow* { return new T; });
}

} // namespace

// Records no undo step of its own. The entries go away again only because InstallClientFactories
// has put FlowCreators under s_kFactories before calling this.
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
    // Each step pairs a library's setter with the application's object for it. Going through
    // s_kInstalled instead of calling the setter directly is what lets RemoveApp undo the step.
    s_kInstalled.Seam(&Flow::SetFlowHost, App::GetFlowHostApp());
    s_kInstalled.Seam(&UI::SetUiHost, GetUiHostApp());
    s_kInstalled.Seam(&UI::SetInterfaceHost, GetInterfaceHostApp());
    s_kInstalled.Seam(&UI::SetRichTextHost, GetRichTextHostApp());
    s_kInstalled.Seam(&SetResistHost, GetResistHostApp());
    s_kInstalled.Seam(&SetTableMessages, GetTableMessagesApp());
    s_kInstalled.Seam(&SetWorldHost, GetWorldHostApp());
    s_kInstalled.Seam(&net::SetGameWorld, GetGameWorldPort());
    s_kInstalled.Seam(&net::SetPlayerData, GetPlayerDataPort());
    s_kInstalled.Seam(&net::SetGameWindows, GetGameWindowsPort());
    s_kInstalled.Seam(&UI::SetWorldView, GetWorldViewApp());
    s_kInstalled.Seam(&SetLobbyHost, GetLobbyHostApp());
    s_kInstalled.Seam(&UI::SetCursorHost, GetCursorHostApp());
    s_kInstalled.Seam(&SetLoaderHost, GetLoaderHostApp());
    s_kInstalled.Seam(&SetSoundListener, GetSoundListenerApp());
}

void RemoveApp()
{
    s_kInstalled.UndoAll();
}

void InstallClientFactories()
{
    // Both registries are handed to Keep before anything registers, because the state to bring
    // back is the one from before this install. A Register call moved above these two lines would
    // count as part of that state and outlive RemoveClientFactories.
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
