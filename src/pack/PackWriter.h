#pragma once
// The launcher's writing session on the archive list: open "Data\Pack01" for writing, reserve index
// records, add files through one shared copy buffer, save the index. PackShutdown ends the session
// (it closes the archives and frees the copy buffer). Everything works on archive 0.
//
// Worker thread only, with no reader of the archives running meanwhile.

#include <cstdint>

constexpr uint32_t kPackCopyBufferSize = 0x4000;

extern bool g_bPackWrite;         // the pack mode the writing session was opened with
extern char* g_pPackCopyBuffer;   // kPackCopyBufferSize bytes while a creating session is open

// Opens `szName` as archive 0 for writing (with bCreate, a missing pair is created and the copy
// buffer is allocated). False when an archive list exists already or the archive cannot be opened;
// the caller then ends the session with PackShutdown. With pack mode off and no name: true, nothing
// opened.
bool PackOpenForWriting(bool bPackMode, const char* szName, bool bCreate);
// Room for `uiCount` more index records. False when no archive is open.
bool PackReserveRecords(uint32_t uiCount);
// Stores the disk file `szSource` under `szArchivePath` (over its old copy when that fits, else
// appended). False when no archive is open, the source cannot be read or anything cannot be written.
bool PackAddFile(const char* szSource, const char* szArchivePath);
// Rewrites archive 0's index. False when no archive is open or the index cannot be written.
bool PackSaveIndex();
