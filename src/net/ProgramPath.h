#pragma once
// The program's own folder and title.

#include <cstddef>

// Makes the program's folder (the module path up to its last '\') the current directory and logs
// "SetCurDir2ExeFilePos TARGET(<current directory>)". Called once at start-up.
void SetCurDir2ExeFilePos();

// "./" followed by the program's file name ("./Orvanta.exe"), built on the first call and kept; empty
// when the module path has no '\'. NOT thread safe on the first call.
const char* GetProgramTitle();

// The same text into the caller's buffer (truncated to fit, always terminated).
void CopyProgramTitle(char* szBuffer, size_t uSize);
