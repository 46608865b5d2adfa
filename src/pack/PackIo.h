#pragma once
// Checked low-level file I/O shared by the index and data file code (CRT descriptors).

#include <cstdint>

// Reads or writes exactly `size` bytes at the descriptor's position; false on an error or a short
// transfer (end of file).
bool PackReadExact(int iDescriptor, void* pBuffer, uint64_t uiSize);
bool PackWriteExact(int iDescriptor, const void* pData, uint64_t uiSize);

// Clears the given FILE_ATTRIBUTE_* bits of an existing file; nothing when it does not exist.
void PackClearFileAttributes(const char* szPath, uint32_t uiMask);

// True when the path names an existing file or folder.
bool PackPathExists(const char* szPath);
