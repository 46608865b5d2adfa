#pragma once
// The UI-wide resources set up once at start-up: the UI sound table (the short sounds of buttons,
// windows and warnings, played by index) and the interface folder, the prefix of every interface
// texture name. Main thread only.

#include <string>

// Indices 0-21 name a sound; 23 is the "no sound" value every control tests before playing (22 is not
// used).
constexpr int UI_SOUND_COUNT = 22;
constexpr int UI_SOUND_NONE = 23;
constexpr int UI_SOUND_WINDOW_OPEN = 6;
constexpr int UI_SOUND_WINDOW_CLOSE = 7;

// Longest path the UI forms (folder + file name), in characters.
constexpr size_t UI_MAX_PATH_LENGTH = 259;

// Plays the file of table entry `index` through the host's sound player; an index outside 0-21, an
// entry not filled yet or no sound player plays nothing.
void PlayInterfaceSound(int index);
// Plays the named file the same way; nothing for null or without a sound player.
void PlayInterfaceSoundFile(const char* pcFileName);
// The table's file for an index, or null (outside 0-21, or before InitInterfaceResources).
const char* GetInterfaceSoundFile(int index);

// Stores the interface folder: a path ending in a backslash unchanged, any other with one appended.
// A null path, or one that would exceed UI_MAX_PATH_LENGTH with its backslash, is refused (false) and
// the folder stays as it was. Default "data\interface\".
bool SetInterfacePath(const char* pcPath);
const char* GetInterfacePath();

// The path of an interface file: the interface folder followed by the name when bInterfaceFolder is
// set, else the name alone. False (path emptied) for a null name or a path longer than
// UI_MAX_PATH_LENGTH: such a file is treated as missing rather than opened under a cut name.
bool MakeInterfacePath(const char* pcFileName, bool bInterfaceFolder, std::string& kPath);
// The same with a fixed folder in front of the name.
bool MakeFolderPath(const char* pcFolder, const char* pcFileName, std::string& kPath);

// The UI start-up step, once before any window exists: the interface folder "data\interface\", the
// sound table, the shared quad properties (cSprite::CreateSharedProperties), the buttons' shared label
// record (cButton::InitSharedTextInfo; its font is the engine's first font at that moment).
void InitInterfaceResources();
