#pragma once
// The DirectX check made right after the game window is shown, and the elevated start of its installer.

#include <cstdint>

enum eDIRECTX_CHECK : int {
    DIRECTX_UNKNOWN = 0, // the version query failed, or the system folder is unknown
    DIRECTX_TOO_OLD = 1, // older than the minimum, or one of the D3DX/D3DCompiler libraries missing
    DIRECTX_READY = 2,
};

// Asks the DirectX setup library for the version and revision words (their low words must reach the
// minimums), then looks for "D3DCompiler_43.dll" and "D3DX9_40.DLL" to "D3DX9_43.DLL" (each must carry
// version information) in the system folder (the 32-bit one of 64-bit Windows under WOW64).
eDIRECTX_CHECK CheckDirectXInstall(uint32_t nMinVersion, uint32_t nMinRevision);

// Starts a program elevated ("runas"). Only an existing regular file is started. True when it started;
// on any failure false, after a box naming the failure and the path for the five failures the system
// commonly reports (a missing or non-regular file counts as ERROR_FILE_NOT_FOUND).
bool RunElevated(const wchar_t* szPath);
