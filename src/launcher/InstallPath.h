#pragma once
// Program files that the configuration document names (the update manager, its download, the game
// client) are looked for in the launcher's own folder only. The document comes from the network, so
// every such name is checked before it becomes a path.

#include <string>

// True for a bare file name (IsPlainFileNameW, base/PathUtil.h): no folder separator, drive or stream
// colon, wildcard, control character or device name. Only such a name, put after the launcher folder,
// stays inside it.
bool IsPlainFileName(const std::wstring& name);

// The version file, "LauncherLib\vWQVN.ini" under the launcher folder: section "VERSION", key "version",
// the number of the last patch applied. The game client reads the same file.
inline constexpr wchar_t kVersionFolderName[] = L"LauncherLib";
inline constexpr wchar_t kVersionFileName[] = L"LauncherLib\\vWQVN.ini";
