#pragma once
// The engine's file hooks while the client reads its resources from the archives (installed by the
// application's initialisation, SetEngineFileFactory / SetEngineFileAccessCheck).

#include "engine/system/NiBufferedFile.h"

// Opens a file for the engine: out of archive 0 when it holds the path (the packed bytes in a memory
// file; null when the buffer cannot be allocated or read), else from disk.
NiBufferedFile* PackFileOpenHook(const char* szPath, NiFileMode eMode, unsigned int uiBufferSize);

// True for paths under the data folder: "data\" in any case, after a leading ".\" is skipped.
bool PackPathTestHook(const char* szPath, NiFileMode eMode);
