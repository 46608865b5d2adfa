#pragma once
// The receiving half of the frame cipher: received bytes are queued in a ring (push, on the receiver
// thread); Process (the decryptor thread's work) takes out every complete frame, deciphers it, checks
// its CRC and hands the plain frame to the frame assembler.
//
// The first frame after Prepare or PassNextFramePlain passes unchanged: it is the server's new-session
// message, which carries the session key. Until a session starts, frames pass unchanged too.
//
// A broken stream is sticky and every later push and Process returns its code, so the connection ends
// instead of stalling:
//   ERR_CRC (-5)            a frame's CRC did not match; that frame is NOT delivered, nor any after it
//   cPacker::ERR_LENGTH     a length field no frame can have (below the smallest frame or above MaxBufSize)
//   cPacker::ERR_RING_FULL  the received bytes did not fit the ring (or the assembler's)
// A frame whose check word fails after a good CRC is dropped by the assembler and the stream goes on.

#include "net/cBuffer.h"
#include "net/client/cCipherState.h"

#include <atomic>
#include <cstdint>
#include <memory>

class cPacker;

class cDecryptor
{
public:
    enum eResult { ERR_CRC = -5 };
    static constexpr int RingUnit = 0xFFFD;  // the ring holds RingUnit x RingCount bytes
    static constexpr int RingCount = 5;

    cDecryptor();
    ~cDecryptor();

    cDecryptor(const cDecryptor&) = delete;
    cDecryptor& operator=(const cDecryptor&) = delete;

    // Makes the ring and the frame buffer and sets the assembler that receives the plain frames;
    // key index 0, not enabled, no error, next frame plain.
    bool Prepare(cPacker* pPacker);
    void BuildKeyTable(uint32_t seedHash); // from CipherSeedHash of the client's seed integer
    void SetSessionKey(uint32_t key);      // pending key of the new-session message; 0 means none
    void StartSession();                   // starts the pending session, if any, and enables

    // Receiver thread: queues received bytes. 0, or a negative code (the sticky error, or
    // cPacker::ERR_RING_FULL when they do not fit) that must end the connection.
    int push(const void* data, int size);
    // Decryptor thread: handles every complete frame in the ring. The number of frames handed to the
    // assembler, or the sticky error code.
    int Process();

    void PassNextFramePlain();             // the next frame is the new-session message of a new connection
    void DisableCipher();                  // back to plain, queued bytes dropped
    bool IsEnabled() const { return m_bEnabled.load(); }
    bool HasCrcError() const { return m_bCrcError.load(); }
    int GetStreamError() const { return m_iStreamError.load(); } // 0 or the sticky code

    cBuffer& GetRing() { return m_Ring; }
    const cCipherState& GetCipher() const { return m_Cipher; }

private:
    void StartSessionIfPending();
    int Fail(int code);                    // records the sticky error and returns it

    cCipherState m_Cipher;                 // touched by the decryptor thread only
    cBuffer m_Ring;                        // received bytes
    std::unique_ptr<uint8_t[]> m_pFrame;   // one frame being deciphered (MaxBufSize bytes)
    cPacker* m_pPacker = nullptr;
    std::atomic<uint32_t> m_dwPendingKey{0};
    std::atomic<bool> m_bEnabled{false};
    std::atomic<bool> m_bFirstFramePlain{true};
    std::atomic<bool> m_bCrcError{false};
    std::atomic<int> m_iStreamError{0};
};
