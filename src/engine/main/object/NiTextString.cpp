/*
 * Implements a reference-counted text whose pointer aims just past a small header in the same
 * block. Copying a string shares the block and raises its count; assignment and appending write in
 * place just when the count is 1 and the room suffices, and otherwise move to a fresh block.
 * Append goes through Reserve, MakeWritable and Duplicate to get such a private buffer. A null
 * pointer stands for no text, and a failed allocation during a change leaves the previous text in
 * place.
 */
#include "engine/main/object/NiTextString.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <atomic>
#include <cstring>
#include <new>

struct NiTextString::Header {
    uint32_t m_uiSize;               // bytes of the whole block, header included
    std::atomic<int32_t> m_iRefCount;
    uint32_t m_uiLength;             // characters before the terminator
};

namespace {

// Must match the three 4-byte fields of Header, since the text starts right behind them and
// HeaderOf steps back by this amount.
constexpr uint32_t HEADER_BYTES = 12;
constexpr uint32_t OVERHEAD = HEADER_BYTES + 1;  // header and terminator
// The longest text a block may hold: its size must still fit 32 bits after rounding.
constexpr uint32_t MAX_LENGTH = 0xFFFFFFFFu - OVERHEAD - 1;

} // namespace

static_assert(sizeof(std::atomic<int32_t>) == 4);

// --- blocks ----------------------------------------------------------------------------------------

uint32_t NiTextString::RoundSize(uint32_t bytes)
{
    // Each comparison is strict, so the result is larger than the request: 31 gives 32, 32 gives
    // 64, 255 gives 512 and 1024 gives 1025.
    if (bytes < 32) {
        return 32;
    }
    if (bytes < 64) {
        return 64;
    }
    if (bytes < 128) {
        return 128;
    }
    if (bytes < 255) {
        return 255;  // not 256
    }
    if (bytes < 512) {
        return 512;
    }
    if (bytes < 1024) {
        return 1024;
    }
    return bytes + 1;
}

NiTextString::Header* NiTextString::HeaderOf(const char* text)
{
    return reinterpret_cast<Header*>(const_cast<char*>(text) - HEADER_BYTES);
}

char* NiTextString::NewBuffer(uint32_t length)
{
    if (length > MAX_LENGTH) {
        return nullptr;
    }
    // Length 20 needs 33 bytes and gets a 64-byte block, which leaves 52 for text and terminator.
    const uint32_t size = RoundSize((length ? length : 1) + OVERHEAD);
    void* block = NiMemAlloc(size);
    if (!block) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(block);
    header->m_uiSize = size;
    ::new (&header->m_iRefCount) std::atomic<int32_t>(1);
    header->m_uiLength = 0;
    char* text = static_cast<char*>(block) + HEADER_BYTES;
    text[0] = '\0';
    return text;
}

// The length sets the room and textLength the characters copied, so textLength must not exceed
// length.
char* NiTextString::NewBufferWithCapacity(uint32_t length, const char* text, uint32_t textLength)
{
    char* buffer = NewBuffer(length);
    if (buffer) {
        std::memcpy(buffer, text, textLength);
        buffer[textLength] = '\0';
        HeaderOf(buffer)->m_uiLength = textLength;
    }
    return buffer;
}

void NiTextString::AddRef(char* text)
{
    if (text) {
        HeaderOf(text)->m_iRefCount.fetch_add(1);
    }
}

void NiTextString::Release(char* text)
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
    if (text && HeaderOf(text)->m_iRefCount.fetch_sub(1) == 1) {
        NiMemFree(HeaderOf(text));
    }
}

// --- construction ----------------------------------------------------------------------------------

NiTextString::NiTextString(uint32_t capacity) : m_pcText(NewBuffer(capacity ? capacity : 1))
{
}

NiTextString::NiTextString(const char* text)
{
    if (text) {
        const size_t length = std::strlen(text);
        if (length <= MAX_LENGTH) {
            m_pcText = NewBufferWithCapacity(static_cast<uint32_t>(length), text, static_cast<uint32_t>(length));
        }
    }
}

NiTextString::NiTextString(const NiSharedString& text) : NiTextString(text.CStr())
{
}

NiTextString NiTextString::FromInt(int value)
{
    char digits[32];
    SafeFormat(digits, sizeof(digits), "%d", value);
    return NiTextString(digits);
}

NiTextString::NiTextString(const NiTextString& other) : m_pcText(other.m_pcText)
{
    AddRef(m_pcText);
}

NiTextString::~NiTextString()
{
    Release(m_pcText);
}

// --- queries ---------------------------------------------------------------------------------------

uint32_t NiTextString::Length() const
{
    return m_pcText ? HeaderOf(m_pcText)->m_uiLength : 0;
}

uint32_t NiTextString::GetCapacity() const
{
    // The capacity includes the byte for the terminator.
    return m_pcText ? HeaderOf(m_pcText)->m_uiSize - HEADER_BYTES : 0;
}

int32_t NiTextString::GetRefCount() const
{
    return m_pcText ? HeaderOf(m_pcText)->m_iRefCount.load() : 0;
}

uint32_t NiTextString::GetBlockSize() const
{
    return m_pcText ? HeaderOf(m_pcText)->m_uiSize : 0;
}

int NiTextString::Compare(const char* text) const
{
    if (!m_pcText) {
        // A null string equals both null and an empty text; against "A" the result is -65, so
        // callers should rely on the sign and not on -1.
        return text ? -static_cast<signed char>(text[0]) : 0;
    }
    if (!text) {
        return static_cast<signed char>(m_pcText[0]);
    }
    const int order = std::strcmp(m_pcText, text);  // compares as unsigned char
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool NiTextString::Contains(const char* text) const
{
    if (!m_pcText || !text) {
        return false;
    }
    // Addresses are compared as integers because the text may belong to an unrelated block. The
    // range covers the whole buffer, not just the characters in use.
    const auto begin = reinterpret_cast<uintptr_t>(m_pcText);
    const auto at = reinterpret_cast<uintptr_t>(text);
    return at >= begin && at < begin + GetCapacity();
}

// --- changes ---------------------------------------------------------------------------------------

NiTextString& NiTextString::operator=(const NiTextString& other)
{
    if (m_pcText != other.m_pcText) {
        AddRef(other.m_pcText);
        Release(m_pcText);
        m_pcText = other.m_pcText;
    }
    return *this;
}

NiTextString& NiTextString::operator=(const char* text)
{
    if (text == m_pcText) {
        return *this;
    }
    if (!text) {
        Release(m_pcText);
        m_pcText = nullptr;
        return *this;
    }
    const size_t length = std::strlen(text);
    if (length > MAX_LENGTH) {
        return *this;
    }
    const auto newLength = static_cast<uint32_t>(length);
    // A shared buffer is not overwritten, as the other holders would see the change. A 64-byte
    // block takes up to 51 characters here.
    if (m_pcText && GetRefCount() == 1 && HeaderOf(m_pcText)->m_uiSize >= newLength + OVERHEAD) {
        // The only owner keeps a buffer that is big enough; the text may be a part of it.
        std::memmove(m_pcText, text, newLength + 1);
        HeaderOf(m_pcText)->m_uiLength = newLength;
        return *this;
    }
    // The copy is made before the old buffer goes: `text` may lie in it.
    char* fresh = NewBufferWithCapacity(newLength, text, newLength);
    if (fresh) {
        Release(m_pcText);
        m_pcText = fresh;
    }
    return *this;
}

NiTextString& NiTextString::operator+=(const NiSharedString& text)
{
    Append(text.CStr());
    return *this;
}

// The count is the number of characters to add. True means the text now sits in a new, unshared
// buffer; false means either that the room was already there or that no buffer could be made, so
// callers must check again before writing.
bool NiTextString::Reserve(uint32_t count)
{
    const uint32_t length = Length();
    // The sum is 64-bit so that a large count cannot wrap. Length 10 in a 32-byte block has
    // capacity 20: 9 more characters fit exactly, 10 do not.
    if (m_pcText && static_cast<uint64_t>(length) + count + 1 <= GetCapacity()) {
        return false;
    }
    if (count > MAX_LENGTH - length) {
        return false;
    }
    char* fresh = NewBufferWithCapacity(length + count, m_pcText ? m_pcText : "", length);
    if (!fresh) {
        return false;
    }
    Release(m_pcText);
    m_pcText = fresh;
    return true;
}

void NiTextString::Duplicate()
{
    // The string must not be null here. The copy keeps the block size, so room that Reserve found
    // is still there afterwards.
    Header* header = HeaderOf(m_pcText);
    void* block = NiMemAlloc(header->m_uiSize);
    if (!block) {
        return;
    }
    auto* copy = static_cast<Header*>(block);
    copy->m_uiSize = header->m_uiSize;
    ::new (&copy->m_iRefCount) std::atomic<int32_t>(1);
    copy->m_uiLength = header->m_uiLength;
    char* text = static_cast<char*>(block) + HEADER_BYTES;
    std::memcpy(text, m_pcText, header->m_uiLength + 1);
    Release(m_pcText);
    m_pcText = text;
}

void NiTextString::MakeWritable(uint32_t count, bool force)
{
    // A new buffer from Reserve is already private, so a second copy would be wasted.
    if (Reserve(count)) {
        return;
    }
    if (m_pcText && (force || GetRefCount() > 1)) {
        Duplicate();
    }
}

void NiTextString::Append(const char* text)
{
    if (!text || !*text) {
        return;
    }
    const size_t appended = std::strlen(text);
    if (appended > MAX_LENGTH) {
        return;
    }
    const auto count = static_cast<uint32_t>(appended);

    // Appending this string's own characters: the old buffer is kept alive until they are copied.
    char* source = Contains(text) ? m_pcText : nullptr;
    if (source) {
        // The extra reference keeps the old block from being freed when Reserve or Duplicate
        // releases it, so the text stays readable.
        AddRef(source);
        MakeWritable(count, true);
    } else if (!Reserve(count) && m_pcText && GetRefCount() > 1) {
        Duplicate();
    }

    // An allocation that failed above leaves the text as it was.
    const uint32_t length = Length();
    // Still pointing at the source means the private copy could not be made; a count above 1 or
    // too little room likewise shows a failed step.
    if (m_pcText && m_pcText != source && GetRefCount() == 1 &&
        static_cast<uint64_t>(length) + count + 1 <= GetCapacity()) {
        // Copying count + 1 bytes brings the terminator along. Appending the tail "bc" of "abc" to
        // itself gives "abcbc".
        std::memcpy(m_pcText + length, text, count + 1);
        HeaderOf(m_pcText)->m_uiLength = length + count;
    }
    // Drops the extra reference, which frees the old block if nobody else holds it; a null source
    // is ignored.
    Release(source);
}
