// NifStream: construction, errors, versions, and the primitive reads and writes that class code uses.
#include "engine/main/object/NifStream.h"

#include "engine/main/object/NiFileLocator.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/image/NiTexturePalette.h"
#include "engine/main/object/NifStreamLock.h"
#include "engine/system/EngineServices.h"
#include "engine/system/EngineString.h"
#include "engine/system/NiByteStream.h"

#include <algorithm>
#include <cstring>

// sizeof counts the terminating zero, hence the - 1; the newline is one of the 39 bytes.
static_assert(sizeof(NifStream::HEADER_LINE) - 1 == 39, "the header line is 39 bytes");

namespace {

constexpr uint32_t SHORT_TEXT = 1024;  // shorter texts are read through a stack buffer

} // namespace

NifStream::NifStream() : m_pkFileLocator(new NiFileLocator()), m_spTexturePalette(new NiTexturePalette(false))
{
    // With the null entry in place from the start, id 0 resolves to "no group" and real groups
    // begin at index 1.
    m_kGroups.push_back(nullptr);
}

NifStream::~NifStream()
{
    {
        // Dropping these references can destroy objects, so it happens under the same lock as in
        // RemoveAllTopObjects. The braces end the lock before the palette and the locator go.
        NiCriticalSectionLock lock(NifStreamLock());
        m_kTopObjects.clear();
        m_kStrings.clear();
        ReleaseLoadState();
        ReleasePlainLinks();
    }
    m_spTexturePalette = nullptr;
    delete m_pkFileLocator;
}

void NifStream::SetTexture(const char* name, NiTexture* texture)
{
    m_spTexturePalette->SetTexture(name, texture);
}

NiTexture* NifStream::GetTexture(const char* name, const NiTexture* asking) const
{
    return m_spTexturePalette->GetTexture(name, asking);
}

NiObject* NifStream::GetTopObjectAt(uint32_t index) const
{
    return index < m_kTopObjects.size() ? m_kTopObjects[index].Get() : nullptr;
}

void NifStream::InsertTopObject(NiObject* object)
{
    m_kTopObjects.emplace_back(object);
}

void NifStream::RemoveAllTopObjects()
{
    NiCriticalSectionLock lock(NifStreamLock());
    m_kTopObjects.clear();
}

void NifStream::SetError(uint32_t code, const char* text)
{
    m_uiLastError = code;
    EngineStrcpy(m_acLastErrorText, sizeof(m_acLastErrorText), text);
}

void NifStream::SetReadError(const char* reason)
{
    if (m_bReadError) {
        return;
    }
    m_bReadError = true;
    char text[TEXT_SIZE];
    SafeFormat(text, sizeof(text), "Malformed NIF file: %s", reason ? reason : "read error");
    SetError(NIF_ERROR_MALFORMED, text);
}

uint64_t NifStream::GetReadBytesLeft() const
{
    // An unknown limit is UINT64_MAX, so the minimum picks whichever limit is known: 100 bytes
    // left in the block of an input of unknown size gives 100. With both unknown the result is
    // UINT64_MAX.
    return std::min(m_ullInputLeft, m_ullBlockLeft);
}

uint64_t NifStream::GetAllocationLimit() const
{
    // A stream of unknown size cannot vouch for a count; a block size alone is no proof either.
    const uint64_t left = GetReadBytesLeft();
    // With 500 input bytes and 200 block bytes left the limit is 200. With an unknown input and a
    // block that claims 1 GiB it is 256 MiB.
    return m_ullInputLeft == UNKNOWN_SIZE ? std::min(left, MAX_UNKNOWN_SIZE_READ) : left;
}

bool NifStream::ReserveDeclaredBytes(uint64_t bytes)
{
    if (m_bReadError) {
        return false;
    }
    // Comparing before subtracting keeps the unsigned allowance from wrapping; a refused claim
    // leaves it unchanged.
    if (bytes > m_ullDeclaredLeft) {
        SetReadError("the file declares more memory than it can need.");
        return false;
    }
    m_ullDeclaredLeft -= bytes;
    return true;
}

uint32_t NifStream::ParseVersionString(const char* text)
{
    if (!text || std::strlen(text) > 15) {
        return 0;
    }
    uint32_t parts[4] = {};
    uint32_t part = 0;
    bool digitSeen = false;
    // The loop has no end condition because the terminator is handled inside, where it closes the
    // last part just as a dot closes the others.
    for (const char* p = text;; ++p) {
        if (*p >= '0' && *p <= '9') {
            parts[part] = parts[part] * 10 + static_cast<uint32_t>(*p - '0');
            // Testing after each digit keeps the value at 2559 or less before it is refused, so
            // the multiplication cannot overflow.
            if (parts[part] > 255) {
                return 0;
            }
            // A dot or the end counts only after a digit, which rejects "1..2.3", a leading dot
            // and a trailing one.
            digitSeen = true;
        } else if ((*p == '.' || *p == '\0') && digitSeen) {
            if (*p == '\0') {
                break;
            }
            if (++part == 4) {
                return 0;
            }
            digitSeen = false;
        } else {
            return 0;
        }
    }
    return part == 3 ? NifPackVersion(parts[0], parts[1], parts[2], parts[3]) : 0;
}

// --- reading ---------------------------------------------------------------------------------------

// A load from memory copies a read in place when neither its block nor the input cuts it short: every
// check of the general path then holds.
bool NifStream::CanReadDirect(uint64_t size) const
{
    return m_pucDirectRead && !m_bReadError && size <= m_ullBlockLeft && size <= m_ullInputLeft;
}

// Checks nothing itself: call it only after CanReadDirect has accepted the same size.
void NifStream::CopyDirect(void* data, uint32_t size)
{
    std::memcpy(data, m_pucDirectRead, size);
    m_pucDirectRead += size;
    m_ullInputLeft -= size;
    // UNKNOWN_SIZE must stay as it is; subtracting from it would turn "no limit" into an ordinary
    // number.
    if (m_ullBlockLeft != UNKNOWN_SIZE) {
        m_ullBlockLeft -= size;
    }
}

template <class T>
void NifStream::ReadValue(T& value)
{
    if (CanReadDirect(sizeof(T))) {
        CopyDirect(&value, sizeof(T));
        return;
    }
    // The size is passed twice, as the byte count and as the element size, which the stream needs
    // to swap byte order. Callers that pass 1 get raw bytes.
    ReadThroughStream(&value, sizeof(T), sizeof(T));
}

bool NifStream::ReadRaw(void* data, uint32_t size, uint32_t elementSize)
{
    // A zero size takes the general path, which returns before it touches `data`, so memcpy is not
    // handed the null pointer of an empty array.
    if (size != 0 && CanReadDirect(size)) {
        CopyDirect(data, size);
        return true;
    }
    return ReadThroughStream(data, size, elementSize);
}

// Every failing path fills the unread part of `data` with zeros, so class code can read field
// after field and leave the error check to the end. The two limits are tested before the stream is
// touched, so a refused read consumes nothing.
bool NifStream::ReadThroughStream(void* data, uint32_t size, uint32_t elementSize)
{
    if (size == 0) {
        return !m_bReadError;
    }
    if (m_bReadError || !m_pkInput) {
        std::memset(data, 0, size);
        return false;
    }
    if (size > m_ullBlockLeft) {
        char reason[TEXT_SIZE];
        // The current index may lie beyond the table or name an empty entry; the message then
        // shows "?" as the type.
        const NiObject* object = m_uiCurrentObject < m_kObjects.size() ? m_kObjects[m_uiCurrentObject].Get() : nullptr;
        SafeFormat(reason, sizeof(reason), "object %u (%s) reads past its block size.", m_uiCurrentObject,
                   object ? object->GetType()->GetName() : "?");
        SetReadError(reason);
        std::memset(data, 0, size);
        return false;
    }
    if (size > m_ullInputLeft) {
        SetReadError("the file ends inside a record.");
        std::memset(data, 0, size);
        return false;
    }
    const unsigned int elementSizes[1] = {elementSize};
    const unsigned int read = m_pkInput->ReadElements(data, size, elementSizes, 1);
    m_pkInput->AddToPosition(read);
    // Both limits shrink by the bytes delivered, not by those requested, and an unknown limit
    // stays unknown.
    if (m_ullInputLeft != UNKNOWN_SIZE) {
        m_ullInputLeft -= read;
    }
    if (m_ullBlockLeft != UNKNOWN_SIZE) {
        m_ullBlockLeft -= read;
    }
    // A stream can still end early when its size was unknown. If 6 of 10 bytes arrive, those 6 are
    // kept and the last 4 are zeroed.
    if (read != size) {
        SetReadError("the file ends inside a record.");
        std::memset(static_cast<char*>(data) + read, 0, size - read);
        return false;
    }
    return true;
}

// Reads the bytes into a scratch buffer instead of seeking, so the limits and the error checks
// apply as usual: 10000 bytes go as 4096, 4096 and 1808. A read error ends the loop.
void NifStream::SkipBytes(uint64_t size)
{
    char scratch[4096];
    while (size > 0 && !m_bReadError) {
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(size, sizeof(scratch)));
        ReadRaw(scratch, chunk, 1);
        size -= chunk;
    }
}

void NifStream::ReadBytes(void* data, uint32_t size)
{
    ReadRaw(data, size, 1);
}

void NifStream::Read(bool& value)
{
    // The byte goes through a uint8_t because a bool must not hold any other bit pattern than true
    // or false. A failed read gives false.
    uint8_t byte = 0;
    ReadValue(byte);
    value = byte != 0;
}

void NifStream::Read(uint8_t& value)
{
    ReadValue(value);
}

void NifStream::Read(uint16_t& value)
{
    ReadValue(value);
}

void NifStream::Read(int16_t& value)
{
    ReadValue(value);
}

void NifStream::Read(uint32_t& value)
{
    ReadValue(value);
}

void NifStream::Read(int32_t& value)
{
    ReadValue(value);
}

void NifStream::Read(float& value)
{
    ReadValue(value);
}

void NifStream::ReadArray(uint16_t* values, uint32_t count)
{
    // Guards the 32-bit product below: 2147483647 * 2 still fits, but one element more would wrap
    // to 0 and read nothing without an error. This refusal leaves `values` untouched.
    if (count > UINT32_MAX / 2) {
        SetReadError("an array is too large.");
        return;
    }
    ReadRaw(values, count * 2, 2);
}

void NifStream::ReadArray(uint32_t* values, uint32_t count)
{
    if (count > UINT32_MAX / 4) {
        SetReadError("an array is too large.");
        return;
    }
    ReadRaw(values, count * 4, 4);
}

void NifStream::ReadArray(int32_t* values, uint32_t count)
{
    ReadArray(reinterpret_cast<uint32_t*>(values), count);
}

void NifStream::ReadArray(float* values, uint32_t count)
{
    if (count > UINT32_MAX / 4) {
        SetReadError("an array is too large.");
        return;
    }
    ReadRaw(values, count * 4, 4);
}

bool NifStream::ReadCount(uint32_t& count, uint32_t elementBytes)
{
    count = 0;
    uint32_t value = 0;
    // The limit is taken after the count's own 4 bytes are consumed. With 100 bytes left and 12
    // per element, a count of 8 (96 bytes) passes and 9 (108) fails.
    if (!ReadRaw(&value, 4, 4) || !CheckCount(value, elementBytes)) {
        return false;
    }
    count = value;
    return true;
}

bool NifStream::CheckCount(uint32_t count, uint32_t elementBytes)
{
    if (m_bReadError) {
        return false;
    }
    // The 64-bit product of two 32-bit values cannot overflow. An element size of 0 counts as 1,
    // so that the count stays bounded.
    if (static_cast<uint64_t>(count) * std::max<uint32_t>(elementBytes, 1) > GetAllocationLimit()) {
        char reason[TEXT_SIZE];
        SafeFormat(reason, sizeof(reason), "a count of %u does not fit in the data that follows.", count);
        SetReadError(reason);
        return false;
    }
    return true;
}

void NifStream::ReadString(NiSharedString& text)
{
    uint32_t length = 0;
    Read(length);
    // Taken as signed, lengths from 0x80000000 up are negative and give a null text like length 0,
    // without a read error.
    if (static_cast<int32_t>(length) < 1 || m_bReadError) {
        text.Release();
        return;
    }
    if (length > GetAllocationLimit()) {
        SetReadError("a string is longer than the data that follows.");
        text.Release();
        return;
    }
    if (length < SHORT_TEXT) {
        char buffer[SHORT_TEXT];
        ReadRaw(buffer, length, 1);
        // The length is at most 1023 here, so the terminator still falls inside the buffer.
        buffer[length] = '\0';
        text.AssignCStr(m_bReadError ? nullptr : buffer);
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    ReadRaw(buffer.data(), length, 1);
    // After a failed read the buffer holds zeros or a cut text, so the result becomes null
    // instead.
    text.AssignCStr(m_bReadError ? nullptr : buffer.data());
}

char* NifStream::ReadCString()
{
    uint32_t length = 0;
    Read(length);
    if (static_cast<int32_t>(length) < 1 || m_bReadError) {
        return nullptr;
    }
    if (length > GetAllocationLimit()) {
        SetReadError("a string is longer than the data that follows.");
        return nullptr;
    }
    auto* text = static_cast<char*>(NiMemAlloc(static_cast<size_t>(length) + 1));
    if (!text) {
        SetReadError("out of memory for a string.");
        return nullptr;
    }
    // On failure the block is freed here; the caller owns it only when the result is not null.
    if (!ReadRaw(text, length, 1)) {
        NiMemFree(text);
        return nullptr;
    }
    text[length] = '\0';
    return text;
}

void NifStream::ReadSharedString(NiSharedString& text)
{
    if (m_uiFileVersion < NIF_VERSION_20_1_0_1) {
        ReadString(text);
        return;
    }
    uint32_t index = NULL_LINK;
    Read(index);
    // NULL_LINK has to be tested before the range check, which would report it as an error. The
    // error flag matters as well: a failed read yields index 0, which would otherwise pick the
    // first table entry.
    if (index == NULL_LINK || m_bReadError) {
        text.Release();
        return;
    }
    if (index >= m_kStrings.size()) {
        SetReadError("a string index lies beyond the string table.");
        text.Release();
        return;
    }
    text.Assign(m_kStrings[index]);
}

// --- writing ---------------------------------------------------------------------------------------

void NifStream::WriteRaw(const void* data, uint32_t size, uint32_t elementSize)
{
    // After the first failure later writes do nothing, so callers can write a whole object and
    // check once. A missing output is an error only when there are bytes to write.
    if (size == 0 || m_bWriteError || !m_pkOutput) {
        m_bWriteError = m_bWriteError || (size != 0 && !m_pkOutput);
        return;
    }
    const unsigned int elementSizes[1] = {elementSize};
    const unsigned int written = m_pkOutput->WriteElements(data, size, elementSizes, 1);
    m_pkOutput->AddToPosition(written);
    m_ullWritten += written;
    if (written != size) {
        m_bWriteError = true;
    }
}

void NifStream::WriteBytes(const void* data, uint32_t size)
{
    WriteRaw(data, size, 1);
}

void NifStream::Write(bool value)
{
    // Fixes the file form at one byte of 0 or 1, whatever size the compiler gives a bool.
    const uint8_t byte = value ? 1 : 0;
    WriteRaw(&byte, 1, 1);
}

void NifStream::Write(uint8_t value)
{
    WriteRaw(&value, 1, 1);
}

void NifStream::Write(uint16_t value)
{
    WriteRaw(&value, 2, 2);
}

void NifStream::Write(int16_t value)
{
    WriteRaw(&value, 2, 2);
}

void NifStream::Write(uint32_t value)
{
    WriteRaw(&value, 4, 4);
}

void NifStream::Write(int32_t value)
{
    WriteRaw(&value, 4, 4);
}

void NifStream::Write(float value)
{
    WriteRaw(&value, 4, 4);
}

void NifStream::WriteArray(const uint16_t* values, uint32_t count)
{
    if (count > UINT32_MAX / 2) {
        m_bWriteError = true;
        return;
    }
    WriteRaw(values, count * 2, 2);
}

void NifStream::WriteArray(const uint32_t* values, uint32_t count)
{
    if (count > UINT32_MAX / 4) {
        m_bWriteError = true;
        return;
    }
    WriteRaw(values, count * 4, 4);
}

void NifStream::WriteArray(const int32_t* values, uint32_t count)
{
    WriteArray(reinterpret_cast<const uint32_t*>(values), count);
}

void NifStream::WriteArray(const float* values, uint32_t count)
{
    if (count > UINT32_MAX / 4) {
        m_bWriteError = true;
        return;
    }
    WriteRaw(values, count * 4, 4);
}

void NifStream::WriteString(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    // ReadString takes such a length for a negative one and would return null, so the write fails
    // instead.
    if (length > INT32_MAX) {
        m_bWriteError = true;
        return;
    }
    // The terminator is not written: "abc" takes 7 bytes, 4 for the length and 3 for the
    // characters.
    Write(static_cast<uint32_t>(length));
    WriteRaw(text, static_cast<uint32_t>(length), 1);
}

void NifStream::WriteSharedString(const NiSharedString& text)
{
    // The map hashes the pointer, not the characters. The lookup therefore works by shared handle:
    // an equal text at another address would not be found and would be written as NULL_LINK.
    const auto it = text.IsNull() ? m_kStringIndex.end() : m_kStringIndex.find(text.CStr());
    Write(it == m_kStringIndex.end() ? NULL_LINK : it->second);
}
