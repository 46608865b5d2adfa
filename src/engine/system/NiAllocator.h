#pragma once
// The replaceable engine allocator. Every engine allocation reaches the allocator installed by
// EngineStartup through the entry points of NiMemObject.h, tagged with the kind of request.

#include <cstddef>
#include <cstdint>

// What a request is; passed with every call so that an allocator can tell how a block was obtained.
enum class NiMemKind : uint32_t {
    None = 0,
    ObjectNew = 1,       // NiMemObject::operator new
    ArrayNew = 2,        // NiMemObject::operator new[]
    ObjectDelete = 3,    // NiMemObject::operator delete, with the object's size
    ArrayDelete = 4,     // NiMemObject::operator delete[]
    Alloc = 5,           // NiMemAlloc
    Realloc = 6,
    AlignedAlloc = 7,    // NiMemAlignedAlloc: never carries a size prefix
    AlignedRealloc = 8,
    Free = 9,            // NiMemFree
    AlignedFree = 10,    // NiMemAlignedFree
    External = 11,       // a block recorded with RecordExternalBlock; never guard-checked
};

// "Size unknown": a free whose size the allocator must find out itself.
constexpr size_t NI_MEM_SIZE_UNKNOWN = static_cast<size_t>(-1);

// The alignment every plain entry point asks for, and the width of the size prefix. Four bytes on
// the 32-bit build; pointer width on the 64-bit build, so that objects holding pointers are never
// handed out misaligned.
constexpr size_t NI_MEM_DEFAULT_ALIGNMENT = sizeof(void*);
constexpr size_t NI_MEM_PREFIX_SIZE = sizeof(void*);

class NiAllocator {
public:
    virtual ~NiAllocator() = default;

    // Size and alignment may be raised by the allocator: on return `size` holds the bytes it took.
    // `sizeKnownOnFree` set means the matching free passes the size, so no prefix is needed.
    virtual void* Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree,
                           const char* file, int line, const char* function) = 0;
    // `size` is NI_MEM_SIZE_UNKNOWN when the caller does not know it.
    virtual void Deallocate(void* memory, NiMemKind kind, size_t size) = 0;
    // `currentSize` is NI_MEM_SIZE_UNKNOWN when the caller does not know it.
    virtual void* Reallocate(void* memory, size_t& size, size_t& alignment, NiMemKind kind,
                             bool sizeKnownOnFree, size_t currentSize,
                             const char* file, int line, const char* function) = 0;
    // Tells the allocator about a block obtained elsewhere.
    virtual bool RecordExternalBlock(void* memory, size_t size, NiMemKind kind,
                                     const char* file, int line, const char* function) = 0;
    virtual bool ForgetExternalBlock(void* memory, NiMemKind kind) = 0;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual bool IsValidBlock(const void* memory) = 0;
};
