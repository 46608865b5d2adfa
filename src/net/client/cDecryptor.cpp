/*
 * Turns a received byte stream back into plain frames for a cPacker. Bytes collect in m_Ring;
 * Process reads the leading 16-bit length, moves one whole frame into m_pFrame, deciphers it there
 * and passes it on. The session key comes in separately through an atomic that Process empties
 * around each frame. Prepare has to run first, and the first recorded stream error stops both push
 * and Process until Prepare clears it.
 */
#include "net/client/cDecryptor.h"

#include "net/NetLog.h"
#include "net/WireProtocol.h"
#include "net/packet/cPacker.h"

cDecryptor::cDecryptor() = default;

cDecryptor::~cDecryptor() = default;

// Can be called again for a new connection: the state is reset and the frame buffer is kept.
bool cDecryptor::Prepare(cPacker* pPacker)
{
    cLockGuard guard(&m_Ring);
    m_pPacker = pPacker;
    m_bEnabled = false;
    m_bFirstFramePlain = true;
    m_bCrcError = false;
    m_iStreamError = 0;
    m_dwPendingKey = 0;
    if (m_pFrame == nullptr)
        m_pFrame = std::make_unique<uint8_t[]>(wire::MaxBufSize);
    return m_Ring.Create(RingUnit, RingCount);
}

void cDecryptor::BuildKeyTable(uint32_t seedHash)
{
    m_Cipher.BuildKeyTable(seedHash);
}

void cDecryptor::SetSessionKey(uint32_t key)
{
    m_dwPendingKey = key;
}

void cDecryptor::StartSession()
{
    StartSessionIfPending();
}

void cDecryptor::StartSessionIfPending()
{
    // The exchange takes and clears the key in one step, so one key starts one session and never
    // restarts the keystream later.
    const uint32_t key = m_dwPendingKey.exchange(0);
    if (key == 0)
        return;
    m_Cipher.StartSession(key);
    m_bEnabled = true;
}

void cDecryptor::PassNextFramePlain()
{
    m_bFirstFramePlain = true;
}

void cDecryptor::DisableCipher()
{
    cLockGuard guard(&m_Ring);
    m_bEnabled = false;
    m_Ring.Reset();
}

// Stores the code only if none is recorded yet and returns the recorded one. If push has already
// noted a full ring, a later CRC failure still returns ERR_RING_FULL.
int cDecryptor::Fail(int code)
{
    int expected = 0;
    m_iStreamError.compare_exchange_strong(expected, code);
    return m_iStreamError.load();
}

int cDecryptor::push(const void* data, int size)
{
    if (size <= 0)
        return 0;
    if (m_bCrcError)
        return ERR_CRC;
    if (const int error = m_iStreamError.load(); error != 0)
        return error;
    if (!m_Ring.push(data, size)) {
        NET_LOG_ERROR("cDecryptor::push", "ERR nSize:%d", size);
        return Fail(cPacker::ERR_RING_FULL);
    }
    return 0;
}

int cDecryptor::Process()
{
    if (m_pPacker == nullptr || m_pFrame == nullptr)
        return 0;
    uint8_t* const frame = m_pFrame.get();
    int delivered = 0;
    for (;;) {
        if (const int error = m_iStreamError.load(); error != 0)
            return error;
        StartSessionIfPending();

        int size = 0;
        {
            // The lock covers only the peek and the pop; deciphering runs outside it, so the
            // receiver can keep queuing bytes.
            cLockGuard guard(&m_Ring);
            uint16_t length = 0;
            if (!m_Ring.PeekShort(&length))
                return delivered;
            // The upper bound also keeps the pop inside m_pFrame, which holds MaxBufSize bytes.
            if (length < wire::MinFrameSize || length > wire::MaxBufSize) {
                NET_LOG_ERROR("cDecryptor::Process", "bad frame length:%d", length);
                return Fail(cPacker::ERR_LENGTH);
            }
            if (!m_Ring.pop(frame, length))
                return delivered; // the rest of the frame has not arrived yet
            size = length;
        }
        // Asked again because a key may have been set since the first check, and it must be in
        // force before this frame is judged plain or enciphered.
        StartSessionIfPending();
        const bool plain = m_bFirstFramePlain || !m_bEnabled;
        if (!plain && size < wire::MinCipherFrameSize) {
            NET_LOG_ERROR("cDecryptor::Process", "bad frame length:%d", size);
            return Fail(cPacker::ERR_LENGTH);
        }

        int result = 0;
        if (plain) {
            m_bFirstFramePlain = false;
            result = m_pPacker->push(frame, size);
        } else {
            if (!m_Cipher.DecipherFrame(frame, size)) {
                // A frame that fails its CRC is corrupt or out of keystream step: deliver nothing more.
                m_bCrcError = true;
                NET_LOG_ERROR("cDecryptor::Process", "CRC error, frame size:%d", size);
                return Fail(ERR_CRC);
            }
            // The trailing CRC belongs to the cipher, so a 22-byte enciphered frame reaches the
            // packer as 20 bytes.
            result = m_pPacker->push(frame, size - wire::CipherCrcSize);
        }
        // A bad check word costs only that frame, which still counts in the returned total; other
        // negative results end the stream.
        if (result < 0 && result != cPacker::ERR_CHECK_WORD)
            return Fail(result);
        ++delivered;
    }
}
