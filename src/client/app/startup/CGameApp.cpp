#include "client/app/startup/CGameApp.h"

#include "client/app/AppInstall.h"
#include "client/app/engine/ArchiveHooks.h"
#include "client/app/startup/ClientLoader.h"
#include "client/app/startup/ClientStartup.h"
#include "client/app/engine/CEngine.h"
#include "client/app/engine/CreateResolution.h"
#include "client/app/startup/GlobalGame.h"
#include "client/app/engine/ShaderLibraryCreators.h"
#include "client/app/startup/StartUpFailure.h"
#include "client/app/startup/StoredOptions.h"
#include "client/app/startup/TableLoad.h"
#include "client/app/startup/WorldEngine.h"
#include "client/map/MapInstall.h"
#include "client/ui/UiInstall.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/option/COptionMng.h"
#include "client/table/CsTableMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cIcon.h"
#include "client/windows/WindowsInstall.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/WorldInstall.h"

#include "base/CsMessage.h"

#include "engine/system/EngineFile.h"

namespace App {

CGameApp::CGameApp() = default;

CGameApp::~CGameApp() = default;

int CGameApp::Run()
{
    int nExitCode = 0;
    if (Init()) {
        MSG kMessage{};
        for (;;) {
            UpdateNetwork();
            if (PeekMessageW(&kMessage, nullptr, 0, 0, PM_REMOVE)) {
                if (kMessage.message == WM_QUIT)
                    break;
                TranslateMessage(&kMessage);
                DispatchMessageW(&kMessage);
            } else {
                OnIdle();
            }
        }
        nExitCode = static_cast<int>(kMessage.wParam);
    }
    UpdateNetwork();
    // Tells the user when a gate or game connection could not be made (quit codes 199 to 201) and frees
    // the protocol clients.
    net::exit(static_cast<int32_t>(nExitCode));
    Shutdown();
    return nExitCode;
}

bool CGameApp::Init()
{
    // Every library's seam implementations and registrations, in layer order, the application's last
    // (table, shell, network, object and lobby install none; their contents and the flows came with
    // the start-up's factories). The world engine is among them (the map's): it answers the object layer
    // before any object is loaded, and nothing asks it before the device exists.
    InstallUi();
    InstallWorld();
    InstallMap();
    InstallWindows();
    InstallApp();

    new GameEventMng;

    new CFlowMgr;
    if (!g_pFlowMgr->Init())
        return StartUpFailed(L"the flow manager could not be made");

    new COptionMng;

    new ContentsSystem;
    if (g_pContentsSystem == nullptr)
        return StartUpFailed(L"the contents system could not be made");
    g_pContentsSystem->CreateAll();
    g_pContentsSystem->ConnectAll();

    // The game input (keys and mouse in the world), then the cursor, with its shapes from the cursor folder or this program's resources; it works in the
    // game window's client pixels.
    new cGameInput;
    new CCursor;
    g_pCursor->Init(GetModuleHandleW(nullptr));

    // The device and renderer (the facade shows its own message), the display modes, then fonts, input
    // and the interface's engine services.
    InstallShaderLibraryCreators();
    if (!CEngine::CreateEngine())
        return StartUpFailed(L"the Direct3D device could not be created");
    CreateResolution();
    if (!g_pEngine->Init())
        return StartUpFailed(L"the engine facade could not be initialised");
    if (g_pResist != nullptr)
        g_pResist->ValidateResolution();

    // The stored display settings (without a settings object the window keeps its size).
    if (g_pResist != nullptr) {
        const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
        const bool bFullScreen = kGlobal.bFullScreen != 0;
        SetWindowSize(static_cast<int>(kGlobal.nScreenWidth), static_cast<int>(kGlobal.nScreenHeight), bFullScreen);
        ApplyWindowMode(static_cast<int>(GetClientWidth()), static_cast<int>(GetClientHeight()), bFullScreen, true);
        g_nScreenWidth = static_cast<int>(GetClientWidth());
        g_nScreenHeight = static_cast<int>(GetClientHeight());
        g_pEngine->SetDisplayMode(bFullScreen, g_nScreenWidth, g_nScreenHeight);
    }

    if (g_bPackMode) {
        SetEngineFileFactory(&PackFileOpenHook);
        SetEngineFileAccessCheck(&PackPathTestHook);
    }

    // The character loader's threads (model files, object recycling, cache eviction); its load thread
    // loads the game data tables while this thread waits for the answer.
    StartCharacterLoader();
    // The world marks and the in-game controller.
    GlobalGameInit();
    // The icon sheets and stack numerals, now that the device and the fonts exist, and after the
    // interface's shared quad properties, its folder and the archive hooks: each sheet's sprite takes its
    // picture when it is made, and made before them it would have none.
    CreateIcon();
    if (RunStartUpTableLoad() != CTableLoadResult::LOADED) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"파일테이블이 잘못 되었습니다"));
        return StartUpFailed(L"the game data tables could not be loaded");
    }
    // The player data, which reads the tables.
    CreateDataMng();
    // The stored graphics options into the world engine, the weather level and the voice switch.
    ApplyStoredOptions();
    // The tooltip set: the main and compare tooltips and the right-hand panel.
    (new cTooltipMng)->Create();

    g_pFlowMgr->PushFlow(FLOW_LOGO);
    return true;
}

void CGameApp::OnIdle()
{
    const int nFramed = g_pFlowMgr != nullptr ? g_pFlowMgr->Update() : 0;
    // No flow drew: wait for the next message (briefly, so the loop keeps turning) instead of spinning.
    if (nFramed == 0)
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void CGameApp::UpdateNetwork()
{
    net::update();
}

void CGameApp::Shutdown()
{
    delete g_pTooltipMng;
    net::release();
    DestroyDataMng();
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->OnGameLeave();
        g_pContentsSystem->OnGameHide();
    }
    if (g_pFlowMgr != nullptr) {
        g_pFlowMgr->SuspendAll();
        g_pFlowMgr->Release();
        delete g_pFlowMgr;
    }
    if (g_pContentsSystem != nullptr) {
        g_pContentsSystem->NotifyRouterShutdown();
        g_pContentsSystem->DestroyAll();
        delete g_pContentsSystem;
    }
    delete g_pOptionMng;
    delete g_pCursor;
    delete g_pGameInput;
    DestroyIcon();
    ReleaseResolution();
    CsTableMng::Delete();
    GlobalGameRelease();
    StopCharacterLoader();
    ReleaseWorldEngine();
    delete g_pGameEventMng;
    RemoveApp();
    RemoveWindows();
    RemoveMap();
    RemoveWorld();
    RemoveUi();
}

LRESULT CGameApp::MsgProc(const sAPP_MESSAGE& kMessage)
{
    if (kMessage.uMessage == WM_DISPLAYCHANGE && !IsFullScreen())
        ReadWorkArea();
    return g_pFlowMgr != nullptr && g_pFlowMgr->MsgProc(kMessage) != 0 ? 1 : 0;
}

} // namespace App
