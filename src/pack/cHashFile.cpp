/*
 * Keeps an archive index in memory as one record vector plus two views of it: a map from key to
 * position and a list of free-space positions. Load or Reset must come first, since they set the
 * path and version that Save writes. Lookups go through the map; adding or updating changes
 * records in memory only, and Save then writes just the records the two views still reach.
 */
#include "pack/cHashFile.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "pack/PackIo.h"
#include "pack/PackPathHash.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cstring>

cHashFile::cHashFile()
    : m_uiVersion(0)
    , m_uiCount(0)
{
}

int cHashFile::Load(const char* szPath)
{
    // Old contents go first, so a failed Load never leaves records of an earlier file behind.
    Clear();
    m_uiVersion = 0;
    m_uiCount = 0;
    if (!PackPathExists(szPath))
        return LOAD_MISSING;
    m_path = szPath;

    int iDescriptor = -1;
    if (_sopen_s(&iDescriptor, szPath, _O_BINARY | _O_RDONLY, _SH_DENYWR, 0) != 0 || iDescriptor < 0) {
        CsMessageW(MB_OK, L"HashFile Error");
        return LOAD_NOT_OPENED;
    }
    const int64_t iFileSize = _filelengthi64(iDescriptor);
    uint32_t auiHeader[2] = {};
    // A successful header read also proves the file holds at least the header, so the subtraction
    // of the header size below cannot wrap.
    if (iFileSize < 0 || !PackReadExact(iDescriptor, auiHeader, sizeof auiHeader) || auiHeader[0] != kPackVersion) {
        _close(iDescriptor);
        return LOAD_UNREADABLE;
    }
    m_uiVersion = auiHeader[0];
    m_uiCount = auiHeader[1];

    // Records missing from a short file read as zero (kind 0, ignored): only the bytes present are
    // allocated and read, so a damaged count cannot ask for gigabytes.
    const uint64_t uiAvailable = static_cast<uint64_t>(iFileSize) - kPackHeaderSize;
    // Widened to 64 bits before multiplying, because a damaged count times the record size could
    // overflow 32 bits.
    const uint64_t uiWanted = static_cast<uint64_t>(m_uiCount) * sizeof(sHashRecord);
    const uint64_t uiBytes = uiWanted < uiAvailable ? uiWanted : uiAvailable;
    // Rounds up so that a partial last record gets a slot. With 100 records listed and bytes for
    // 40 and a half, 41 zeroed slots are made, the last is half filled, and the log below reports
    // 40 whole ones.
    const uint64_t uiRecords = (uiBytes + sizeof(sHashRecord) - 1) / sizeof(sHashRecord);
    m_records.assign(static_cast<size_t>(uiRecords), sHashRecord{});
    const bool bRead = PackReadExact(iDescriptor, m_records.data(), uiBytes);
    _close(iDescriptor);
    if (!bRead) {
        Clear();
        return LOAD_UNREADABLE;
    }
    BuildTables();
    if (uiWanted > uiAvailable) {
        // A cut-short index: the files whose records are gone will not be found, so say why here.
        WriteTextLog(g_pCriticalLog, L"Archive index %hs is damaged: %u records listed, %u whole ones present",
                     szPath, m_uiCount, static_cast<unsigned>(uiAvailable / sizeof(sHashRecord)));
    }
    return LOAD_OK;
}

void cHashFile::Reset(const char* szPath)
{
    Clear();
    m_path = szPath ? szPath : "";
    m_uiVersion = kPackVersion;
    m_uiCount = 0;
}

void cHashFile::BuildTables()
{
    m_files.clear();
    m_freeSpace.clear();
    for (uint32_t i = 0; i < m_records.size(); ++i) {
        const sHashRecord& record = m_records[i];
        // The views store positions, not pointers, so they stay valid when the record vector grows
        // and moves.
        if (record.KindByte() == PACK_RECORD_FILE)
            m_files[record.key] = i;
        else if (record.KindByte() == PACK_RECORD_FREE_SPACE)
            m_freeSpace.push_back(i);
    }
}

void cHashFile::Clear()
{
    m_records.clear();
    m_files.clear();
    m_freeSpace.clear();
}

bool cHashFile::Save()
{
    std::vector<sHashRecord> written;
    written.reserve(m_files.size() + m_freeSpace.size());
    // Only the record the map points to is written for a key. An older record replaced by
    // AddRecord is still in m_records but is dropped here.
    for (const auto& entry : m_files)
        written.push_back(m_records[entry.second]);
    for (uint32_t index : m_freeSpace)
        written.push_back(m_records[index]);

    // The whole image is built in memory before the file is touched, because the open below
    // truncates the old index.
    std::vector<uint8_t> bytes(kPackHeaderSize + written.size() * sizeof(sHashRecord));
    const uint32_t auiHeader[2] = {m_uiVersion, static_cast<uint32_t>(written.size())};
    std::memcpy(bytes.data(), auiHeader, sizeof auiHeader);
    if (!written.empty())
        std::memcpy(bytes.data() + kPackHeaderSize, written.data(), written.size() * sizeof(sHashRecord));

    // Windows refuses a truncating open of a file that is read-only, or hidden or system when
    // these are not requested again.
    PackClearFileAttributes(m_path.c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    int iDescriptor = -1;
    if (_sopen_s(&iDescriptor, m_path.c_str(), _O_BINARY | _O_RDWR | _O_CREAT | _O_TRUNC, _SH_DENYNO,
                 _S_IREAD | _S_IWRITE) != 0 || iDescriptor < 0) {
        CsMessageW(MB_OK, L"HashFile Error");
        return false;
    }
    const bool bWritten = PackWriteExact(iDescriptor, bytes.data(), bytes.size());
    // The descriptor is closed even after a failed write, and a failed close counts as a failed
    // save.
    const bool bClosed = _close(iDescriptor) == 0;
    if (bWritten && bClosed)
        m_uiCount = auiHeader[1];
    return bWritten && bClosed;
}

const sHashRecord* cHashFile::Find(uint32_t uiKey) const
{
    const auto found = m_files.find(uiKey);
    // The pointer leads into m_records, so an AddRecord that makes the vector grow invalidates it.
    return found != m_files.end() ? &m_records[found->second] : nullptr;
}

void cHashFile::ReserveRecords(uint32_t uiCount)
{
    m_records.reserve(m_records.size() + uiCount);
}

int64_t cHashFile::FindSlot(const char* szPath, uint32_t uiSize) const
{
    const sHashRecord* pRecord = Find(PackPathHash(szPath));
    if (pRecord == nullptr)
        return FIND_SLOT_NONE;
    // The test uses capacity, not size: a record of capacity 100 now holding 60 bytes still
    // accepts 90.
    if (pRecord->capacity < uiSize)
        return FIND_SLOT_TOO_SMALL;
    return static_cast<int64_t>(pRecord->offset);
}

bool cHashFile::AddRecord(const char* szPath, uint64_t uiOffset, uint32_t uiSize)
{
    const uint32_t uiKey = PackPathHash(szPath);
    if (uiKey == 0)
        return false;
    // Size and capacity start equal. For a key already present, the map entry moves to the new
    // record and the old one becomes unreachable.
    m_records.push_back(sHashRecord{PACK_RECORD_FILE, uiSize, uiSize, uiKey, uiOffset});
    m_files[uiKey] = static_cast<uint32_t>(m_records.size() - 1);
    return true;
}

bool cHashFile::UpdateRecord(const char* szPath, uint64_t uiOffset, uint32_t uiSize)
{
    const auto found = m_files.find(PackPathHash(szPath));
    if (found == m_files.end())
        return false;
    sHashRecord& record = m_records[found->second];
    record.offset = uiOffset;
    record.size = uiSize;
    // Capacity is never lowered: 100 stays 100 after storing 60 bytes, so a later, larger version
    // can reuse the place.
    if (record.capacity < uiSize)
        record.capacity = uiSize;
    return true;
}
