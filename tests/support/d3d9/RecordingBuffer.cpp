/*
 * Implements vertex and index buffers that log Lock and Unlock through their device, backed either
 * by a real buffer or by m_storage when there is none. Lock remembers the range it handed out, and
 * Unlock uses it to log the bytes the caller left there. Both take scripted results from the
 * device's script.
 */
#include "support/d3d9/RecordingBuffer.h"

namespace test {

template <class Interface, class Desc>
RecordingBuffer<Interface, Desc>::RecordingBuffer(RecordingDevice* device, Interface* inner, const Desc& desc,
                                                  const char* kind, uint32_t id)
    : m_device(device), m_inner(inner), m_desc(desc), m_pcKind(kind), m_uiId(id)
{
    // Keeps the device alive as long as the buffer. `inner` gets no AddRef although the destructor
    // releases it, so the constructor takes over a reference from its caller.
    m_device->AddRef();
    if (!m_inner) {
        m_storage.resize(desc.Size);
    } else {
        m_device->AddWrapper(m_inner, this);
    }
}

template <class Interface, class Desc>
RecordingBuffer<Interface, Desc>::~RecordingBuffer()
{
    // The order matters: the device forgets the wrapper while the inner pointer is still valid,
    // and the device's own reference goes last because it is used until then.
    if (m_inner) {
        m_device->ForgetWrapper(m_inner);
        m_inner->Release();
    }
    m_device->Release();
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::GetDevice(IDirect3DDevice9** device)
{
    if (!device) {
        return D3DERR_INVALIDCALL;
    }
    // Hands out the recording device, counted for the caller, so calls made through it are logged
    // too.
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags)
{
    return m_inner ? m_inner->SetPrivateData(guid, data, size, flags) : D3DERR_NOTAVAILABLE;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::GetPrivateData(REFGUID guid, void* data, DWORD* size)
{
    return m_inner ? m_inner->GetPrivateData(guid, data, size) : D3DERR_NOTFOUND;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::FreePrivateData(REFGUID guid)
{
    return m_inner ? m_inner->FreePrivateData(guid) : D3DERR_NOTFOUND;
}

template <class Interface, class Desc>
DWORD RecordingBuffer<Interface, Desc>::SetPriority(DWORD priority)
{
    if (m_inner) {
        return m_inner->SetPriority(priority);
    }
    // Returns the old priority, as Direct3D does for SetPriority.
    const DWORD previous = m_uiPriority;
    m_uiPriority = priority;
    return previous;
}

template <class Interface, class Desc>
DWORD RecordingBuffer<Interface, Desc>::GetPriority()
{
    return m_inner ? m_inner->GetPriority() : m_uiPriority;
}

template <class Interface, class Desc>
void RecordingBuffer<Interface, Desc>::PreLoad()
{
    if (m_inner) {
        m_inner->PreLoad();
    }
}

template <class Interface, class Desc>
D3DRESOURCETYPE RecordingBuffer<Interface, Desc>::GetType()
{
    return m_desc.Type;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    const std::string name = Name("Lock");
    m_device->Record(name.c_str(), {m_uiId, offset, size, flags});
    if (auto scripted = m_device->Script().Take(name.c_str())) {
        if (data) {
            *data = nullptr;
        }
        return *scripted;
    }
    // The offset is checked first because the subtraction below is unsigned and would wrap for an
    // offset past the end.
    if (!data || offset > m_desc.Size) {
        return D3DERR_INVALIDCALL;
    }
    // Size 0 means up to the end: offset 40 in a 100-byte buffer locks 60 bytes.
    const UINT length = size == 0 ? m_desc.Size - offset : size;
    // Added in 64 bits, since offset 16 plus size 0xFFFFFFF8 would wrap to 8 in 32 bits and pass.
    if (uint64_t(offset) + length > m_desc.Size) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->Lock(offset, size, data, flags);
        // Kept for Unlock to copy from; a failed lock clears it, so no stale range is logged.
        m_pLocked = SUCCEEDED(result) ? static_cast<uint8_t*>(*data) : nullptr;
        m_uiLockedSize = SUCCEEDED(result) ? length : 0;
        return result;
    }
    // Points straight into the storage, so writes persist and a later lock sees them.
    m_pLocked = m_storage.data() + offset;
    m_uiLockedSize = length;
    *data = m_pLocked;
    return D3D_OK;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::Unlock()
{
    const std::string name = Name("Unlock");
    // Recorded before the inner Unlock, after which the pointer may no longer be read. Without a
    // locked range the call is logged with no data.
    m_device->Record(name.c_str(), {m_uiId}, m_pLocked, m_pLocked ? m_uiLockedSize : 0);
    m_pLocked = nullptr;
    m_uiLockedSize = 0;
    if (auto scripted = m_device->Script().Take(name.c_str())) {
        return *scripted;
    }
    return m_inner ? m_inner->Unlock() : D3D_OK;
}

template <class Interface, class Desc>
HRESULT RecordingBuffer<Interface, Desc>::GetDesc(Desc* desc)
{
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        return m_inner->GetDesc(desc);
    }
    *desc = m_desc;
    return D3D_OK;
}

// The member definitions live in this source, so both kinds must be instantiated here for other
// sources to link.
template class RecordingBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class RecordingBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

} // namespace test
