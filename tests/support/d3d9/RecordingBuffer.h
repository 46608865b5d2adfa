#pragma once
// The vertex and index buffers a RecordingDevice hands out. Each logs its Lock and Unlock into the
// device's log ("VertexBuffer::Lock"(id, offset, size, flags), "VertexBuffer::Unlock"(id) with the bytes
// of the locked range at unlock as data; "IndexBuffer::..." likewise) and forwards to the inner buffer
// of the real device, or keeps its bytes itself on a standalone device.
//
// A buffer holds a reference to its device, so the device outlives every buffer it made.

#include "support/d3d9/ComObject.h"
#include "support/d3d9/RecordingDevice.h"

#include <d3d9.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace test {

template <class Interface, class Desc>
class RecordingBuffer final : public ComObject<Interface, IDirect3DResource9> {
public:
    // Wraps `inner`, taking over the caller's reference; with null `inner`, keeps desc.Size bytes.
    RecordingBuffer(RecordingDevice* device, Interface* inner, const Desc& desc, const char* kind, uint32_t id);

    Interface* Inner() const { return m_inner; }
    uint32_t Id() const { return m_uiId; }
    const std::vector<uint8_t>& Storage() const { return m_storage; }  // standalone bytes

    // --- IDirect3DResource9 ---
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override;
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override;
    DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override;
    DWORD STDMETHODCALLTYPE GetPriority() override;
    void STDMETHODCALLTYPE PreLoad() override;
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override;
    // --- the buffer ---
    HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(Desc* desc) override;

private:
    ~RecordingBuffer() override;
    std::string Name(const char* method) const { return std::string(m_pcKind) + "::" + method; }

    RecordingDevice* m_device;  // counted
    Interface* m_inner;         // counted; null on a standalone device
    Desc m_desc;
    const char* m_pcKind;
    uint32_t m_uiId;
    std::vector<uint8_t> m_storage;
    DWORD m_uiPriority = 0;
    uint8_t* m_pLocked = nullptr;  // where the last Lock pointed
    UINT m_uiLockedSize = 0;
};

using RecordingVertexBuffer = RecordingBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using RecordingIndexBuffer = RecordingBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

extern template class RecordingBuffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
extern template class RecordingBuffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

} // namespace test
