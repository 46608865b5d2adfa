/*
 * Reads and writes the basic values of binary shader files: numbers, texts, data blocks and
 * optional state groups. Texts and blocks are stored as a 32-bit length followed by their bytes,
 * and a state group follows a presence number. When reading, lengths and counts are compared with
 * the bytes left in the file before memory is allocated for them. Calls report failure by
 * returning false, and values must be read in the order they were written, since the file holds no
 * tags to find them by.
 */
#include "engine/shaderlib/NSBStream.h"

#include "engine/shaderlib/NSBStateGroup.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/shaderlib/NiShaderStreamValues.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

// The size is taken once, and only for reading; on a stream opened for writing it is 0, so
// BytesLeft answers 0 there.
NSBStream::NSBStream(NiBufferedFile& file, uint32_t version)
    : m_kFile(file), m_uiVersion(version), m_uiFileSize(file.GetMode() == NI_FILE_READ ? file.GetFileSize() : 0)
{
}

uint32_t NSBStream::BytesLeft() const
{
    const uint32_t position = m_kFile.GetPosition();
    return position < m_uiFileSize ? m_uiFileSize - position : 0;
}

bool NSBStream::Read(void* data, uint32_t bytes, uint32_t componentSize)
{
    const unsigned int read = m_kFile.ReadElements(data, bytes, &componentSize, 1);
    // The position advances by what was really transferred, even on a short read, because
    // BytesLeft computes from it.
    m_kFile.AddToPosition(read);
    return read == bytes;
}

bool NSBStream::Write(const void* data, uint32_t bytes, uint32_t componentSize)
{
    const unsigned int written = m_kFile.WriteElements(data, bytes, &componentSize, 1);
    m_kFile.AddToPosition(written);
    return written == bytes;
}

bool NSBStream::ReadUInt(uint32_t& value)
{
    return NiStreamRead32BitValues(m_kFile, &value, 1) == sizeof(value);
}

bool NSBStream::WriteUInt(uint32_t value)
{
    return NiStreamWrite32BitValues(m_kFile, &value, 1) == sizeof(value);
}

bool NSBStream::ReadFloats(float* values, uint32_t count)
{
    // The expected size is computed in 64 bits, since a count of 0x40000000 would wrap to 0 in 32.
    return NiStreamRead32BitValues(m_kFile, values, count) == static_cast<uint64_t>(count) * sizeof(float);
}

bool NSBStream::WriteFloats(const float* values, uint32_t count)
{
    return NiStreamWrite32BitValues(m_kFile, values, count) == static_cast<uint64_t>(count) * sizeof(float);
}

bool NSBStream::ReadBool(bool& value)
{
    uint32_t number = 0;
    if (!ReadUInt(number)) {
        return false;
    }
    // A bool takes four bytes in the file, and any nonzero number reads as true.
    value = number != 0;
    return true;
}

bool NSBStream::WriteBool(bool value)
{
    return WriteUInt(value ? 1u : 0u);
}

bool NSBStream::ReadUShort(uint16_t& value)
{
    return Read(&value, sizeof(value), sizeof(value));
}

bool NSBStream::WriteUShort(uint16_t value)
{
    return Write(&value, sizeof(value), sizeof(value));
}

bool NSBStream::ReadByte(uint8_t& value)
{
    return Read(&value, 1, 1);
}

bool NSBStream::WriteByte(uint8_t value)
{
    return Write(&value, 1, 1);
}

bool NSBStream::ReadCount(uint32_t& count, uint32_t minimumBytes)
{
    if (!ReadUInt(count)) {
        return false;
    }
    // The product is 64-bit so a huge count cannot wrap past the check: 0x10000000 entries of 16
    // bytes would be 0 in 32 bits. The count is already stored when this answers false.
    return static_cast<uint64_t>(count) * minimumBytes <= BytesLeft();
}

// Replaces text with a newly allocated one. The old text must be null or come from NiMemAlloc,
// since it is released with NiMemFree; it survives a failed read because it is freed only once the
// new bytes are in.
bool NSBStream::ReadString(char*& text, uint32_t& bufferSize)
{
    uint32_t length = 0;
    if (!ReadUInt(length) || length > BytesLeft()) {
        return false;
    }
    if (length == 0) {
        bufferSize = CopyString(text, bufferSize, nullptr);
        return true;
    }
    char* read = static_cast<char*>(NiMemAlloc(length + 1u));
    if (!read) {
        return false;
    }
    if (!Read(read, length, 1)) {
        NiMemFree(read);
        return false;
    }
    // The file stores no terminator, so one is added: a length of 3 gives a 4-byte buffer.
    read[length] = '\0';
    NiMemFree(text);
    text = read;
    bufferSize = length + 1u;
    if (!text[0]) {  // a text that ends at once is no text
        bufferSize = CopyString(text, bufferSize, nullptr);
    }
    return true;
}

bool NSBStream::ReadString(NSBString& text)
{
    return ReadString(text.m_pcText, text.m_uiBufferSize);
}

bool NSBStream::WriteString(const char* text)
{
    // Null and empty texts are both written as length 0, which ReadString turns into null.
    const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    return WriteUInt(length) && (length == 0 || Write(text, length, 1));
}

// Returns the buffer size the caller must keep for the next call. A buffer that is large enough is
// reused and keeps its size: "abc" copied into 10 bytes still returns 10.
uint32_t NSBStream::CopyString(char*& text, uint32_t bufferSize, const char* source)
{
    if (!source || !*source) {
        NiMemFree(text);
        text = nullptr;
        return 0;
    }
    const size_t needed = std::strlen(source) + 1;
    if (!text || needed > bufferSize) {
        NiMemFree(text);
        text = static_cast<char*>(NiMemAlloc(needed));
        if (!text) {
            throw NiBadAlloc();
        }
        bufferSize = static_cast<uint32_t>(needed);
    }
    std::memmove(text, source, needed);  // the source may be the buffer itself
    return bufferSize;
}

// On success the caller owns the block and must release it with NiMemFree; size 0 succeeds with
// null data. A block that data pointed to before the call is not freed here.
bool NSBStream::ReadData(void*& data, uint32_t& size, uint32_t componentSize)
{
    data = nullptr;
    if (!ReadUInt(size) || size > BytesLeft()) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    void* block = NiMemAlloc(size);
    if (!block) {
        return false;
    }
    if (!Read(block, size, componentSize)) {
        NiMemFree(block);
        return false;
    }
    data = block;
    return true;
}

bool NSBStream::WriteData(const void* data, uint32_t size, uint32_t componentSize)
{
    // Without data the size is forced to 0, so the stored length matches the bytes that follow.
    if (!data) {
        size = 0;
    }
    return WriteUInt(size) && (size == 0 || Write(data, size, componentSize));
}

bool NSBStream::LoadStateGroup(std::unique_ptr<NSBStateGroup>& group)
{
    uint32_t present = 0;
    if (!ReadUInt(present)) {
        return false;
    }
    // An absent group counts as success and leaves the caller's group untouched.
    if (present == 0) {
        return true;
    }
    std::unique_ptr<NSBStateGroup> loaded(new NSBStateGroup);
    if (!loaded->LoadBinary(*this)) {
        return false;
    }
    // Handed over only after loading completely, so a failed load never replaces the caller's
    // group with a partial one.
    group = std::move(loaded);
    return true;
}

bool NSBStream::SaveStateGroup(const NSBStateGroup* group)
{
    if (!group) {
        return WriteUInt(0);
    }
    return WriteUInt(1) && group->SaveBinary(*this);
}
