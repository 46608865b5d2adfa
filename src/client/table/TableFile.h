#pragma once
// Fetches the bytes of one table file, loose on disk (load mode FT_FILE) or out of a resource archive
// (FT_FILEPACK), for a CsTableReader to parse.

#include <cstdint>
#include <functional>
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

// What reading one table file came to, for the tables that read their own files with fixed paths and
// fall-backs instead of through CsTableBase.
enum class eTableRead {
    Ok,       // read and parsed
    Missing,  // no such file (the table decides whether that is a failure)
    Failed,   // there but unreadable, or malformed
};

// Parses a table file's bytes; false when they are malformed.
using TableParseFn = std::function<bool(const std::vector<uint8_t>&)>;

// Reads a loose file and parses it: Ok when fnParse takes the bytes, Missing when there is no such file,
// Failed when it cannot be read whole or fnParse refuses it.
eTableRead ParseLooseTableFile(const char* szPath, const TableParseFn& fnParse);
// The same out of archive `nPack`; an archive that is not open is Failed.
eTableRead ParsePackTableFile(int nPack, const char* szPath, const TableParseFn& fnParse);
