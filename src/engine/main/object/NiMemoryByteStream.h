#pragma once
// A byte stream over a block of memory: reads a NIF image held in memory, or collects one being saved.
//
// Made over a caller's block it only reads (the caller keeps the block; a read past the end returns
// what remains; writes return 0). Made empty it writes into an engine allocation that starts at 1024
// bytes and grows by the process-wide growth function; Detach hands that allocation to the caller,
// who frees it with NiMemFree.

#include "engine/system/NiByteStream.h"

#include <cstdint>

class NiMemoryByteStream : public NiByteStream {
public:
    // (capacity, bytes needed, bytes free) -> new capacity.
    using GrowthFunction = uint32_t (*)(uint32_t capacity, uint32_t needed, uint32_t free);

    static constexpr uint32_t INITIAL_CAPACITY = 1024;
    static constexpr uint32_t DEFAULT_GROWTH_STEP = 32u << 20;  // 32 MiB

    NiMemoryByteStream(const void* block, uint32_t size);  // reads the caller's block
    NiMemoryByteStream();                                  // writes a growing block of its own
    ~NiMemoryByteStream() override;                        // frees its block unless read-only or detached

    bool IsGood() const override { return true; }
    // Moves by `offset` when the new position is not negative and below the capacity; else nothing.
    void SeekRelative(int offset) override;
    void SetEndianSwap(bool swap) override;

    char* Detach();  // the block, now the caller's; the stream no longer frees it
    const char* GetBuffer() const { return m_pcBuffer; }
    uint32_t GetEnd() const { return m_uiEnd; }  // bytes written (or held, for a read-only stream)
    uint32_t GetCapacity() const { return m_uiCapacity; }
    uint32_t GetBufferPosition() const { return m_uiPos; }
    bool IsReadOnly() const { return m_bReadOnly; }

    // Default growth: c - f + n when n > c + f, else 2c; a jump of more than the step is cut to one
    // step unless the missing room (n - f) is itself a step or more.
    static uint32_t DefaultGrowth(uint32_t capacity, uint32_t needed, uint32_t free);
    static void SetGrowthFunction(GrowthFunction function);  // null restores the default
    static void SetGrowthStep(uint32_t step);
    static uint32_t GetGrowthStep();

    // Plain transfers. A read is cut to the bytes between the position and the end (0 when the
    // position stands past the end); a write returns 0 on a read-only stream or when the block
    // cannot grow enough.
    uint32_t Read(void* destination, uint32_t bytes);
    uint32_t Write(const void* source, uint32_t bytes);

private:
    static unsigned int PlainRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                  const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int PlainWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                   const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int SwapRead(NiByteStream* stream, void* buffer, unsigned int bytes,
                                 const unsigned int* elementSizes, unsigned int elementSizeCount);
    static unsigned int SwapWrite(NiByteStream* stream, const void* buffer, unsigned int bytes,
                                  const unsigned int* elementSizes, unsigned int elementSizeCount);
    bool Grow(uint32_t bytes);

    char* m_pcBuffer = nullptr;
    uint32_t m_uiPos = 0;
    uint32_t m_uiEnd = 0;
    uint32_t m_uiCapacity = 0;
    bool m_bReadOnly = false;
    bool m_bDetached = false;
};
