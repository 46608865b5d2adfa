#pragma once
// The program's open resource archives, numbered by their place in the list given to PackInit
// (the client opens "Data\Pack01" as archive 0 and its edition's archive as archive 1).
//
// The list is built by PackInit on the main thread before other threads read, and is only read
// afterwards: lookups take no lock; reads of one archive share its data file under its spin lock.
// Paths are narrow code-page-949 texts, relative to the program folder, backslash-separated.
// Every query on a missing list or an archive number outside it answers as for an absent file.

#include "pack/cPackArchive.h"
#include "pack/PackPathHash.h"
#include "pack/sHashRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using PackArchiveList = std::vector<std::unique_ptr<cPackArchive>>;

// Null before PackInit and after PackShutdown.
extern PackArchiveList* g_pPackArchives;

// Opens every base name in order as archives 0, 1, ... False when a list exists already (nothing
// changes), or as soon as one archive fails to open (those opened so far stay in the list). With
// pack mode clear and no names: true, and no list is made. With bCreate, missing pairs are created.
bool PackInit(bool bPackMode, const std::vector<std::string>& baseNames, bool bCreate);
// Closes every archive and frees the list (and the launcher's copy buffer, see PackWriter.h).
void PackShutdown();

// The archive of a number, or null.
cPackArchive* PackGetArchive(int iArchive);

// Reads a whole file into a new char[] stored through ppBuffer (release it with delete[]);
// returns its size. 0 with a null buffer when absent, empty or unreadable.
uint32_t PackReadFile(int iArchive, char** ppBuffer, const char* szPath);
// The file's index record, or null. For PackReadAt with its offset and size.
const sHashRecord* PackFindFile(int iArchive, const char* szPath);
// Reads `size` bytes at a data-file offset into *ppBuffer under the archive's lock. False (and the
// buffer zero-filled) when the range is not inside the data file or the read fails.
bool PackReadAt(int iArchive, char** ppBuffer, uint64_t uiOffset, uint32_t uiSize);
bool PackHasFile(int iArchive, const char* szPath);
// True when the archive has the file, else when the path names an existing file (not a folder) on
// disk. A loose file can stand in for an archived one: the integrity check does not cover it.
bool FileExistsInPackOrDisk(int iArchive, const char* szPath);

// Sequential reading: PackLock (false when the archive is not open: nothing is locked), then
// PackSeekToFile, then any number of _read calls on the descriptor, then PackUnlock.
bool PackLock(int iArchive);
void PackUnlock(int iArchive);
// The data file's CRT descriptor positioned at the file's first byte; 0 when absent.
// The caller must hold PackLock on the archive.
int PackSeekToFile(int iArchive, const char* szPath);
