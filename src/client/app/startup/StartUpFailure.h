#pragma once
// How a start-up that cannot go on ends: the failing step is written to the critical log (a box the step
// showed is logged by the box itself), so that a start-up that ends without its window always says why.
// The process still ends with exit code 0, the code every start-up failure has always ended with.

// Writes "Start-up failed: <step>" (a wide format with its arguments; %s takes a wide string, %hs a
// narrow one) to the critical log, when it is open. Returns false, so that a failing step reads
// `return StartUpFailed(L"...")`.
bool StartUpFailed(const wchar_t* szFormat, ...);
