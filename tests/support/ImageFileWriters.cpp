/*
 * Turns picture descriptions into the bytes of TGA, BMP, DDS and SGI files, and packs DXT blocks
 * that can serve as DDS data. Each file's Bytes() lays down the header through a ByteWriter,
 * copies it out and appends the pixel bytes untouched. Nothing checks that header fields agree
 * with each other or with the data, so a test can contradict them freely.
 */
#include "support/ImageFileWriters.h"

#include "support/ByteWriter.h"

namespace test {

namespace {

// Reverses the byte order: 0x11223344 becomes 0x44332211.
uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void BigU16(ByteWriter& w, uint16_t v)
{
    w.U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v));
}

void BigU32(ByteWriter& w, uint32_t v)
{
    w.U32(Swap32(v));
}

} // namespace

std::vector<uint8_t> TgaFile::Bytes() const
{
    ByteWriter w;
    // The length byte holds only the low eight bits of the size, so an id must stay within 255
    // characters for the two to agree.
    w.U8(static_cast<uint8_t>(id.size())).U8(colourMapType).U8(imageType);
    w.U16(firstIndex).U16(colourMapLength).U8(colourMapEntrySize);
    w.U16(0).U16(0).U16(width).U16(height).U8(depth).U8(descriptor);
    w.Bytes(id);
    std::vector<uint8_t> out = w.Data();
    Append(out, colourMap);
    Append(out, pixels);
    return out;
}

std::vector<uint8_t> BmpFile::Bytes() const
{
    // With the default 40-byte info header and a two-colour palette of 8 bytes this gives 14 + 40
    // + 8 = 62.
    const uint32_t offset = pixelOffset >= 0 ? static_cast<uint32_t>(pixelOffset)
                                             : 14 + infoSize + static_cast<uint32_t>(palette.size());
    ByteWriter w;
    w.U16(0x4D42).U32(0).U16(0).U16(0).U32(offset);
    w.U32(infoSize).I32(width).I32(height).U16(1).U16(bitCount).U32(compression).U32(0);
    w.I32(2835).I32(2835).U32(colours).U32(0);
    if (infoSize > 40) {
        w.Zeros(infoSize - 40);
    }
    std::vector<uint8_t> out = w.Data();
    Append(out, palette);
    // Zeros fill the gap up to a later offset. An offset that falls inside the header or palette
    // is recorded as given, but the pixels still follow the palette.
    if (out.size() < offset) {
        out.resize(offset, 0);
    }
    Append(out, pixels);
    return out;
}

std::vector<uint8_t> DdsFile::Bytes() const
{
    ByteWriter w;
    auto u32 = [&](uint32_t v) { w.U32(bigEndian ? Swap32(v) : v); };
    u32(magic);
    u32(headerSize);
    u32(flags);
    u32(height);
    u32(width);
    u32(0);  // pitch
    u32(depth);
    u32(mipmapCount);
    w.Zeros(44);
    u32(32);
    u32(formatFlags);
    // Both branches write 24 bytes, so the caps fields land at the same place whichever is taken.
    if (formatFlags & 0x4) {
        w.U32(fourCC);  // four characters, as they lie
        w.Zeros(20);
    } else {
        w.U32(0);
        u32(bitCount);
        for (uint32_t mask : masks) {
            u32(mask);
        }
    }
    u32(caps1);
    u32(caps2);
    w.Zeros(12);
    std::vector<uint8_t> out = w.Data();
    Append(out, data);
    return out;
}

std::vector<uint8_t> SgiFile::Bytes() const
{
    ByteWriter w;
    BigU16(w, magic);
    w.U8(storage).U8(bytesPerChannel);
    BigU16(w, 3);
    BigU16(w, xSize);
    BigU16(w, ySize);
    BigU16(w, zSize);
    BigU32(w, 0);
    BigU32(w, 255);
    w.Zeros(84);
    BigU32(w, 0);
    // These zeros bring the header to 512 bytes, the size from which SgiRunLengthBody counts its
    // row offsets.
    w.Zeros(404);
    std::vector<uint8_t> out = w.Data();
    Append(out, data);
    return out;
}

std::vector<uint8_t> SgiRunLengthBody(const std::vector<std::vector<uint8_t>>& rows)
{
    ByteWriter w;
    // Offsets count from the start of the file, past the header and two 4-byte table entries per
    // row: with two rows the first lies at 512 + 16 = 528, and if it has 5 bytes the second lies
    // at 533.
    uint32_t offset = 512 + 8 * static_cast<uint32_t>(rows.size());
    for (const auto& row : rows) {
        BigU32(w, offset);
        offset += static_cast<uint32_t>(row.size());
    }
    for (const auto& row : rows) {
        BigU32(w, static_cast<uint32_t>(row.size()));
    }
    std::vector<uint8_t> out = w.Data();
    for (const auto& row : rows) {
        Append(out, row);
    }
    return out;
}

std::vector<uint8_t> DxtColourBlock(uint16_t c0, uint16_t c1, const uint8_t (&indices)[16])
{
    ByteWriter w;
    w.U16(c0).U16(c1);
    for (int row = 0; row < 4; ++row) {
        uint8_t bits = 0;
        for (int x = 0; x < 4; ++x) {
            // The leftmost texel takes the lowest two bits: indices 0, 1, 2, 3 pack to 0xE4.
            bits = static_cast<uint8_t>(bits | (indices[row * 4 + x] & 3) << (2 * x));
        }
        w.U8(bits);
    }
    return w.Data();
}

std::vector<uint8_t> Dxt5AlphaBlock(uint8_t a0, uint8_t a1, const uint8_t (&indices)[16])
{
    uint64_t bits = 0;
    // Going backwards leaves index 0 in the lowest three bits and index 1 in the next three; all
    // sixteen fill 48 bits, the six bytes written below.
    for (int i = 15; i >= 0; --i) {
        bits = (bits << 3) | (indices[i] & 7u);
    }
    ByteWriter w;
    w.U8(a0).U8(a1);
    for (int i = 0; i < 6; ++i) {
        w.U8(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return w.Data();
}

} // namespace test
