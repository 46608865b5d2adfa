// ZipReader: writing an entry to disk.
#include "launcher/ZipReader.h"

#include "base/PathUtil.h"
#include "launcher/sZIP_READER.h"

#include <windows.h>

#include <filesystem>

namespace {

constexpr size_t kCopyBufferSize = 0x4000;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

FILETIME ToFileTime(uint64_t value)
{
    // A zero time leaves the file's time as it is (SetFileTime's rule).
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

void CreateFolders(const std::filesystem::path& folder)
{
    CreateDirectoryTreeW(folder.c_str());  // errors show when the file is created
}

// Separates a bad header from other failures to open the entry.
uint32_t OpenErrorCode(int minizipResult)
{
    return minizipResult == UNZ_BADZIPFILE ? ZIP_ERR_DAMAGED : ZIP_ERR_READ;
}

// Copies the open entry to `file`; checks the decoded length and, on closing the entry, its CRC.
uint32_t CopyEntry(sZIP_READER& reader, HANDLE file, uint32_t expectedSize)
{
    // The buffer belongs to the reader, so later entries reuse it without a new allocation.
    reader.m_CopyBuffer.resize(kCopyBufferSize);
    uint64_t total = 0;
    for (;;) {
        const int read = unzReadCurrentFile(reader.m_hZip, reader.m_CopyBuffer.data(), kCopyBufferSize);
        if (read == 0)
            break;
        // UNZ_ERRNO reports a failure reading the archive file; other negative codes are put down
        // to the decoder. Each early return closes the entry first.
        if (read < 0) {
            unzCloseCurrentFile(reader.m_hZip);
            return read == UNZ_ERRNO ? ZIP_ERR_READ : ZIP_ERR_INFLATE;
        }
        DWORD written = 0;
        if (!WriteFile(file, reader.m_CopyBuffer.data(), static_cast<DWORD>(read), &written, nullptr) ||
            written != static_cast<DWORD>(read)) {
            unzCloseCurrentFile(reader.m_hZip);
            return ZIP_ERR_WRITE;
        }
        total += static_cast<uint64_t>(read);
    }
    // minizip checks the CRC only when the whole announced length came out, so compare that first.
    const int closed = unzCloseCurrentFile(reader.m_hZip);
    // An entry announcing 100 bytes but yielding 90 can still close with UNZ_OK, and the length
    // test catches it.
    if (total != expectedSize || closed != UNZ_OK)
        return ZIP_ERR_DAMAGED;
    return ZIP_OK;
}

// DeleteFileW refuses a read-only file, and the target may have been created read-only from the
// entry's attributes, so they are reset first.
void DeletePartialFile(const std::wstring& path)
{
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

} // namespace

// Writes to the path the caller gives; the entry itself supplies the attributes, times and
// expected size. Checks come first, then folders, file, data and times, and a failure after the
// file is created ends in its deletion.
uint32_t ZipExtractEntry(sZIP_READER* reader, int index, const wchar_t* name)
{
    if (!reader)
        return ZIP_ERR_ARGS;
    if (reader->m_dwKind != sZIP_READER::kReaderKind)
        return ZIP_ERR_NOT_READER;
    if (!name || index < 0 || index >= reader->m_nEntryCount)
        return ZIP_ERR_ARGS;
    // Ends an entry that may still be open; having none open is normal, so the result is ignored.
    unzCloseCurrentFile(reader->m_hZip);

    sZIP_ITEM item;
    if (const uint32_t described = ZipDescribeEntry(*reader, index, item); described != ZIP_OK)
        return described;
    // Absolute targets and names that climb out of the folder are refused, whoever made the name.
    if (!IsSafeEntryPath(name))
        return ZIP_ERR_UNSAFE_NAME;
    const std::wstring target = reader->m_strFolder + name;

    if (item.dwAttributes & kZipAttrDirectory) {
        CreateFolders(target);
        const DWORD found = GetFileAttributesW(target.c_str());
        // CreateFolders reports no errors, so the outcome is looked up here. A plain file already
        // using that name gives ZIP_ERR_OPEN.
        return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) ? ZIP_OK : ZIP_ERR_OPEN;
    }
    // This and the method test come before CREATE_ALWAYS, which would empty an existing target for
    // an entry that cannot be decoded.
    if (reader->m_bCachedEncrypted)
        return ZIP_ERR_PASSWORD;
    if (reader->m_wCachedMethod != kMethodStored && reader->m_wCachedMethod != kMethodDeflated)
        return ZIP_ERR_DAMAGED;

    CreateFolders(std::filesystem::path(target).parent_path());
    const DWORD attributes = item.dwAttributes & (kZipAttrReadOnly | kZipAttrHidden | kZipAttrSystem | kZipAttrArchive);
    // Even with the read-only attribute, the handle that creates the file can write to it.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ZIP_ERR_OPEN;

    uint32_t result = ZIP_OK;
    // A failure here must not return at once, because the new file still has to be closed and
    // deleted below.
    if (const int opened = unzOpenCurrentFile(reader->m_hZip); opened != UNZ_OK)
        result = OpenErrorCode(opened);
    else
        result = CopyEntry(*reader, file, item.nUncompressedSize);

    // Times are set after the last write, since writing would change them again.
    if (result == ZIP_OK) {
        const FILETIME creation = ToFileTime(item.ftCreation);
        const FILETIME access = ToFileTime(item.ftLastAccess);
        const FILETIME write = ToFileTime(item.ftLastWrite);
        SetFileTime(file, &creation, &access, &write);
    }
    // The file was opened without sharing, so it must be closed before DeletePartialFile can
    // remove it.
    CloseHandle(file);
    if (result != ZIP_OK)
        DeletePartialFile(target);
    return result;
}
