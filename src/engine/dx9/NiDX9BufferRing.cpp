/*
 * Hands out consecutive byte ranges of one dynamic, write-only vertex buffer. Creation waits for
 * the first request, and the buffer then stays until a larger request or ReleaseBuffer drops it.
 */
#include "engine/dx9/NiDX9BufferRing.h"

#include "engine/dx9/NiDX9BufferSlice.h"

NiDX9BufferRing::NiDX9BufferRing(IDirect3DDevice9* device, DWORD fvf, bool softwareVP)
    : m_uiFVF(fvf), m_pkDevice(device),
      m_uiUsage(softwareVP ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING
                           : D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY)
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiDX9BufferRing::~NiDX9BufferRing()
{
    ReleaseBuffer();
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

bool NiDX9BufferRing::Allocate(uint32_t bytes, bool freshStart, NiDX9BufferSlice& slice)
{
    if (bytes == 0 || !m_pkDevice) {
        return false;
    }
    if (m_uiSize < bytes) {
        ReleaseBuffer();
        // A request of 2100 bytes exceeds the initial 2048 and gives (131 + 1) * 16 + 16 = 2128,
        // while 2112 bytes stay 2112.
        m_uiSize = (bytes % 16 == 0) ? bytes : (bytes / 16 + 1) * 16 + 16;
    }
    if (!m_pkVB) {
        if (FAILED(m_pkDevice->CreateVertexBuffer(m_uiSize, m_uiUsage, m_uiFVF, D3DPOOL_DEFAULT, &m_pkVB, nullptr))) {
            m_pkVB = nullptr;
            return false;
        }
        m_uiUsed = 0;
    }

    uint32_t offset = 0;
    // m_uiUsed never passes m_uiSize, so the subtraction cannot wrap.
    if (freshStart || m_uiSize - m_uiUsed < bytes) {
        m_uiUsed = bytes;
    } else {
        offset = m_uiUsed;
        m_uiUsed += bytes;
    }
    slice.m_pkVB = m_pkVB;
    slice.m_uiOffset = offset;
    slice.m_uiSize = bytes;
    // The first range of a new buffer also lies at 0 and so discards.
    slice.m_uiLockFlags = offset == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    return true;
}

void NiDX9BufferRing::ReleaseBuffer()
{
    if (m_pkVB) {
        m_pkVB->Release();
        m_pkVB = nullptr;
    }
    m_uiUsed = 0;
}
