// ZipReader: opening, closing, the extraction folder and entry descriptions.
#include "launcher/ZipReader.h"

#include "launcher/LauncherText.h"
#include "launcher/sZIP_READER.h"

#include <windows.h>

#include <minizip/iowin32.h>

namespace {

// WithSeparator may add one character after the cut, so a stored folder has at most 260.
constexpr size_t kMaxFolderLength = 259;
constexpr size_t kMaxNameLength = 260;
constexpr uint16_t kExtendedTimeTag = 0x5455;  // "UT"
// The 100 ns steps from 1601 to 1970, added to turn a Unix time into a file time.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Guards the public calls: null is tested before the kind field is read through the pointer.
uint32_t CheckReader(const sZIP_READER* reader)
{
    if (!reader)
        return ZIP_ERR_ARGS;
    return reader->m_dwKind == sZIP_READER::kReaderKind ? ZIP_OK : ZIP_ERR_NOT_READER;
}

// Cuts first and adds the separator afterwards, so the cut can never remove it. "C:\Game" becomes
// "C:\Game/", and a folder already ending in either slash is unchanged.
std::wstring WithSeparator(std::wstring folder)
{
    if (folder.size() > kMaxFolderLength)
        folder.resize(kMaxFolderLength);
    if (folder.empty() || (folder.back() != L'/' && folder.back() != L'\\'))
        folder += L'/';
    return folder;
}

// minizip walks the entry list forwards, so an earlier index means starting again from the first
// entry. From entry 5, index 7 takes two steps, and index 2 takes a rewind and two steps. The
// caller must pass an index within the entry count.
uint32_t MoveTo(sZIP_READER& reader, int index)
{
    if (index < reader.m_nCurrentEntry) {
        if (unzGoToFirstFile(reader.m_hZip) != UNZ_OK)
            return ZIP_ERR_READ;
        reader.m_nCurrentEntry = 0;
    }
    while (reader.m_nCurrentEntry < index) {
        if (unzGoToNextFile(reader.m_hZip) != UNZ_OK)
            return ZIP_ERR_READ;
        ++reader.m_nCurrentEntry;
    }
    return ZIP_OK;
}

// Windows attribute bits from the external attributes, read by the host system that made the entry.
uint32_t AttributesOf(const unz_file_info64& info)
{
    // The high byte of the version field names the host system: 0x031E gives 3, which takes the
    // Unix branch below.
    const uint32_t host = static_cast<uint32_t>(info.version >> 8) & 0xFF;
    const uint32_t external = static_cast<uint32_t>(info.external_fa);
    if (host == 0 || host == 7 || host == 11 || host == 14)  // MS-DOS and relatives
        return external & (kZipAttrReadOnly | kZipAttrHidden | kZipAttrSystem | kZipAttrDirectory | kZipAttrArchive);
    uint32_t attributes = kZipAttrArchive;  // Unix style: mode bits in the high word
    // 0x4000 is the directory bit of a Unix mode, here shifted into the high word. Mode 040755 is
    // stored as 0x41ED0000 and yields directory plus archive, 0x30.
    if (external & 0x40000000)
        attributes |= kZipAttrDirectory;
    // 0x0080 in the mode is the owner's write bit. A file of mode 0100444, stored as 0x81240000,
    // therefore becomes read-only plus archive, 0x21.
    if (!(external & 0x00800000))  // no owner write permission
        attributes |= kZipAttrReadOnly;
    return attributes;
}

// Assembles a little-endian value byte by byte, so `p` needs no alignment. The caller must ensure
// that four bytes are readable.
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Applies the first "UT" block of a local extra field: a flags byte, then the Unix times it announces
// (bit 0 last write, bit 1 last access, bit 2 creation), each replacing the DOS time. Values beyond
// the block or the field are not read.
void ApplyExtendedTimes(const std::vector<uint8_t>& extra, sZIP_ITEM& item)
{
    size_t at = 0;
    // Five bytes are a four-byte header and the flags byte. `at` never passes the end of the
    // field, so the unsigned subtraction cannot wrap.
    while (extra.size() - at >= 5) {
        const uint16_t tag = static_cast<uint16_t>(extra[at] | (extra[at + 1] << 8));
        const size_t size = static_cast<size_t>(extra[at + 2] | (extra[at + 3] << 8));
        const size_t dataStart = at + 4;
        if (tag != kExtendedTimeTag) {
            // Another block is skipped whole: at offset 0 with size 28, the next header is at 32.
            at = dataStart + size;
            if (at > extra.size())
                return;
            continue;
        }
        // The size comes from the archive and may claim more than the field holds, so the end is
        // clamped.
        const size_t dataEnd = std::min(extra.size(), dataStart + size);
        const uint8_t flags = extra[dataStart];
        size_t field = dataStart + 1;
        uint64_t* targets[] = {&item.ftLastWrite, &item.ftLastAccess, &item.ftCreation};
        for (int bit = 0; bit < 3; ++bit) {
            if (!(flags & (1u << bit)))
                continue;
            // With size 5 and flags 3, only the last write time fits; the access and creation
            // times then keep their DOS value.
            if (field + 4 > dataEnd)
                return;
            *targets[bit] = static_cast<uint64_t>(ReadU32(&extra[field])) * 10000000ull + kUnixEpochAsFileTime;
            field += 4;
        }
        return;
    }
}

// Zero means "no time" and must stay zero instead of being shifted by the time zone. A failed
// conversion gives the same value.
uint64_t LocalToUtc(uint64_t local)
{
    if (local == 0)
        return 0;
    FILETIME in = {static_cast<DWORD>(local), static_cast<DWORD>(local >> 32)};
    FILETIME out;
    if (!LocalFileTimeToFileTime(&in, &out))
        return 0;
    return (static_cast<uint64_t>(out.dwHighDateTime) << 32) | out.dwLowDateTime;
}

} // namespace

// Builds the description from the central record and the local extra field. It also stores the
// encryption flag and method that ZipExtractEntry reads, so extraction has to call this first. It
// does not judge the name; both callers do that themselves.
uint32_t ZipDescribeEntry(sZIP_READER& reader, int index, sZIP_ITEM& item)
{
    if (reader.m_nCachedIndex == index) {
        item = reader.m_CachedItem;
        return ZIP_OK;
    }
    if (const uint32_t moved = MoveTo(reader, index); moved != ZIP_OK)
        return moved;

    unz_file_info64 info;
    // This first call fetches the name's length, so that the second can read it into a buffer of
    // exactly that size.
    if (unzGetCurrentFileInfo64(reader.m_hZip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZIP_ERR_READ;
    std::string storedName(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(reader.m_hZip, &info, storedName.data(), static_cast<uLong>(storedName.size()),
                                nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZIP_ERR_READ;

    // Opening the entry raw checks its local header against the central record.
    if (unzOpenCurrentFile2(reader.m_hZip, nullptr, nullptr, 1) != UNZ_OK)
        return ZIP_ERR_DAMAGED;
    // A null buffer asks for the size. A negative answer is an error, while zero simply means
    // there is no extra field.
    const int extraSize = unzGetLocalExtrafield(reader.m_hZip, nullptr, 0);
    std::vector<uint8_t> extra(extraSize > 0 ? static_cast<size_t>(extraSize) : 0);
    const bool extraRead =
        extraSize >= 0 && (extra.empty() || unzGetLocalExtrafield(reader.m_hZip, extra.data(), extraSize) == extraSize);
    // Closed before `extraRead` is tested, so a failed read does not leave the entry open.
    unzCloseCurrentFile(reader.m_hZip);
    if (!extraRead)
        return ZIP_ERR_READ;

    sZIP_ITEM described;
    described.nIndex = index;
    described.strName = CleanZipEntryName(Utf8ToWide(storedName));
    described.dwAttributes = AttributesOf(info);
    // The high word holds the date and the low word the time: 0x58216000 splits into 0x5821 and
    // 0x6000, 1 January 2024 at 12:00.
    const uint64_t dosTime = LocalToUtc(DosDateTimeToFileTime(static_cast<uint16_t>(info.dosDate >> 16),
                                                              static_cast<uint16_t>(info.dosDate & 0xFFFF)));
    // The one DOS stamp serves as all three times until the extended block replaces those it
    // carries.
    described.ftCreation = described.ftLastAccess = described.ftLastWrite = dosTime;
    ApplyExtendedTimes(extra, described);
    described.nCompressedSize = static_cast<uint32_t>(info.compressed_size);
    described.nUncompressedSize = static_cast<uint32_t>(info.uncompressed_size);

    reader.m_nCachedIndex = index;
    // The cache takes its copy before the move below empties `described`.
    reader.m_CachedItem = described;
    reader.m_bCachedEncrypted = (info.flag & 1) != 0;
    reader.m_wCachedMethod = static_cast<uint16_t>(info.compression_method);
    item = std::move(described);
    return ZIP_OK;
}

sZIP_READER* ZipOpenForReading(const wchar_t* path, uint32_t* result)
{
    uint32_t ignored;
    uint32_t& code = result ? *result : ignored;
    // Set in advance, so a null path and a failed probe both report it.
    code = ZIP_ERR_OPEN;
    if (!path)
        return nullptr;
    // Tell "cannot open" from "not a ZIP archive" before minizip folds both into one failure.
    HANDLE probe = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return nullptr;
    CloseHandle(probe);

    zlib_filefunc64_def files;
    fill_win32_filefunc64W(&files);
    unzFile zip = unzOpen2_64(path, &files);
    unz_global_info64 global;
    // Entry indexes are `int`, so an archive with more entries than that can count is refused. The
    // null test comes first because unzGetGlobalInfo64 needs an open archive.
    if (!zip || unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > 0x7FFFFFFF) {
        if (zip)
            unzClose(zip);
        code = ZIP_ERR_DAMAGED;
        return nullptr;
    }

    auto* reader = new sZIP_READER;
    reader->m_hZip = zip;
    reader->m_nEntryCount = static_cast<int>(global.number_entry);
    wchar_t current[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, current);
    reader->m_strFolder = WithSeparator(current);
    code = ZIP_OK;
    return reader;
}

uint32_t ZipSetExtractFolder(sZIP_READER* reader, const wchar_t* folder)
{
    if (const uint32_t checked = CheckReader(reader); checked != ZIP_OK)
        return checked;
    if (!folder)
        return ZIP_ERR_ARGS;
    reader->m_strFolder = WithSeparator(folder);
    return ZIP_OK;
}

uint32_t ZipGetEntry(sZIP_READER* reader, int index, sZIP_ITEM& item)
{
    if (const uint32_t checked = CheckReader(reader); checked != ZIP_OK)
        return checked;
    // For an archive of 12 entries nIndex becomes 12, and the valid indexes are 0 to 11. Assigning
    // a fresh item clears whatever the caller had in it.
    if (index == -1) {
        item = sZIP_ITEM();
        item.nIndex = reader->m_nEntryCount;
        return ZIP_OK;
    }
    if (index < -1 || index >= reader->m_nEntryCount)
        return ZIP_ERR_ARGS;
    if (const uint32_t described = ZipDescribeEntry(*reader, index, item); described != ZIP_OK)
        return described;
    // Tested after the item is filled and outside the cache, so a repeated request for a bad name
    // is refused again.
    if (item.strName.size() > kMaxNameLength || !IsSafeEntryPath(item.strName))
        return ZIP_ERR_UNSAFE_NAME;
    return ZIP_OK;
}

// The results of both minizip calls are ignored, so the handle is freed whatever they return. The
// pointer must not be used afterwards, not even for a second close, because the kind check would
// read freed memory.
uint32_t ZipCloseReader(sZIP_READER* reader)
{
    if (const uint32_t checked = CheckReader(reader); checked != ZIP_OK)
        return checked;
    unzCloseCurrentFile(reader->m_hZip);
    unzClose(reader->m_hZip);
    delete reader;
    return ZIP_OK;
}
