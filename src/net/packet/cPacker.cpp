/*
 * Turns a byte stream cut at arbitrary points into checked, queued packets. Received bytes enter a
 * ring, and the length field at its head decides when a whole frame can move into a pooled packet.
 * Frames that pass the check are queued for pop, whose caller must return them to the pool;
 * rejected and cleared ones are returned here.
 */
#include "net/packet/cPacker.h"

#include "net/NetLog.h"
#include "net/WireProtocol.h"
#include "net/cBuffer.h"
#include "net/cList.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

class cPacker::Implicit
{
public:
    Implicit() : m_Queue(SpareQueueNodes) { m_Ring.Create(RingUnit, RingCount); }

    int push(const void* data, int size);

    cBuffer m_Ring;
    cList<cPacket*, cLock> m_Queue;
};

int cPacker::Implicit::push(const void* data, int size)
{
    if (size <= 0)
        return 0;
    if (!m_Ring.push(data, size)) {
        NET_LOG_ERROR("cPacker::Implicit::push", "ERR nSize:%d, packet count : %d", size, m_Queue.GetCount());
        return ERR_RING_FULL;
    }

    int count = 0;
    for (;;) {
        uint16_t length = 0;
        if (!m_Ring.PeekShort(&length))
            return count; // not even the length field yet
        if (length < wire::MinFrameSize || length > wire::MaxBufSize) {
            // A length that no frame can have: the stream is broken here and cannot be resynchronised.
            LogTraceBegin(__FILE__, "cPacker::Implicit::push");
            LogTraceEnd("(nPacketSize:%d)", length);
            return ERR_LENGTH;
        }
        // Tested before the frame is known to be complete: once 513 frames are queued, the next
        // readable length field ends the call.
        if (count >= MaxFramesPerPush) {
            LogTraceBegin(__FILE__, "cPacker::Implicit::push");
            LogTraceEnd("(nPacketCount:%d)", count);
            return ERR_TOO_MANY;
        }
        if (!m_Ring.CheckPopPossible(length))
            return count; // the rest of the frame comes with a later push

        // The packet is obtained before the ring is popped, so when none is available the frame's
        // bytes stay in the ring.
        cPacket* pPacket = GetPacketFromPool();
        if (pPacket == nullptr) {
            NET_LOG_ERROR("cPacker::Implicit::push", "no packet for a frame of %d bytes", length);
            return ERR_RING_FULL;
        }
        // A 16-bit length is at most 65535, so the copy fits the packet's 65536-byte buffer.
        m_Ring.pop(pPacket->GetBuffer(), length);
        if (!pPacket->IsCheckWordValid()) {
            ReturnPacketToPool(pPacket);
            // The error replaces the count, but frames queued earlier in this call stay in the
            // queue.
            return ERR_CHECK_WORD;
        }
        // Keep-alives are neither queued nor counted, so pop never yields one and they do not use
        // up the frame limit.
        if (pPacket->GetType() == wire::TypeKeepAlive) {
            ReturnPacketToPool(pPacket);
            continue;
        }
        pPacket->BeginRead();
        m_Queue.push(pPacket);
        ++count;
    }
}

cPacker::cPacker() : m_pImpl(new Implicit) {}

cPacker::~cPacker()
{
    clear();
    delete m_pImpl;
}

int cPacker::push(const void* data, int size)
{
    return m_pImpl->push(data, size);
}

cPacket* cPacker::pop()
{
    return m_pImpl->m_Queue.pop();
}

void cPacker::clear()
{
    while (cPacket* pPacket = m_pImpl->m_Queue.pop())
        ReturnPacketToPool(pPacket);
    m_pImpl->m_Queue.clear();
}

int cPacker::GetQueuedCount()
{
    return m_pImpl->m_Queue.GetCount();
}

int cPacker::GetBufferedSize()
{
    return m_pImpl->m_Ring.GetUsedSize();
}
