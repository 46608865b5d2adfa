#pragma once
// Our own stand-in for the version query of the DirectX setup library, which is not on these machines.
//
// It answers what that library answers on a machine with DirectX 9: version 0x00040009 (major 4, minor 9)
// and revision 904, when a Direct3D 9 object can be created here; without Direct3D 9 the query fails.
// A test can script other answers through a hook.

// Writes the version and revision words; nonzero on success, 0 on failure (the outputs then keep
// their values). Null outputs are allowed.
int DirectXSetupGetVersion(unsigned long* pdwVersion, unsigned long* pdwRevision);

// The answer of the real query when Direct3D 9 is present.
constexpr unsigned long kDirectXSetupVersion = 0x00040009;
constexpr unsigned long kDirectXSetupRevision = 904;

// Replaces the query (null restores the built-in one) and returns the previous hook. Install before
// anything asks, or in a test's set-up.
using DirectXSetupVersionFn = int (*)(unsigned long* pdwVersion, unsigned long* pdwRevision);
DirectXSetupVersionFn SetDirectXSetupVersionHook(DirectXSetupVersionFn pfnHook);
