#pragma once
// The payload of game events and content notifications that carry variable data: bytes written at a
// write position and read back at a read position, in the same order and widths. Values are stored
// little-endian as in memory: an int takes 4 bytes, a text is a 32-bit count of UTF-16 units followed
// by the units (2 bytes each, no terminator). Writers grow the buffer first; readers never read past
// the buffer's end and report a short stream by leaving the output unchanged (ReadInt) or by false
// (ReadWString).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentsStream
{
public:
    ContentsStream() = default;

    void Clear();          // both positions 0, no bytes
    void Release();        // frees the buffer (positions kept; the next write grows it again)
    void Resize(size_t n); // the buffer becomes n bytes long (new bytes are 0)
    // Bytes between the write position and the buffer's end (0 when the buffer is shorter).
    size_t GetFreeSize() const;

    void WriteInt(int32_t nValue);
    void WriteFloat(float fValue); // 4 bytes
    void WriteByte(uint8_t byValue);
    void WriteWString(std::wstring_view strText);
    void WriteShort(uint16_t nValue);
    // A fixed array: its element count as 4 bytes, then the elements' bytes as they lie.
    void WriteFixedArray(uint32_t nCount, const void* pElements, size_t nBytes);

    // The read position becomes n, at most the buffer's size.
    void SetReadPos(size_t n);
    // True without bytes, or when the read position reached the write position.
    bool IsEnd() const;
    // The next 4 bytes; nOut is left as it was at the end or when fewer than 4 bytes remain.
    void ReadInt(int32_t& nOut);
    // As ReadInt; false (fOut unchanged) when fewer than 4 bytes remain.
    bool ReadFloat(float& fOut);
    // The next counted text. False when 3 bytes or fewer remain, or when the count says more units than
    // remain (the read position then stays just after the count); strOut is then left as it was.
    bool ReadWString(std::wstring& strOut);

    size_t GetReadPos() const { return m_nReadPos; }
    size_t GetWritePos() const { return m_nWritePos; }
    size_t GetSize() const { return m_kBuffer.size(); }
    const uint8_t* GetData() const { return m_kBuffer.data(); }

private:
    // Makes room for n more bytes at the write position, then copies them there.
    void Write(const void* pBytes, size_t n);
    size_t GetReadableSize() const; // bytes between the read position and the buffer's end

    uint32_t m_nReadPos = 0;
    uint32_t m_nWritePos = 0;
    std::vector<uint8_t> m_kBuffer;
};
