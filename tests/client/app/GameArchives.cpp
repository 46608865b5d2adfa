#include "GameArchives.h"

#include "client/app/startup/ClientStartup.h"
#include "client/table/CsTableMng.h"

#include "engine/system/EngineFile.h"
#include "engine/system/EngineStartup.h"
#include "pack/PackArchives.h"

#include "support/install/ClientInstall.h"

namespace test {

GameArchives::GameArchives(bool bStartUpTables)
    : m_pFolder(std::make_unique<TempDir>()),
      m_pInFolder(std::make_unique<ScopedCurrentDirectory>(m_pFolder->Path())),
      m_pSettings(std::make_unique<cResist>())
{
    m_pSettings->SetGlobalDefaults();
    m_pSettings->m_Global.bFullScreen = 0;
    m_pSettings->m_Global.nScreenWidth = 1024;
    m_pSettings->m_Global.nScreenHeight = 768;
    m_pSettings->m_Global.nCountryCode = 100;
    m_bOpened = Open(m_pFolder->Path(), bStartUpTables);
}

GameArchives::GameArchives(InCurrentFolder kWhere)
{
    m_bOpened = Open(std::filesystem::current_path(), kWhere.bStartUpTables);
}

bool GameArchives::Open(const std::filesystem::path& kFolder, bool bStartUpTables)
{
    ClientInstallOptions kOptions;
    kOptions.globalSettings = false;
    kOptions.engineData = m_pFolder != nullptr; // a fixture's own folder has its font and shaders
    kOptions.startUpTables = bStartUpTables;
    const bool bOpened = WriteClientInstall(kFolder, kOptions) &&
                         PackInit(true, {"Data\\Pack01", "Data\\Pack03"}, /*bCreate=*/false);
    g_bPackMode = true;
    // The character loader keeps its requests in engine memory, as in the program, which starts the
    // engine before the application.
    if (!EngineIsStarted()) {
        EngineStartup(nullptr);
        m_bStartedEngine = true;
    }
    return bOpened;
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
