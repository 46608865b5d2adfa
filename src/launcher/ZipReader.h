#pragma once
// Reading ZIP archives (patch archives, downloaded program files): a small handle API over minizip.
//
// Entry names become paths below an extraction folder and never leave it: the stored name is cleaned,
// and a name that could still climb out (a ".." component, a drive or colon, a leading separator)
// is refused. Every extracted entry is checked against its CRC and size; a bad entry is an error
// and leaves no file behind.
//
// A handle is used by one thread at a time; the layer has no locks.

#include <cstdint>
#include <string>
#include <string_view>

// Result codes (0 is success).
enum eZIP_RESULT : uint32_t {
    ZIP_OK = 0x00000000,
    ZIP_ERR_OPEN = 0x00000200,         // the archive or the target file could not be opened or created
    ZIP_ERR_WRITE = 0x00000400,        // writing the target file failed
    ZIP_ERR_DAMAGED = 0x00000700,      // headers disagree, unknown method, or data fails its CRC or size
    ZIP_ERR_READ = 0x00000800,         // reading the archive failed
    ZIP_ERR_UNSAFE_NAME = 0x00000900,  // the entry name would land outside the extraction folder
    ZIP_ERR_PASSWORD = 0x00001000,     // an encrypted entry (entries are read with no password)
    ZIP_ERR_ARGS = 0x00010000,         // no handle, no name, index out of range
    ZIP_ERR_NOT_READER = 0x00080000,   // the handle is not a reader handle
    ZIP_ERR_INFLATE = 0x05000000,      // the inflate decoder failed
};

// Windows file attribute bits an entry can carry.
constexpr uint32_t kZipAttrReadOnly = 0x01;
constexpr uint32_t kZipAttrHidden = 0x02;
constexpr uint32_t kZipAttrSystem = 0x04;
constexpr uint32_t kZipAttrDirectory = 0x10;
constexpr uint32_t kZipAttrArchive = 0x20;

// One entry's description. For the pseudo-index -1 only nIndex is set: the number of entries.
struct sZIP_ITEM {
    int nIndex = 0;
    std::wstring strName;        // cleaned, at most 260 characters
    uint32_t dwAttributes = 0;   // kZipAttr* bits
    uint64_t ftCreation = 0;     // file times (100 ns since 1601, UTC); 0 when the entry has none
    uint64_t ftLastAccess = 0;
    uint64_t ftLastWrite = 0;
    uint32_t nCompressedSize = 0;
    uint32_t nUncompressedSize = 0;
};

struct sZIP_READER;  // opaque reader handle

// Opens an archive (read access, shared reading). Null when the file cannot be opened or is not a ZIP
// archive; `result` (optional) then says which (ZIP_ERR_OPEN or ZIP_ERR_DAMAGED). The extraction
// folder starts as the current directory.
sZIP_READER* ZipOpenForReading(const wchar_t* path, uint32_t* result = nullptr);
// Keeps up to 259 characters of `folder` and ends it with a separator.
uint32_t ZipSetExtractFolder(sZIP_READER* reader, const wchar_t* folder);
// Describes entry `index` (-1: the entry count only). ZIP_ERR_UNSAFE_NAME still fills the item.
// Asking twice for one index answers from a cache.
uint32_t ZipGetEntry(sZIP_READER* reader, int index, sZIP_ITEM& item);
// Writes entry `index` to `name`, a relative path placed under the extraction folder, with the
// entry's attributes and times. Missing folders are created. A failed entry leaves no target file.
uint32_t ZipExtractEntry(sZIP_READER* reader, int index, const wchar_t* name);
// Closes the archive and frees the handle (always, once it is a reader handle).
uint32_t ZipCloseReader(sZIP_READER* reader);

// True when the path ends in ".zip", any case.
bool IsZipFile(const wchar_t* path);
// A DOS date and time as a file time, with no time-zone change; 0 for a date that does not exist.
uint64_t DosDateTimeToFileTime(uint16_t date, uint16_t time);

// The stored name cleaned: leading drives ("X:") and separators dropped, and everything up to a
// "\..\" (any mix of separators) dropped, until none applies.
std::wstring CleanZipEntryName(std::wstring_view stored);
// True when `name` stays below the folder it is appended to: not absolute, no colon, no component
// that Windows reads as ".." (dots and trailing blanks such as ".. " included).
bool IsSafeEntryPath(std::wstring_view name);
