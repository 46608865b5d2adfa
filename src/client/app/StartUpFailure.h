#pragma once
// How a start-up that cannot go on ends: the failing step is written to the critical log (a box the step
// showed is logged by the box itself) and the process ends with the step's exit code, never 0, so that a
// start-up that ends without its window always says why.

// Exit codes of a start-up that does not reach the main loop (a run that does ends with the loop's code).
enum eSTART_UP_EXIT : int {
    START_UP_EXIT_ALREADY_RUNNING = 2,   // another copy holds the instance claim (or its check failed)
    START_UP_EXIT_NO_HAND_OVER = 3,      // the command line is not the launcher's hand-over
    START_UP_EXIT_ARCHIVES = 4,          // the resource archives could not be opened
    START_UP_EXIT_WINDOW = 5,            // the window could not be made, or DirectX is missing
    START_UP_EXIT_INITIALISATION = 6,    // the application's initialisation failed (device, fonts, tables, ...)
};

// Writes "Start-up failed: <step>" (a wide format with its arguments; %s takes a wide string, %hs a
// narrow one) to the critical log, when it is open. Returns false, so that a failing step reads
// `return StartUpFailed(L"...")`.
bool StartUpFailed(const wchar_t* szFormat, ...);
