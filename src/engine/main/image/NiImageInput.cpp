/*
 * Wraps a buffered file so that image parsers can pull numbers and blocks from it in sequence. U8,
 * U16 and U32 go through Read with an element size equal to the value's size, so swapping reverses
 * the whole number. Read and Skip share one failure flag that, once set, makes both refuse without
 * touching the file.
 */
#include "engine/main/image/NiImageInput.h"

#include "engine/system/NiBufferedFile.h"

#include <climits>

NiImageInput::NiImageInput(NiBufferedFile& file)
    : m_rkFile(file), m_ullSize(file.IsGood() ? file.GetFileSize() : 0), m_bFailed(!file.IsGood())
{
}

void NiImageInput::SetEndianSwap(bool swap)
{
    m_rkFile.SetEndianSwap(swap);
}

uint8_t NiImageInput::U8()
{
    uint8_t value = 0;
    return Read(&value, 1, 1) ? value : 0;
}

uint16_t NiImageInput::U16()
{
    uint16_t value = 0;
    return Read(&value, 2, 2) ? value : 0;
}

uint32_t NiImageInput::U32()
{
    uint32_t value = 0;
    return Read(&value, 4, 4) ? value : 0;
}

bool NiImageInput::Read(void* destination, uint32_t bytes, uint32_t elementSize)
{
    if (m_bFailed) {
        return false;
    }
    if (bytes == 0) {
        return true;
    }
    const unsigned int size = elementSize;
    const unsigned int read = m_rkFile.ReadElements(destination, bytes, &size, 1);
    // The count is added even after a short read, because Remaining() is worked out from this
    // position.
    m_rkFile.AddToPosition(read);
    if (read != bytes) {
        m_bFailed = true;
    }
    return !m_bFailed;
}

bool NiImageInput::Skip(uint64_t bytes)
{
    // SeekRelative takes an int, so a count above INT_MAX could not be passed on unchanged.
    if (m_bFailed || bytes > Remaining() || bytes > static_cast<uint64_t>(INT_MAX)) {
        m_bFailed = true;
        return false;
    }
    if (bytes > 0) {
        m_rkFile.SeekRelative(static_cast<int>(bytes));
        m_bFailed = !m_rkFile.IsGood();
    }
    return !m_bFailed;
}

uint64_t NiImageInput::Remaining() const
{
    const uint64_t position = m_rkFile.GetPosition();
    return position < m_ullSize ? m_ullSize - position : 0;
}

uint32_t NiImageInput::Position() const
{
    return m_rkFile.GetPosition();
}
