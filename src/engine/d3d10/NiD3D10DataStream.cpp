/*
 * Wraps a Direct3D 10 buffer as a stream that is filled by locking and unlocking it. Dynamic and
 * staging buffers are mapped directly; default ones are written through a temporary staging stream
 * that Unlock copies over. An immutable stream asked for without data begins as a staging buffer,
 * which Unlock replaces with the real one once the data are written. Creation needs a current
 * renderer.
 */
#include "engine/d3d10/NiD3D10DataStream.h"

#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ResourceManager.h"

namespace {

NiD3D10ResourceManager* CurrentResourceManager()
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    return renderer ? renderer->GetResourceManager() : nullptr;
}

} // namespace

// --- conversions ---

D3D10_USAGE NiD3D10DataStream::GetUsageForAccess(uint32_t access)
{
    // The order of the tests matters: dynamic wins over the other bits, then ACCESS_GPU_READ alone
    // means immutable, while together with further bits it means default. Access without GPU read
    // becomes staging.
    if (access & ACCESS_DYNAMIC) {
        return D3D10_USAGE_DYNAMIC;
    }
    if (access == ACCESS_GPU_READ) {
        return D3D10_USAGE_IMMUTABLE;
    }
    return (access & ACCESS_GPU_READ) ? D3D10_USAGE_DEFAULT : D3D10_USAGE_STAGING;
}

uint32_t NiD3D10DataStream::GetCPUFlagsForUsage(D3D10_USAGE usage)
{
    switch (usage) {
    case D3D10_USAGE_STAGING:
        return D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    case D3D10_USAGE_DYNAMIC:
        return D3D10_CPU_ACCESS_WRITE;
    default:
        return 0;
    }
}

// Describes the buffer as made, not the access the caller asked for; Lock checks its requests
// against this result. The CPU flags matter for staging alone.
uint32_t NiD3D10DataStream::GetAccessFlags(D3D10_USAGE usage, uint32_t cpuFlags)
{
    switch (usage) {
    case D3D10_USAGE_DYNAMIC:
        return ACCESS_VOLATILE | ACCESS_CPU_WRITE;
    case D3D10_USAGE_IMMUTABLE:
        return ACCESS_STATIC;
    case D3D10_USAGE_DEFAULT:
        return ACCESS_CPU_WRITE | ACCESS_GPU_READ | ACCESS_GPU_WRITE;
    default:
        return ((cpuFlags & D3D10_CPU_ACCESS_READ) ? uint32_t(ACCESS_CPU_READ) : 0u) |
               ((cpuFlags & D3D10_CPU_ACCESS_WRITE) ? uint32_t(ACCESS_CPU_WRITE) : 0u);
    }
}

uint32_t NiD3D10DataStream::GetBindFlags(uint32_t type)
{
    uint32_t bind = 0;
    bind |= (type & TYPE_INDEX) ? uint32_t(D3D10_BIND_INDEX_BUFFER) : 0u;
    bind |= (type & TYPE_VERTEX) ? uint32_t(D3D10_BIND_VERTEX_BUFFER) : 0u;
    bind |= (type & TYPE_CONSTANT) ? uint32_t(D3D10_BIND_CONSTANT_BUFFER) : 0u;
    return bind;
}

uint32_t NiD3D10DataStream::GetTypeFlagsForBind(uint32_t bindFlags)
{
    uint32_t type = 0;
    type |= (bindFlags & D3D10_BIND_INDEX_BUFFER) ? uint32_t(TYPE_INDEX) : 0u;
    type |= (bindFlags & D3D10_BIND_VERTEX_BUFFER) ? uint32_t(TYPE_VERTEX) : 0u;
    type |= (bindFlags & D3D10_BIND_CONSTANT_BUFFER) ? uint32_t(TYPE_CONSTANT) : 0u;
    return type;
}

// --- creation ---

bool NiD3D10DataStream::Create(uint32_t size, uint32_t access, uint32_t type, NiD3D10DataStreamPtr& out)
{
    const D3D10_USAGE usage = GetUsageForAccess(access);
    // Direct3D 10 refuses bind flags on a staging resource.
    const uint32_t bind = usage == D3D10_USAGE_STAGING ? 0 : GetBindFlags(type);
    return Create(size, usage, bind, GetCPUFlagsForUsage(usage), 0, nullptr, out);
}

// With a zero size or no renderer, out is null. If the buffer itself cannot be made, out holds a
// stream without one, so callers must go by the returned bool.
bool NiD3D10DataStream::Create(uint32_t size, D3D10_USAGE usage, uint32_t bindFlags, uint32_t cpuFlags,
                               uint32_t miscFlags, const D3D10_SUBRESOURCE_DATA* initialData,
                               NiD3D10DataStreamPtr& out)
{
    out = nullptr;
    if (size == 0) {
        return false;
    }
    if (!CurrentResourceManager()) {
        NiD3D10Error::ReportWarning("NiD3D10DataStream::Create failed because no Direct3D 10 renderer is current.");
        return false;
    }
    out = new NiD3D10DataStream;
    out->AllocateBuffer(size, usage, bindFlags, cpuFlags, miscFlags, initialData);
    return out->m_pkBuffer != nullptr;
}

NiD3D10DataStream::~NiD3D10DataStream()
{
    if (m_bLocked) {
        // Clearing the pending type makes Unlock just unmap; otherwise it would build an immutable
        // buffer only to have it released straight away.
        if (m_eUsage == D3D10_USAGE_STAGING) {
            m_uiPendingTypeFlags = 0;
        }
        Unlock();
    }
    ReleaseBuffer();
}

void NiD3D10DataStream::ReleaseBuffer()
{
    if (m_pkBuffer) {
        m_pkBuffer->Release();
        m_pkBuffer = nullptr;
    }
}

// Overwrites m_pkBuffer without releasing it, so the caller must first release or save the old
// pointer, as Resize and PromoteStaging do.
void NiD3D10DataStream::AllocateBuffer(uint32_t size, D3D10_USAGE usage, uint32_t bindFlags, uint32_t cpuFlags,
                                       uint32_t miscFlags, const D3D10_SUBRESOURCE_DATA* initialData)
{
    NiD3D10ResourceManager* manager = CurrentResourceManager();
    uint32_t pending = 0;
    if (usage == D3D10_USAGE_IMMUTABLE && !initialData) {
        // Immutable data must exist at creation: collect them in a staging buffer first.
        pending = GetTypeFlagsForBind(bindFlags);
        usage = D3D10_USAGE_STAGING;
        bindFlags = 0;
        cpuFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    }
    m_pkBuffer = manager ? manager->CreateBuffer(size, bindFlags, usage, cpuFlags, miscFlags, initialData) : nullptr;
    if (!m_pkBuffer) {
        NiD3D10Error::ReportWarning("NiD3D10DataStream::AllocateBuffer failed because buffer could not be created.");
        m_uiSize = 0;
        m_uiAccessFlags = 0;
        m_uiTypeFlags = 0;
        m_uiMiscFlags = 0;
        m_eUsage = D3D10_USAGE_DEFAULT;
        return;
    }
    m_uiSize = size;
    m_uiPendingTypeFlags = pending;
    m_uiTypeFlags = GetTypeFlagsForBind(bindFlags);
    m_uiAccessFlags = GetAccessFlags(usage, cpuFlags);
    m_eUsage = usage;
    m_uiMiscFlags = miscFlags;
}

// The old contents are not carried over, and if the new buffer cannot be made the stream is left
// without one. The bind flags are worked out first because the access flags are cleared before the
// allocation.
bool NiD3D10DataStream::Resize(uint32_t size)
{
    const D3D10_USAGE derived = GetUsageForAccess(m_uiAccessFlags);
    const uint32_t bind = derived == D3D10_USAGE_STAGING ? 0 : GetBindFlags(m_uiTypeFlags);
    ReleaseBuffer();
    m_uiSize = 0;
    m_uiAccessFlags = 0;
    AllocateBuffer(size, m_eUsage, bind, GetCPUFlagsForUsage(derived), m_uiMiscFlags, nullptr);
    return m_pkBuffer != nullptr;
}

uint32_t NiD3D10DataStream::GetTypeFlags() const
{
    return m_eUsage == D3D10_USAGE_STAGING ? m_uiPendingTypeFlags : m_uiTypeFlags;
}

// --- lock and unlock ---

void* NiD3D10DataStream::Lock(uint32_t flags)
{
    if (!m_pkBuffer || (flags & 0xFF) == 0 || m_bLocked) {
        return nullptr;
    }
    if (((flags & LOCK_WRITE) && !(m_uiAccessFlags & ACCESS_CPU_WRITE)) ||
        ((flags & LOCK_READ) && !(m_uiAccessFlags & ACCESS_CPU_READ))) {
        return nullptr;
    }
    m_bLocked = true;
    void* data = nullptr;
    switch (m_eUsage) {
    case D3D10_USAGE_DYNAMIC:
        // Discarding hands back memory with undefined contents, so the caller must write
        // everything the draw needs, not just the changed part.
        if (FAILED(m_pkBuffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &data))) {
            data = nullptr;
        }
        return data;
    case D3D10_USAGE_STAGING: {
        const bool read = flags & LOCK_READ;
        const bool write = flags & LOCK_WRITE;
        const D3D10_MAP map = (read && write) ? D3D10_MAP_READ_WRITE : read ? D3D10_MAP_READ : D3D10_MAP_WRITE;
        if (FAILED(m_pkBuffer->Map(map, 0, &data))) {
            data = nullptr;
        }
        return data;
    }
    default:
        // Direct3D 10 cannot map a default buffer. The temporary stream has the same size, starts
        // without the current contents and is copied back whole, so the caller must fill all of
        // it. If its buffer could not be made, its own Lock returns null.
        Create(m_uiSize, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, 0, nullptr,
               m_spPendingStream);
        return m_spPendingStream ? m_spPendingStream->Lock(flags) : nullptr;
    }
}

void NiD3D10DataStream::Unlock()
{
    if (!m_bLocked) {
        return;
    }
    switch (m_eUsage) {
    case D3D10_USAGE_STAGING:
        // Unmapped first, because PromoteStaging maps the same buffer again for reading.
        m_pkBuffer->Unmap();
        if (m_uiPendingTypeFlags) {
            PromoteStaging();
        }
        break;
    case D3D10_USAGE_DYNAMIC:
        m_pkBuffer->Unmap();
        break;
    default:
        CopyPendingIntoBuffer();
        break;
    }
    m_bLocked = false;
}

void NiD3D10DataStream::PromoteStaging()
{
    ID3D10Buffer* staging = m_pkBuffer;
    void* data = nullptr;
    if (FAILED(staging->Map(D3D10_MAP_READ, 0, &data)) || !data) {
        return;  // still a staging stand-in: the next unlock tries again
    }
    D3D10_SUBRESOURCE_DATA initial = {data, m_uiSize, m_uiSize};
    m_pkBuffer = nullptr;
    AllocateBuffer(m_uiSize, D3D10_USAGE_IMMUTABLE, GetBindFlags(m_uiPendingTypeFlags), 0, m_uiMiscFlags, &initial);
    if (m_pkBuffer) {
        m_uiPendingTypeFlags = 0;
    }
    // The creation above reads from the mapped memory, so the staging buffer must stay mapped and
    // referenced until this point.
    staging->Unmap();
    staging->Release();
}

void NiD3D10DataStream::CopyPendingIntoBuffer()
{
    if (!m_spPendingStream) {
        return;
    }
    // CopyResource needs an unmapped source. The temporary stream has no pending type, so its
    // Unlock unmaps and does nothing more.
    m_spPendingStream->Unlock();
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    ID3D10Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (device && m_spPendingStream->GetBuffer()) {
        device->CopyResource(m_pkBuffer, m_spPendingStream->GetBuffer());
    }
    m_spPendingStream = nullptr;
}
