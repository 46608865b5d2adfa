#include "GameArchives.h"

#include "client/app/ClientStartup.h"
#include "client/table/CsTableMng.h"

#include "engine/system/EngineFile.h"
#include "engine/system/EngineStartup.h"
#include "pack/PackArchives.h"

#include "support/ClientInstall.h"

namespace test {

GameArchives::GameArchives(bool bStartUpTables)
{
    m_kSettings.SetGlobalDefaults();
    m_kSettings.m_Global.bFullScreen = 0;
    m_kSettings.m_Global.nScreenWidth = 1024;
    m_kSettings.m_Global.nScreenHeight = 768;
    m_kSettings.m_Global.nCountryCode = 100;
    ClientInstallOptions kOptions;
    kOptions.globalSettings = false;
    kOptions.startUpTables = bStartUpTables;
    m_bOpened = WriteClientInstall(m_kFolder.Path(), kOptions) &&
                PackInit(true, {"Data\\Pack01", "Data\\Pack03"}, /*bCreate=*/false);
    g_bPackMode = true;
    // The character loader keeps its requests in engine memory, as in the program, which starts the
    // engine before the application.
    if (!EngineIsStarted()) {
        EngineStartup(nullptr);
        m_bStartedEngine = true;
    }
}

GameArchives::~GameArchives()
{
    CsTableMng::Delete();
    CsTableMng::ResetUseFlags();
    // Init installed the archive hooks into the engine's file layer.
    SetEngineFileFactory(nullptr);
    SetEngineFileAccessCheck(nullptr);
    PackShutdown();
    g_bPackMode = false;
    if (m_bStartedEngine)
        EngineShutdown();
}

} // namespace test
