#pragma once
// The frame assembler: cuts a received byte stream into frames. push() appends bytes (from any number
// of recv calls, cut anywhere) to a ring, takes out every complete frame into a pooled cPacket, checks
// it and queues it; the dispatching thread takes frames with pop() and returns each to the packet pool.
//
// One thread pushes (the receiver, or the decryptor with the cipher on); another may pop.
// A negative result of push is a broken stream; the connection must end. The codes are sticky where the
// bad bytes stay in the ring (-2): every later push returns the same code.

class cPacket;

class cPacker
{
public:
    enum eResult {
        ERR_CHECK_WORD = -1,   // a frame's check word does not match its length (the frame is dropped)
        ERR_LENGTH = -2,       // a length field outside MinFrameSize..MaxBufSize
        ERR_RING_FULL = -3,    // the ring has no room for the received bytes (none of them are kept)
        ERR_TOO_MANY = -4,     // more than MaxFramesPerPush complete frames in one call (the rest wait)
    };
    static constexpr int MaxFramesPerPush = 513;
    static constexpr int RingUnit = 0xFFFD;  // the ring holds RingUnit x RingCount bytes
    static constexpr int RingCount = 3;
    static constexpr int SpareQueueNodes = 16;

    cPacker();
    ~cPacker();                 // returns queued frames to the pool

    cPacker(const cPacker&) = delete;
    cPacker& operator=(const cPacker&) = delete;

    int push(const void* data, int size); // number of frames queued (0 or more), or an eResult
    cPacket* pop();                       // the oldest assembled frame, or null
    void clear();                         // returns every queued frame to the pool; a partial frame stays
    int GetQueuedCount();                 // frames waiting for pop
    int GetBufferedSize();                // bytes of an incomplete frame waiting in the ring

private:
    class Implicit;
    Implicit* m_pImpl;
};
