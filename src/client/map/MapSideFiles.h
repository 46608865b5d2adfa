#pragma once
// The names of a map's side files, made from the map NIF's path. Every builder answers the empty text
// when the path is too short to lose its ending or the name would not fit 260 bytes with its
// terminator: a name is never cut, so a cut name can never open some other file.

#include <string>

constexpr size_t MAP_FILE_NAME_SIZE = 260;

// The path with its last three characters replaced by `szEnding` ("xml" ground, "emr" movement grid).
std::string MakeMapSideFileName(const char* szMapPath, const char* szEnding);
// The path without its last four characters, followed by `szSuffix` ("_BM.cst", "_SM.cst", ...).
std::string MakeMapStreamFileName(const char* szMapPath, const char* szSuffix);
// The file-name part of the path (no folder) without its last four characters, followed by
// `szSuffix` ("_Mini.tga", "_Zone.tga").
std::string MakeMapPictureFileName(const char* szMapPath, const char* szSuffix);

// The whole file from archive 0, else from disk (its name widened from the ANSI code page). False when
// neither has it; an entry of the archive that is empty or unreadable gives empty text and true.
bool ReadMapFile(const char* szPath, std::string& kText);
