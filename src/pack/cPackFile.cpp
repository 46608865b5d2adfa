#include "pack/cPackFile.h"

#include "base/CsMessage.h"
#include "pack/PackIo.h"
#include "pack/sHashRecord.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

// Table readers take "0" to mean "no file" from PackSeekToFile, so a data file must never sit on
// descriptor 0 (free in a program without a console).
int AwayFromZero(int iDescriptor)
{
    if (iDescriptor != 0)
        return iDescriptor;
    const int iMoved = _dup(iDescriptor);
    _close(iDescriptor);
    return iMoved;
}

void ShowPackFileError()
{
    CsMessageW(MB_OK, L"PackFile Error");
}

} // namespace

cPackFile::cPackFile()
    : m_szPath{}
    , m_uiVersion(0)
    , m_uiReserved(0)
    , m_iDescriptor(-1)
    , m_uiSize(0)
    , m_pIndex(nullptr)
    , m_lock(kSpinCount)
{
}

cPackFile::~cPackFile()
{
    Close();
}

int cPackFile::Open(cHashFile* pIndex, const char* szPath, bool bWrite)
{
    if (m_iDescriptor >= 0)
        return OPEN_ALREADY;
    Lock();
    m_pIndex = pIndex;
    std::strncpy(m_szPath, szPath ? szPath : "", sizeof m_szPath - 1);

    // Only a file about to be written is made writable: reading leaves a read-only installation as it is.
    if (bWrite) {
        PackClearFileAttributes(m_szPath, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
        _chmod(m_szPath, _S_IREAD | _S_IWRITE);
    }
    int iDescriptor = -1;
    const int iFlags = _O_BINARY | (bWrite ? _O_RDWR : _O_RDONLY);
    if (_sopen_s(&iDescriptor, m_szPath, iFlags, _SH_DENYRW, _S_IREAD | _S_IWRITE) == 0)
        m_iDescriptor = AwayFromZero(iDescriptor);

    const int64_t iSize = m_iDescriptor >= 0 ? _filelengthi64(m_iDescriptor) : -1;
    m_uiSize = iSize > 0 ? static_cast<uint64_t>(iSize) : 0;
    const bool bOpened = iSize >= 0 && ReadHeader();
    if (!bOpened)
        Close();
    Unlock();
    if (!bOpened) {
        ShowPackFileError();
        return OPEN_FAILED;
    }
    return OPEN_OK;
}

bool cPackFile::Create(cHashFile* pIndex, const char* szPath)
{
    Lock();
    Close();
    m_pIndex = pIndex;
    std::strncpy(m_szPath, szPath ? szPath : "", sizeof m_szPath - 1);
    m_uiVersion = kPackVersion;
    m_uiReserved = 0;
    m_uiSize = 0;

    PackClearFileAttributes(m_szPath, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    int iDescriptor = -1;
    if (_sopen_s(&iDescriptor, m_szPath, _O_BINARY | _O_RDWR | _O_CREAT | _O_TRUNC, _SH_DENYNO,
                 _S_IREAD | _S_IWRITE) != 0 || iDescriptor < 0) {
        Unlock();
        ShowPackFileError();
        return false;
    }
    m_iDescriptor = AwayFromZero(iDescriptor);
    const uint32_t auiHeader[2] = {m_uiVersion, m_uiReserved};
    const bool bWritten = m_iDescriptor >= 0 && PackWriteExact(m_iDescriptor, auiHeader, sizeof auiHeader);
    if (bWritten)
        m_uiSize = kPackHeaderSize;
    Unlock();
    return bWritten;
}

void cPackFile::Close()
{
    if (m_iDescriptor >= 0)
        _close(m_iDescriptor);
    m_iDescriptor = -1;
    m_uiSize = 0;
}

bool cPackFile::ReadHeader()
{
    uint32_t auiHeader[2] = {};
    if (_lseeki64(m_iDescriptor, 0, SEEK_SET) != 0 || !PackReadExact(m_iDescriptor, auiHeader, sizeof auiHeader))
        return false;
    m_uiVersion = auiHeader[0];
    m_uiReserved = auiHeader[1];
    return true;
}

bool cPackFile::Contains(uint64_t uiOffset, uint64_t uiSize) const
{
    return uiOffset >= kPackHeaderSize && uiOffset <= m_uiSize && uiSize <= m_uiSize - uiOffset;
}

bool cPackFile::ReadAt(void* pBuffer, uint64_t uiOffset, uint32_t uiSize)
{
    if (uiSize == 0)
        return Contains(uiOffset, 0);
    if (pBuffer == nullptr)
        return false;
    Lock();
    const bool bRead = m_iDescriptor >= 0 && Contains(uiOffset, uiSize) &&
                       _lseeki64(m_iDescriptor, static_cast<int64_t>(uiOffset), SEEK_SET) ==
                           static_cast<int64_t>(uiOffset) &&
                       PackReadExact(m_iDescriptor, pBuffer, uiSize);
    Unlock();
    if (!bRead)
        std::memset(pBuffer, 0, uiSize);
    return bRead;
}

bool cPackFile::WriteAt(const void* pData, uint64_t uiOffset, uint32_t uiSize)
{
    if (uiOffset < kPackHeaderSize || (uiSize > 0 && pData == nullptr))
        return false;
    Lock();
    const bool bWritten = m_iDescriptor >= 0 &&
                          _lseeki64(m_iDescriptor, static_cast<int64_t>(uiOffset), SEEK_SET) ==
                              static_cast<int64_t>(uiOffset) &&
                          PackWriteExact(m_iDescriptor, pData, uiSize);
    if (bWritten && uiOffset + uiSize > m_uiSize)
        m_uiSize = uiOffset + uiSize;
    Unlock();
    return bWritten;
}

int cPackFile::SeekTo(uint64_t uiOffset)
{
    if (m_iDescriptor < 0)
        return -1;
    if (_lseeki64(m_iDescriptor, static_cast<int64_t>(uiOffset), SEEK_SET) != static_cast<int64_t>(uiOffset))
        return -1;
    return m_iDescriptor;
}
