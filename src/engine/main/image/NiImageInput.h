#pragma once
// What the image readers read a file through: numbers and blocks through the stream's transfer
// functions (so a stream set to swap bytes swaps each element), with a sticky failure flag that a
// short read or a skip past the end sets. An image file is outside input: readers check Remaining()
// before they size anything by the file's numbers, and give up once Failed() is set.

#include <cstdint>

class NiBufferedFile;

class NiImageInput {
public:
    explicit NiImageInput(NiBufferedFile& file);

    bool Failed() const { return m_bFailed; }
    void SetEndianSwap(bool swap);

    // Each returns 0 once the input has failed.
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // Reads `bytes` bytes as elements of `elementSize` bytes; false (and failed) unless all arrive.
    bool Read(void* destination, uint32_t bytes, uint32_t elementSize = 1);
    bool Skip(uint64_t bytes);  // false (and failed) past the end of the file

    uint64_t Remaining() const;  // bytes between the position and the end of the file
    uint32_t Position() const;

private:
    NiBufferedFile& m_rkFile;
    uint64_t m_ullSize;
    bool m_bFailed;
};
