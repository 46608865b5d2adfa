#pragma once
// True when the process runs as a 32-bit process on 64-bit Windows (IsWow64Process, looked up in
// kernel32 at run time; false where that function does not exist). A 64-bit build always gets false.
bool IsWow64();
