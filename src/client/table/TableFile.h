#pragma once
// Fetches the bytes of one table file, loose on disk (load mode FT_FILE) or out of a resource archive
// (FT_FILEPACK), for a CsTableReader to parse.

#include <cstdint>
#include <vector>

enum class eTableFileResult {
    Ok,          // the bytes are in the buffer
    Missing,     // no such loose file, or no such entry in the archive
    PackClosed,  // the archive is not open (its lock could not be taken)
    ReadError,   // the file is there but could not be read whole
};

// The archive that holds the game data tables in the shipping mode.
constexpr int kTablePack = 1;

// Reads a loose file whole (opened "rb"). `szPath` is a narrow code-page path.
eTableFileResult ReadLooseTableFile(const char* szPath, std::vector<uint8_t>& kOut);

// Reads one file of archive `nPack` whole, holding the archive's lock for the read. Reads exactly the
// entry's size, never beyond it into the next entry; an entry that is not in the index is Missing and
// nothing is read from the archive at all.
eTableFileResult ReadPackTableFile(int nPack, const char* szPath, std::vector<uint8_t>& kOut);
