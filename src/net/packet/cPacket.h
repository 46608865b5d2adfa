#pragma once
// One frame, being built before sending or being read after receipt. See net/WireProtocol.h for the
// frame layout.
//
// Building: Begin(type), a run of push calls, Finish(). The packet's lock is held from Begin to Finish,
// so two threads never interleave fields in one frame (the lock is recursive for its owner).
// Reading: BeginRead(), then pop calls in the order the fields were pushed.
//
// Traps:
//  - A push that would take the frame past its write limit is reported with ShowAssertBox and then
//    DROPPED (nothing written); IsOverflowed() tells the builder the frame is incomplete.
//  - A text push writes at most 255 bytes of the text (longer texts are cut) and its zero byte.
//  - Pops never read past the payload (the check word is not payload). A fixed-width pop that would
//    run past it gives zeros, moves the cursor to the end and marks the packet malformed
//    (IsMalformed()), so a handler can tell a short frame from a frame of zeros.

#include "net/WireProtocol.h"
#include "net/cLock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class cPacketPool;

class cPacket : public cLock
{
public:
    static constexpr int BufferSize = 65536;
    static constexpr int MaxTextLength = 255; // longest short text; a text field reads into char[256]

    cPacket();
    ~cPacket() override;

    // ---- building ----
    void Begin(uint16_t type);                  // takes the lock; type at offset 2, cursor at offset 4
    template <typename T>
        requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>) && (!std::is_array_v<T>)
    void push(const T& value);                  // integers, floats and fixed-size records, as they lie
    void push(const void* data, int size);      // raw bytes
    void push(const char* text);                // short text: length byte, up to 255 bytes, zero byte
    void push(const std::string& text);         // the same, for a narrow string
    cPacket* ReserveSlot(int id, int size);     // placeholder of `size` bytes at the cursor
    uint8_t* GetSlotPosition(int id);           // where a reserved slot lies, or null
    int GetSlotSize(int id) const;              // its size, or 0
    int GetSize() const;                        // bytes written so far, header included
    void Finish();                              // length and check word; releases the lock
    bool IsOverflowed() const { return m_bOverflowed; } // a push was dropped since Begin

    // ---- reading ----
    void BeginRead();                           // cursor at offset 4, end at offset length
    bool IsCheckWordValid() const;
    uint16_t GetType() const;                   // the dispatcher reads it as int16_t
    uint16_t GetLength() const;                 // the length field
    template <typename T>
        requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>) && (!std::is_array_v<T>)
    void pop(T& value);
    void pop(std::string& text);                // short text; empty when it runs past the payload
    template <size_t N>
    void pop(char (&text)[N]);                  // short text cut to N - 1 bytes, always terminated
    void pop(std::wstring& text);               // short text from code page 949
    bool PopBlock(void* destination, int size); // copies only when the whole block is in the payload
    int GetReadRemaining() const;               // payload bytes not yet read
    bool IsMalformed() const { return m_bMalformed; } // a pop ran past the payload since BeginRead

    // ---- raw frame ----
    uint8_t* GetBuffer() { return m_pAll; }     // first byte of the frame (the length field)
    const uint8_t* GetBuffer() const { return m_pAll; }

private:
    friend class cPacketPool;
    struct sSlot
    {
        int id;
        int size;
        uint8_t* position;
    };

    bool CheckWrite(int size);                            // reports and flags a push that does not fit
    void WriteBytes(const void* data, int size);
    bool ReadBytes(void* destination, int size);          // zeros and malformed when out of payload
    const uint8_t* ReadEnd() const;                      // one past the payload's last byte
    void PopText(std::string& text);

    uint8_t m_abBuffer[BufferSize];
    uint8_t* m_pAll;        // first byte of the frame
    uint8_t* m_pIDX;        // building: next byte to write; reading: next byte to read
    uint8_t* m_pEnd;        // reading: one past the frame's last byte (the check word is inside)
    std::vector<sSlot> m_SlotList;
    int m_iBuildDepth = 0;  // Begin calls not yet closed by Finish (the lock's entry count)
    bool m_bOverflowed = false;
    bool m_bMalformed = false;
    int m_iPoolSlot = -1;   // index in the pool's in-use list while handed out
};

template <typename T>
    requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>) && (!std::is_array_v<T>)
void cPacket::push(const T& value)
{
    if (CheckWrite(static_cast<int>(sizeof(T))))
        WriteBytes(&value, static_cast<int>(sizeof(T)));
}

template <typename T>
    requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>) && (!std::is_array_v<T>)
void cPacket::pop(T& value)
{
    ReadBytes(&value, static_cast<int>(sizeof(T)));
}

template <size_t N>
void cPacket::pop(char (&text)[N])
{
    static_assert(N > 0);
    std::string read;
    PopText(read);
    const size_t length = read.size() < N - 1 ? read.size() : N - 1;
    std::memcpy(text, read.data(), length);
    text[length] = '\0';
}
