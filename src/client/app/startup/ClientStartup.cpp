/*
 * Takes the process from its entry point to its exit code along a single path. The early checks
 * (instance, hand-over, archives) each return 0 on refusal, after undoing what had been made by
 * then. Once past them, teardown runs whether or not the window could be made. The service
 * configuration is read throughout, so it is among the last objects deleted.
 */
#include "client/app/startup/ClientStartup.h"

#include "client/app/AppInstall.h"
#include "client/app/engine/CEngine.h"
#include "client/app/startup/CGameApp.h"
#include "client/app/startup/CheckSingleInstance.h"
#include "client/app/startup/ParseCommandLine.h"
#include "client/app/startup/StartUpFailure.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "net/ProgramPath.h"
#include "net/cIni.h"
#include "pack/PackArchives.h"

#include <windows.h>

#include <string>
#include <vector>

bool g_bPackMode = false;

namespace {

CsLogFile g_kCriticalLog;

bool FolderExists(const char* szPath)
{
    const DWORD dwAttributes = GetFileAttributesA(szPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory test alone would take a missing
    // path for a folder.
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void SaveAndDeleteSettings()
{
    if (g_pResist == nullptr)
        return;
    g_pResist->SaveGlobal();
    delete g_pResist;
}

// The critical log's last line: the code the process ends with.
int LoggedExit(int nExitCode)
{
    WriteTextLog(g_pCriticalLog, L"Exit code %d", nExitCode);
    return nExitCode;
}

} // namespace

void OpenCriticalLog()
{
    g_pCriticalLog = &g_kCriticalLog;
    g_kCriticalLog.Open(L"CriticalLog", /*bStamped=*/true, /*bCreate=*/false);
    g_kCriticalLog.Delete();
    WriteTextLog(g_pCriticalLog, L"g_Dumper Create");
}

void ReadInstalledVersion()
{
    cIni kVersionFile(kInstalledVersionFile);
    g_nInstalledVersion = kVersionFile.GetInt("VERSION", "version");
}

bool OpenArchives()
{
    // Set before the archives open; the table load later reads the same flag to choose pack files
    // over loose ones.
    g_bPackMode = true;
    std::vector<std::string> kNames;
    kNames.emplace_back(g_pServiceConfig->GetBaseArchiveName());
    kNames.emplace_back(g_pServiceConfig->GetEditionArchiveName());
    return PackInit(g_bPackMode, kNames, /*bCreate=*/false);
}

void ReleaseGlobals()
{
    delete g_pEngine;
    g_pEngine = nullptr;
    CEngine::ShutdownEngine();
}

int RunGameClient(const wchar_t* szCommandLine)
{
    // The critical log opens only after the hand-over is accepted: these two end with their boxes alone.
    if (!CheckSingleInstance(1, false))
        return 0;
    InstallAppText();

    new CServiceConfig;
    // Must come before the parse, which picks its parser by this type; the token form of the
    // hand-over then changes it to 3.
    g_pServiceConfig->SetServiceType(2);
    if (!ParseCommandLine(szCommandLine)) {
        delete g_pServiceConfig;
        return 0;
    }

    // "UserData" below is a relative path, so the working folder has to be settled before it is
    // looked up.
    SetCurDir2ExeFilePos();
    OpenCriticalLog();
    g_bFirstStart = !FolderExists("UserData");
    ReadInstalledVersion();
    CEngine::StartEngine();

    if (!OpenArchives()) {
        // Logged before the configuration is deleted, because both archive names are read from it.
        StartUpFailed(L"the archives %hs and %hs could not be opened", g_pServiceConfig->GetBaseArchiveName(),
                      g_pServiceConfig->GetEditionArchiveName());
        delete g_pServiceConfig;
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"로드 실패"));
        // Stopped here too, so that nothing the engine holds outlives the program's own teardown.
        CEngine::ShutdownEngine();
        return LoggedExit(0);
    }

    (new cResist)->Init();
    InstallClientFactories();
    new App::CGameApp;
    int nExitCode = 0;
    // If no window can be made, the main loop is skipped and the exit code stays 0, but the whole
    // teardown below still runs.
    if (g_pGameApp->CreateMainWindow(L"QVN", L"QVN", 0, 0, g_nScreenWidth, g_nScreenHeight, false))
        nExitCode = g_pGameApp->Run();

    SaveAndDeleteSettings();
    PackShutdown();
    delete g_pGameApp;
    RemoveClientFactories();
    delete g_pServiceConfig;
    ReleaseGlobals();
    return LoggedExit(nExitCode);
}
