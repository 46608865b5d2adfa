// The appending writer: stores a file's bytes over its old copy when that fits, otherwise after an
// entry header at the end of the data file, and keeps the index records in step. Used by the
// launcher's patcher and by test fixtures; no reader may use the archive meanwhile.
#include "pack/cPackArchive.h"

#include "pack/PackPathHash.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>

#include <cstdlib>
#include <cstring>

namespace {

bool IsStorablePath(const char* szArchivePath)
{
    if (szArchivePath == nullptr)
        return false;
    const size_t length = std::strlen(szArchivePath);
    return length > 0 && length <= kPackMaxArchivePath && PackPathHash(szArchivePath) != 0;
}

void MakeEntryHeader(const char* szArchivePath, uint8_t (&abHeader)[kPackEntryHeaderSize])
{
    const uint32_t uiLength = static_cast<uint32_t>(std::strlen(szArchivePath));
    for (uint32_t i = 0; i < kPackEntryPathBytes; ++i) {
        abHeader[i] = i < uiLength ? static_cast<uint8_t>(szArchivePath[i] ^ kPackEntryPathKey)
                                   : static_cast<uint8_t>(std::rand() & 0xFF);
    }
    const uint32_t auiTail[2] = {0, uiLength};
    std::memcpy(abHeader + kPackEntryPathBytes, auiTail, sizeof auiTail);
}

} // namespace

void cPackArchive::ReserveRecords(uint32_t uiCount)
{
    if (m_pIndex)
        m_pIndex->ReserveRecords(uiCount);
}

bool cPackArchive::PrepareWrite(const char* szArchivePath, uint32_t uiSize, uint64_t* pOffset, bool* pNewRecord)
{
    if (!IsOpen() || !IsStorablePath(szArchivePath))
        return false;
    const int64_t iSlot = m_pIndex->FindSlot(szArchivePath, uiSize);
    if (iSlot >= 0) {
        // Overwrite in place only when the old record's whole reserved range is really in the file.
        const sHashRecord* pRecord = m_pIndex->Find(PackPathHash(szArchivePath));
        if (pRecord != nullptr && m_pData->Contains(pRecord->offset, pRecord->capacity)) {
            *pOffset = static_cast<uint64_t>(iSlot);
            *pNewRecord = false;
            return true;
        }
    }
    // A new copy at the end; a too-small old copy is abandoned, and its record is replaced by a new
    // one whose capacity is exactly the new size.
    const uint64_t uiHeaderAt = m_pData->GetSize();
    uint8_t abHeader[kPackEntryHeaderSize];
    MakeEntryHeader(szArchivePath, abHeader);
    if (!m_pData->WriteAt(abHeader, uiHeaderAt, kPackEntryHeaderSize))
        return false;
    *pOffset = uiHeaderAt + kPackEntryHeaderSize;
    *pNewRecord = true;
    return true;
}

bool cPackArchive::FinishWrite(const char* szArchivePath, uint64_t uiOffset, uint32_t uiSize, bool bNewRecord)
{
    return bNewRecord ? m_pIndex->AddRecord(szArchivePath, uiOffset, uiSize)
                      : m_pIndex->UpdateRecord(szArchivePath, uiOffset, uiSize);
}

bool cPackArchive::AddFileData(const char* szArchivePath, const void* pData, uint32_t uiSize)
{
    if (uiSize > 0 && pData == nullptr)
        return false;
    uint64_t uiOffset = 0;
    bool bNewRecord = false;
    if (!PrepareWrite(szArchivePath, uiSize, &uiOffset, &bNewRecord))
        return false;
    if (uiSize > 0 && !m_pData->WriteAt(pData, uiOffset, uiSize))
        return false;
    return FinishWrite(szArchivePath, uiOffset, uiSize, bNewRecord);
}

bool cPackArchive::AddFile(const char* szSourcePath, const char* szArchivePath, char* pCopyBuffer,
                           uint32_t uiBufferSize)
{
    if (szSourcePath == nullptr || pCopyBuffer == nullptr || uiBufferSize == 0)
        return false;
    int iSource = -1;
    if (_sopen_s(&iSource, szSourcePath, _O_BINARY | _O_RDONLY, _SH_DENYWR, 0) != 0 || iSource < 0)
        return false;
    const int64_t iLength = _filelengthi64(iSource);
    if (iLength < 0 || iLength > static_cast<int64_t>(UINT32_MAX)) {
        _close(iSource);
        return false;
    }
    const uint32_t uiSize = static_cast<uint32_t>(iLength);

    uint64_t uiOffset = 0;
    bool bNewRecord = false;
    bool bCopied = PrepareWrite(szArchivePath, uiSize, &uiOffset, &bNewRecord);
    uint32_t uiDone = 0;
    while (bCopied && uiDone < uiSize) {
        const uint32_t uiWant = uiSize - uiDone < uiBufferSize ? uiSize - uiDone : uiBufferSize;
        const int iRead = _read(iSource, pCopyBuffer, uiWant);
        if (iRead <= 0) {
            bCopied = false;
            break;
        }
        bCopied = m_pData->WriteAt(pCopyBuffer, uiOffset + uiDone, static_cast<uint32_t>(iRead));
        uiDone += static_cast<uint32_t>(iRead);
    }
    _close(iSource);
    return bCopied && FinishWrite(szArchivePath, uiOffset, uiSize, bNewRecord);
}

bool cPackArchive::SaveIndex()
{
    return m_pIndex && m_pIndex->Save();
}
