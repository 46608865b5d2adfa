#pragma once
// The engine's replaceable file services. The application installs a factory (to serve files out
// of its resource archives) and an access check during start-up, before loader threads run.

#include "engine/system/NiBufferedFile.h"

using EngineFileFactoryFn = NiBufferedFile* (*)(const char* path, NiFileMode mode, unsigned int bufferSize);
using EngineFileAccessFn = bool (*)(const char* path, NiFileMode mode);
using EngineDirectoryExistsFn = bool (*)(const char* path);
using EngineCreateDirectoryFn = bool (*)(const char* path);

// A new stream for the path (never null with the default factory; check IsGood). Delete it to close.
NiBufferedFile* CreateEngineFile(const char* path, NiFileMode mode, unsigned int bufferSize);
void SetEngineFileFactory(EngineFileFactoryFn factory);        // null restores the default
bool EngineFileAccess(const char* path, NiFileMode mode);      // can the path be opened in that mode?
void SetEngineFileAccessCheck(EngineFileAccessFn check);       // null restores the default

bool EngineDirectoryExists(const char* path);
bool EngineCreateDirectory(const char* path);                  // one folder; true on success
void SetEngineDirectoryHooks(EngineDirectoryExistsFn exists, EngineCreateDirectoryFn create);  // null: default
// Creates every missing folder of a path; false for a path of 260 characters or more.
bool EngineCreateDirectoryTree(const char* path);

// Whether stream readers refuse (true) or swap (false) a file whose byte order differs from the
// machine's. Always false in this system.
bool EngineSwapDisallowed();

// The default hooks, for callers that wrap them.
NiBufferedFile* EngineDefaultFileFactory(const char* path, NiFileMode mode, unsigned int bufferSize);
bool EngineDefaultFileAccess(const char* path, NiFileMode mode);
