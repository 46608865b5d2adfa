#pragma once
// Builds binary fixtures byte by byte (archive, table, NIF and network fixtures), little-endian; the ...BE
// calls write big-endian numbers for formats that store them so (TrueType fonts).

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class ByteWriter {
public:
    ByteWriter& U8(uint8_t v) { m_bytes.push_back(v); return *this; }
    ByteWriter& U16(uint16_t v) { return Raw(v); }
    ByteWriter& U32(uint32_t v) { return Raw(v); }
    ByteWriter& U64(uint64_t v) { return Raw(v); }
    ByteWriter& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
    ByteWriter& I16(int16_t v) { return Raw(v); }
    ByteWriter& I32(int32_t v) { return Raw(v); }
    ByteWriter& I64(int64_t v) { return Raw(v); }
    ByteWriter& F32(float v) { return Raw(v); }
    ByteWriter& F64(double v) { return Raw(v); }
    ByteWriter& U16BE(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    ByteWriter& U32BE(uint32_t v) { return U16BE(static_cast<uint16_t>(v >> 16)).U16BE(static_cast<uint16_t>(v)); }
    ByteWriter& I16BE(int16_t v) { return U16BE(static_cast<uint16_t>(v)); }

    // Bytes as they stand, no terminator or length.
    ByteWriter& Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return *this;
    }
    ByteWriter& Bytes(std::string_view text) { return Bytes(text.data(), text.size()); }
    // UTF-16 code units, no terminator.
    ByteWriter& Wide(std::wstring_view text)
    {
        for (wchar_t c : text)
            U16(static_cast<uint16_t>(c));
        return *this;
    }
    // A fixed-size field: the text, then zeros up to `size` bytes (cut when longer).
    ByteWriter& FixedText(std::string_view text, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    ByteWriter& FixedWide(std::wstring_view text, size_t units)
    {
        for (size_t i = 0; i < units; ++i)
            U16(i < text.size() ? static_cast<uint16_t>(text[i]) : 0);
        return *this;
    }
    ByteWriter& Zeros(size_t count) { m_bytes.insert(m_bytes.end(), count, 0); return *this; }

    // A short text of the wire protocol (`str`): a length byte, the bytes and a zero; an empty text is the
    // single byte 0. The text is written as given (the caller converts it to code page 949); at most 255
    // bytes.
    ByteWriter& ShortText(std::string_view text)
    {
        const size_t length = text.size() < 255 ? text.size() : 255;
        U8(static_cast<uint8_t>(length));
        if (length == 0)
            return *this;
        return Bytes(text.data(), length).U8(0);
    }
    // A counted block of the wire protocol (`blob16`): a 16-bit byte count, then the bytes.
    ByteWriter& Blob16(const void* data, size_t size)
    {
        return U16(static_cast<uint16_t>(size)).Bytes(data, size);
    }
    // A fixed-size record, byte for byte (`rec`).
    template <typename T> ByteWriter& Record(const T& record) { return Bytes(&record, sizeof(T)); }

    // Overwrites a 32-bit value at an earlier offset (a count or size known only later).
    void PatchU32(size_t offset, uint32_t v) { std::memcpy(&m_bytes.at(offset + 3) - 3, &v, sizeof v); }
    void PatchU32BE(size_t offset, uint32_t v)
    {
        for (size_t i = 0; i < 4; ++i)
            m_bytes.at(offset + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
    }

    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::string Str() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    bool Save(const std::filesystem::path& path) const;

private:
    template <typename T> ByteWriter& Raw(T v)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T)); // every target of this project is little-endian
        m_bytes.insert(m_bytes.end(), raw, raw + sizeof(T));
        return *this;
    }

    std::vector<uint8_t> m_bytes;
};

} // namespace test
