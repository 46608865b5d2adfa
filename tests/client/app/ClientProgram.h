#pragma once
// Where the build leaves the game client, Orvanta.exe, for the programs built in this folder (the test
// program and the demo tool): ORV_CLIENT_BUILD_DIR is that folder relative to the program's own.

#include <windows.h>

#include <filesystem>

namespace test {

inline std::filesystem::path ClientBuildFolder()
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return (std::filesystem::path(own).parent_path() / ORV_CLIENT_BUILD_DIR).lexically_normal();
}

} // namespace test
