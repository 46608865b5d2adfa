#pragma once
// The sending half of the frame cipher: enciphers finished frames (or, before the session starts, queues
// them plain) into a ring from which the encryptor thread takes whole frames and writes them to the socket.
//
// push() may run on several sending threads at once (the main thread and the keep-alive thread). It holds
// the ring's lock from the session start through the push of the whole enciphered frame, so frames enter
// the ring in keystream order - the server walks the same keystream and must see them in that order.
//
// A frame is never half-queued and never enciphered without being queued: when the ring has no room,
// push() waits (without the lock) for the thread to drain it, up to GetFullRingWait() ms, and then fails
// without touching the keystream. A failure is sticky (HasFailed()): a frame is lost, so the connection
// must end.

#include "net/cBuffer.h"
#include "net/client/cCipherState.h"

#include <atomic>
#include <cstdint>

class cPacket;

class cEncryptor
{
public:
    static constexpr int RingUnit = 0xFFFD;  // the ring holds RingUnit x RingCount bytes
    static constexpr int RingCount = 5;
    static constexpr int DefaultFullRingWaitMs = 5000;

    cEncryptor();
    ~cEncryptor();

    cEncryptor(const cEncryptor&) = delete;
    cEncryptor& operator=(const cEncryptor&) = delete;

    bool Prepare();                        // makes the ring, key index 0, not enabled, not failed
    void BuildKeyTable(uint32_t seedHash); // from CipherSeedHash of the client's seed integer
    void SetSessionKey(uint32_t key);      // pending key of the new-session message; 0 means none
    void StartSession();                   // starts the pending session, if any, and enables

    // Queues a finished frame: enciphered in place in the caller's packet when enabled (length + 2,
    // CRC appended), plain otherwise. False when it could not be queued (see above).
    bool push(cPacket* pPacket);
    // Enciphers one plain frame of the session in place, as push() does when enabled: CRC-16 appended
    // (high byte first), words and tail through the keystream, length field + 2. The buffer needs room
    // for length + 2. Each call uses up keystream: call it with the ring's lock held, once per frame, in
    // the order the frames go out. False, touching nothing, for a length outside the cipher's range.
    bool Encrypt(uint8_t* frame);
    // Takes the next whole frame out of the ring into `buffer`; its size, or 0 when no frame is
    // waiting (or `capacity` is too small for it).
    int PopFrame(uint8_t* buffer, int capacity);

    void DisableCipher();                  // back to plain, queued frames dropped
    bool IsEnabled() const { return m_bEnabled.load(); }
    bool HasFailed() const { return m_bFailed.load(); }
    void SetFullRingWait(int milliseconds) { m_iFullRingWaitMs = milliseconds; }
    int GetFullRingWait() const { return m_iFullRingWaitMs; }

    cBuffer& GetRing() { return m_Ring; }
    const cCipherState& GetCipher() const { return m_Cipher; }

private:
    void StartSessionLocked();

    cCipherState m_Cipher;
    cBuffer m_Ring;                        // frames waiting for the socket
    std::atomic<uint32_t> m_dwPendingKey{0};
    std::atomic<bool> m_bEnabled{false};
    std::atomic<bool> m_bFailed{false};
    int m_iFullRingWaitMs = DefaultFullRingWaitMs;
};
