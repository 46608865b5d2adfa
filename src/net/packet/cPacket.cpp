#include "net/packet/cPacket.h"

#include "net/NetAssert.h"
#include "net/NetLog.h"
#include "net/NetText.h"

namespace {

// The most a frame may hold before its check word: with the check word (and, enciphered, the CRC)
// the length field must still be a legal frame length.
constexpr int kWriteEnd = wire::MaxPlainFrameSize - wire::CheckWordSize;
static_assert(kWriteEnd + wire::CheckWordSize + wire::CipherCrcSize <= cPacket::BufferSize);

#define PACKET_STRINGIFY2(x) #x
#define PACKET_STRINGIFY(x) PACKET_STRINGIFY2(x)
#define PACKET_PUSH_LOCATION __FILE__ "(" PACKET_STRINGIFY(__LINE__) ") : cPacket::push"

constexpr char kPushCondition[] = "m_pIDX-m_pAll < MaxBufSize-32";

uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

cPacket::cPacket() : m_pAll(m_abBuffer), m_pIDX(m_abBuffer + wire::FrameHeaderSize), m_pEnd(m_abBuffer + wire::MinFrameSize)
{
    std::memset(m_abBuffer, 0, wire::FrameHeaderSize);
}

cPacket::~cPacket() = default;

// ---------------------------------------------------------------- building

void cPacket::Begin(uint16_t type)
{
    Lock();
    ++m_iBuildDepth;
    WriteU16(m_pAll + 2, type);
    m_pIDX = m_pAll + wire::FrameHeaderSize;
    m_SlotList.clear();
    m_bOverflowed = false;
}

int cPacket::GetSize() const
{
    return static_cast<int>(m_pIDX - m_pAll);
}

bool cPacket::CheckWrite(int size)
{
    // The frame must hold fewer than PushLimit bytes before the push, and the value must still end
    // where a check word (and a CRC) fit behind it; the second test only bites for records wider
    // than 28 bytes.
    const int current = GetSize();
    if (current < wire::PushLimit && current + size <= kWriteEnd)
        return true;
    ShowAssertBox(PACKET_PUSH_LOCATION, kPushCondition, "(T val), size:%d", current);
    m_bOverflowed = true;
    return false;
}

void cPacket::WriteBytes(const void* data, int size)
{
    std::memcpy(m_pIDX, data, static_cast<size_t>(size));
    m_pIDX += size;
}

void cPacket::push(const void* data, int size)
{
    const int current = GetSize();
    if (size < 0 || (size > 0 && data == nullptr) || current + size >= wire::PushLimit) {
        ShowAssertBox(PACKET_PUSH_LOCATION, "cur_size+size < MaxBufSize-32", "(void*, int size:%d), cur_size:%lld",
                      size, static_cast<long long>(current));
        m_bOverflowed = true;
        return;
    }
    if (size > 0)
        WriteBytes(data, size);
}

void cPacket::push(const char* text)
{
    const size_t fullLength = text != nullptr ? std::strlen(text) : 0;
    // Only one length byte: a longer text is cut to 255 bytes rather than sent with a wrapped length.
    const int length = fullLength > static_cast<size_t>(MaxTextLength) ? MaxTextLength : static_cast<int>(fullLength);

    if (!CheckWrite(1))
        return;
    // The whole field (length byte, text, zero byte) is checked before its first byte is written, so a
    // frame never ends in half a text; it must end below the limit, as a raw push of its bytes would.
    const int current = GetSize();
    if (length > 0 && current + 1 + length + 1 >= wire::PushLimit) {
        ShowAssertBox(PACKET_PUSH_LOCATION, "m_pIDX-m_pAll+len < MaxBufSize-32", "(char*), size:%d", current);
        m_bOverflowed = true;
        return;
    }
    const uint8_t lengthByte = static_cast<uint8_t>(length);
    WriteBytes(&lengthByte, 1);
    if (length == 0)
        return;
    WriteBytes(text, length);
    *m_pIDX++ = 0;
}

void cPacket::push(const std::string& text)
{
    push(text.c_str());
}

cPacket* cPacket::ReserveSlot(int id, int size)
{
    const int current = GetSize();
    if (size < 0 || current + size >= wire::PushLimit) {
        ShowAssertBox(PACKET_PUSH_LOCATION, "cur_size+size < MaxBufSize-32", "ReserveSlot(id:%d, size:%d), cur_size:%d",
                      id, size, current);
        m_bOverflowed = true;
        return this;
    }
    sSlot* slot = nullptr;
    for (sSlot& s : m_SlotList)
        if (s.id == id)
            slot = &s;
    if (slot == nullptr) {
        m_SlotList.push_back(sSlot{id, 0, nullptr});
        slot = &m_SlotList.back();
    }
    slot->size = size;
    slot->position = m_pIDX;
    m_pIDX += size;
    return this;
}

uint8_t* cPacket::GetSlotPosition(int id)
{
    for (const sSlot& s : m_SlotList)
        if (s.id == id)
            return s.position;
    return nullptr;
}

int cPacket::GetSlotSize(int id) const
{
    for (const sSlot& s : m_SlotList)
        if (s.id == id)
            return s.size;
    return 0;
}

void cPacket::Finish()
{
    const uint16_t length = static_cast<uint16_t>(GetSize() + wire::CheckWordSize);
    WriteU16(m_pAll, length);
    WriteU16(m_pIDX, wire::CheckWordFor(length));
    if (m_iBuildDepth > 0) {
        --m_iBuildDepth;
        Unlock();
    }
}

// ---------------------------------------------------------------- reading

void cPacket::BeginRead()
{
    m_pIDX = m_pAll + wire::FrameHeaderSize;
    m_bMalformed = false;
    const int length = GetLength();
    if (length < wire::MinFrameSize || length > wire::MaxBufSize) {
        // Not a frame the assembler would have cut: nothing of it is readable.
        m_pEnd = m_pIDX + wire::CheckWordSize;
        m_bMalformed = true;
        return;
    }
    m_pEnd = m_pAll + length;
}

uint16_t cPacket::GetLength() const
{
    return ReadU16(m_pAll);
}

uint16_t cPacket::GetType() const
{
    return ReadU16(m_pAll + 2);
}

bool cPacket::IsCheckWordValid() const
{
    const int length = GetLength();
    if (length < wire::MinFrameSize || length > wire::MaxBufSize)
        return false;
    return wire::CheckWordFor(static_cast<uint16_t>(length)) == ReadU16(m_pAll + length - wire::CheckWordSize);
}

const uint8_t* cPacket::ReadEnd() const
{
    return m_pEnd - wire::CheckWordSize;
}

int cPacket::GetReadRemaining() const
{
    const long long remaining = ReadEnd() - m_pIDX;
    return remaining > 0 ? static_cast<int>(remaining) : 0;
}

bool cPacket::ReadBytes(void* destination, int size)
{
    if (size > GetReadRemaining()) {
        std::memset(destination, 0, static_cast<size_t>(size));
        if (m_pIDX < ReadEnd())
            m_pIDX = const_cast<uint8_t*>(ReadEnd());
        m_bMalformed = true;
        return false;
    }
    std::memcpy(destination, m_pIDX, static_cast<size_t>(size));
    m_pIDX += size;
    return true;
}

void cPacket::PopText(std::string& text)
{
    text.clear();
    uint8_t length = 0;
    if (!ReadBytes(&length, 1) || length == 0)
        return;
    // The text and its zero byte must both lie in the payload.
    if (length < GetReadRemaining()) {
        text.assign(reinterpret_cast<const char*>(m_pIDX), length);
        m_pIDX += length + 1;
        return;
    }
    m_bMalformed = true;
    LogTraceBegin(__FILE__, "cPacket::pop");
    LogTraceEnd("protocol(%d) (char *val) error current-end=%d size:%d", static_cast<int16_t>(GetType()),
                static_cast<int>(m_pIDX - m_pEnd), length);
}

void cPacket::pop(std::string& text)
{
    PopText(text);
}

void cPacket::pop(std::wstring& text)
{
    std::string narrow;
    PopText(narrow);
    ToWideString(narrow, text, 949);
}

bool cPacket::PopBlock(void* destination, int size)
{
    if (size < 0 || size > GetReadRemaining()) {
        m_bMalformed = true;
        return false;
    }
    if (size > 0)
        std::memcpy(destination, m_pIDX, static_cast<size_t>(size));
    m_pIDX += size;
    return true;
}
