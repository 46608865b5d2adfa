/*
 * Serialises values into one byte buffer that has separate write and read offsets. The typed
 * writers go through Write, which grows the buffer when needed and advances the write offset; the
 * readers check what remains, copy out and advance the read offset. No type tags are stored, so
 * values must be read in the order they were written.
 */
#include "client/shell/event/ContentsStream.h"

#include <algorithm>
#include <cstring>

void ContentsStream::Clear()
{
    m_nReadPos = 0;
    m_nWritePos = 0;
    m_kBuffer.clear();
}

void ContentsStream::Release()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_kBuffer);
}

void ContentsStream::Resize(size_t n)
{
    m_kBuffer.resize(n);
}

size_t ContentsStream::GetFreeSize() const
{
    // Comparing first keeps the unsigned subtraction from wrapping when Resize or Release left the
    // buffer shorter than the write position.
    return m_kBuffer.size() > m_nWritePos ? m_kBuffer.size() - m_nWritePos : 0;
}

void ContentsStream::Write(const void* pBytes, size_t n)
{
    // With 6 bytes in the buffer, the write position at 4 and n = 4, only 2 are free, so the
    // buffer grows to 8.
    if (GetFreeSize() < n)
        Resize(m_nWritePos + n);
    if (n != 0)
        std::memcpy(m_kBuffer.data() + m_nWritePos, pBytes, n);
    m_nWritePos += static_cast<uint32_t>(n);
}

void ContentsStream::WriteInt(int32_t nValue)
{
    Write(&nValue, sizeof(nValue));
}

void ContentsStream::WriteFloat(float fValue)
{
    Write(&fValue, sizeof(fValue));
}

void ContentsStream::WriteShort(uint16_t nValue)
{
    Write(&nValue, sizeof(nValue));
}

void ContentsStream::WriteFixedArray(uint32_t nCount, const void* pElements, size_t nBytes)
{
    Write(&nCount, sizeof(nCount));
    Write(pElements, nBytes);
}

void ContentsStream::WriteByte(uint8_t byValue)
{
    Write(&byValue, sizeof(byValue));
}

void ContentsStream::WriteWString(std::wstring_view strText)
{
    static_assert(sizeof(wchar_t) == 2, "texts are UTF-16");
    const auto nCount = static_cast<uint32_t>(strText.size());
    // Grown once for the whole text, as one record.
    if (GetFreeSize() < 4 + 2 * size_t{nCount})
        Resize(m_nWritePos + 4 + 2 * size_t{nCount});
    // A text of 3 units needs 4 + 6 = 10 bytes, already reserved, so neither Write reallocates.
    Write(&nCount, sizeof(nCount));
    Write(strText.data(), 2 * size_t{nCount});
}

void ContentsStream::SetReadPos(size_t n)
{
    m_nReadPos = static_cast<uint32_t>(std::min(n, m_kBuffer.size()));
}

bool ContentsStream::IsEnd() const
{
    return m_kBuffer.empty() || m_nReadPos >= m_nWritePos;
}

size_t ContentsStream::GetReadableSize() const
{
    return m_kBuffer.size() > m_nReadPos ? m_kBuffer.size() - m_nReadPos : 0;
}

void ContentsStream::ReadInt(int32_t& nOut)
{
    // The checks use different limits: after Resize(16) and one WriteInt, reading that int reaches
    // the end although 12 buffer bytes remain.
    if (IsEnd() || GetReadableSize() < sizeof(nOut))
        return;
    // Copied bytewise because the offset may be unaligned, for example after a WriteByte.
    std::memcpy(&nOut, m_kBuffer.data() + m_nReadPos, sizeof(nOut));
    m_nReadPos += sizeof(nOut);
}

bool ContentsStream::ReadFloat(float& fOut)
{
    if (IsEnd() || GetReadableSize() < sizeof(fOut))
        return false;
    std::memcpy(&fOut, m_kBuffer.data() + m_nReadPos, sizeof(fOut));
    m_nReadPos += sizeof(fOut);
    return true;
}

bool ContentsStream::ReadWString(std::wstring& strOut)
{
    if (GetReadableSize() <= 3)
        return false;
    uint32_t nCount = 0;
    std::memcpy(&nCount, m_kBuffer.data() + m_nReadPos, sizeof(nCount));
    m_nReadPos += sizeof(nCount);
    // 64-bit arithmetic: a count near 2^31 must not wrap into a small byte count.
    const uint64_t nBytes = 2 * uint64_t{nCount};
    // Tested before the resize, so a corrupt count cannot trigger a huge allocation.
    if (GetReadableSize() < nBytes)
        return false;
    strOut.resize(nCount);
    if (nCount != 0)
        std::memcpy(strOut.data(), m_kBuffer.data() + m_nReadPos, static_cast<size_t>(nBytes));
    m_nReadPos += static_cast<uint32_t>(nBytes);
    return true;
}
