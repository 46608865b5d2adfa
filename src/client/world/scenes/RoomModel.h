#pragma once
// The rooms of the full-screen scenes (the enchant card room, the data trade centre) stand far below the
// world, so the map stays loaded under them. A room file's first object becomes the room: its time
// controllers wait for the application's start, it is placed at the room's position, updated once and
// held by a node holder of the world. A file that does not open is told in a message box with its path
// (the shell's Korean text through the dictionary) and gives no holder. Main thread only.

#include "engine/main/math/NiPoint3.h"

#include <memory>

class CsC_NodeHolder;

std::unique_ptr<CsC_NodeHolder> LoadRoomModel(const char* szFile, const NiPoint3& kPos);
