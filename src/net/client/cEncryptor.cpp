/*
 * Queues outgoing frames, enciphered once a session has started, and hands them back whole for
 * writing to the socket. The ring's lock ties together starting the session, testing for room,
 * enciphering and queuing, so the order in the ring equals the order of the keystream. PopFrame
 * takes the same lock on the draining side. Once m_bFailed is set, push refuses frames until
 * Prepare is called again.
 */
#include "net/client/cEncryptor.h"

#include "net/NetLog.h"
#include "net/WireProtocol.h"
#include "net/packet/cPacket.h"

#include <windows.h>

cEncryptor::cEncryptor() = default;

cEncryptor::~cEncryptor() = default;

bool cEncryptor::Prepare()
{
    cLockGuard guard(&m_Ring);
    m_bEnabled = false;
    m_bFailed = false;
    m_dwPendingKey = 0;
    return m_Ring.Create(RingUnit, RingCount);
}

void cEncryptor::BuildKeyTable(uint32_t seedHash)
{
    cLockGuard guard(&m_Ring);
    m_Cipher.BuildKeyTable(seedHash);
}

void cEncryptor::SetSessionKey(uint32_t key)
{
    m_dwPendingKey = key;
}

void cEncryptor::StartSession()
{
    cLockGuard guard(&m_Ring);
    StartSessionLocked();
}

// The caller must hold the ring's lock, since starting a session changes the cipher that push uses
// under it.
void cEncryptor::StartSessionLocked()
{
    const uint32_t key = m_dwPendingKey.exchange(0);
    if (key == 0)
        return;
    m_Cipher.StartSession(key);
    m_bEnabled = true;
}

bool cEncryptor::push(cPacket* pPacket)
{
    if (pPacket == nullptr)
        return false;
    uint8_t* frame = pPacket->GetBuffer();
    const int length = pPacket->GetLength();
    if (length < wire::MinFrameSize || length > wire::MaxBufSize) {
        NET_LOG_ERROR("cEncryptor::push", "bad frame length:%d", length);
        return false;
    }

    // A zero or negative wait puts the deadline at now, which still allows one attempt before
    // failing.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(m_iFullRingWaitMs > 0 ? m_iFullRingWaitMs : 0);
    for (;;) {
        {
            cLockGuard guard(&m_Ring);
            // Tested on every turn, because another sending thread may have failed while this one
            // slept.
            if (m_bFailed)
                return false;
            StartSessionLocked();
            const bool encipher = m_bEnabled;
            if (encipher && length > wire::MaxPlainFrameSize) {
                NET_LOG_ERROR("cEncryptor::push", "frame too long to encipher:%d", length);
                m_bFailed = true;
                return false;
            }
            // The room needed includes the CRC: a 20-byte frame takes 22 bytes enciphered and 20
            // plain.
            const int queued = length + (encipher ? wire::CipherCrcSize : 0);
            // Room is checked before any keystream is used, so a frame that does not fit leaves the
            // cipher exactly where it was.
            if (m_Ring.CheckPushPossible(queued)) {
                // This rewrites the caller's packet, including its length field, so it must be
                // built again before another send.
                if (encipher)
                    Encrypt(frame);
                return m_Ring.push(frame, queued);
            }
        }
        if (GetTickCount64() >= deadline) {
            NET_LOG_ERROR("cEncryptor::push", "Enc Buff Full1");
            m_bFailed = true;
            return false;
        }
        // Reached with the lock released by the scope above; otherwise PopFrame could not make
        // room.
        Sleep(1);
    }
}

bool cEncryptor::Encrypt(uint8_t* frame)
{
    return m_Cipher.EncipherFrame(frame);
}

int cEncryptor::PopFrame(uint8_t* buffer, int capacity)
{
    cLockGuard guard(&m_Ring);
    uint16_t length = 0;
    // A frame larger than the buffer stays in the ring untouched, so a call with enough capacity
    // can still take it.
    if (!m_Ring.PeekShort(&length) || length > capacity || !m_Ring.CheckPopPossible(length))
        return 0;
    m_Ring.pop(buffer, length);
    return length;
}

void cEncryptor::DisableCipher()
{
    cLockGuard guard(&m_Ring);
    m_bEnabled = false;
    // Queued frames may already be enciphered, so they are dropped together with the switch to
    // plain.
    m_Ring.Reset();
}
