#pragma once
// The game client's start-up and teardown: the steps of its entry point, in order. RunGameClient runs
// them all; the steps are public for tests and tools. Everything here runs on the main thread before
// the window exists or after the main loop has ended.
//
//  1. CheckSingleInstance (1, false)       another copy running: box, exit 0
//  2. InstallAppText (the program's string converter, for the rest of the run)
//  3. the service configuration, type 2
//  4. ParseCommandLine                      not the launcher's hand-over: box (or none), exit 0
//  5. the program's folder becomes the working folder
//  6. OpenCriticalLog
//  7. the first-start flag ("UserData" missing)
//  8. ReadInstalledVersion
//  9. CEngine::StartEngine
// 10-11. OpenArchives                       failure: "load failed" box, engine stopped, exit 0
// 12. the settings (cResist, global record); the libraries' contents and the flows registered
//     (InstallClientFactories)
// 13-14. the application object, its window, the main loop (exit code = the loop's result; exit code 0
//        when the window cannot be made or initialisation fails); the initialisation installs the
//        client libraries (their seam implementations and registrations)
// 15. teardown: settings saved, archives closed, application deleted, the factories' registries put
//     back, configuration deleted, ReleaseGlobals;
//     the exit code is the critical log's last line
// From step 6 on, a step that fails is logged in the critical log with the text of any box it showed.

// Resources come from the pack archives (always, in this client).
extern bool g_bPackMode;

// The whole program; returns the process exit code. `szCommandLine` is the entry point's command line:
// the text after the program name and the blanks that follow it.
int RunGameClient(const wchar_t* szCommandLine);

// Opens this run's critical log ("Log\CriticalLog_MMDD_hhmmss_mmm.txt", g_pCriticalLog) and writes
// its first line, "g_Dumper Create".
void OpenCriticalLog();
// g_nInstalledVersion from "LauncherLib\vWQVN.ini" (0 when the file or key is missing).
void ReadInstalledVersion();
// Opens the base archive and then the edition archive of the service configuration.
bool OpenArchives();
// The last teardown step: the engine facade deleted, the engine stopped.
void ReleaseGlobals();
