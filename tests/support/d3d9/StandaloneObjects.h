#pragma once
// The shaders, vertex declarations and surfaces a standalone RecordingDevice makes: they keep the byte
// code, the elements or the pixels they were made from and name their device. Each holds a reference
// to the device, except the device's own back buffer and depth/stencil surface, which the device owns.

#include "support/d3d9/ComObject.h"

#include <d3d9.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace test {

template <class Interface>
class StandaloneChild : public ComObject<Interface> {
public:
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override
    {
        if (!device) {
            return D3DERR_INVALIDCALL;
        }
        m_device->AddRef();
        *device = m_device;
        return D3D_OK;
    }

protected:
    explicit StandaloneChild(IDirect3DDevice9* device) : m_device(device) { m_device->AddRef(); }
    ~StandaloneChild() override { m_device->Release(); }

    // Copies `bytes` out the way GetFunction and GetDeclaration do: the size alone for a null target.
    static HRESULT CopyOut(const void* bytes, UINT size, void* target, UINT* targetSize);

private:
    IDirect3DDevice9* m_device;
};

// Byte code up to and including the end token (0x0000FFFF).
std::vector<DWORD> CopyShaderCode(const DWORD* code);

template <class Interface>
class StandaloneShader final : public StandaloneChild<Interface> {
public:
    StandaloneShader(IDirect3DDevice9* device, const DWORD* code)
        : StandaloneChild<Interface>(device), m_code(CopyShaderCode(code))
    {
    }
    HRESULT STDMETHODCALLTYPE GetFunction(void* data, UINT* size) override
    {
        return this->CopyOut(m_code.data(), static_cast<UINT>(m_code.size() * sizeof(DWORD)), data, size);
    }

private:
    std::vector<DWORD> m_code;
};

using StandaloneVertexShader = StandaloneShader<IDirect3DVertexShader9>;
using StandalonePixelShader = StandaloneShader<IDirect3DPixelShader9>;

class StandaloneDeclaration final : public StandaloneChild<IDirect3DVertexDeclaration9> {
public:
    StandaloneDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements);  // up to D3DDECL_END
    HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

private:
    std::vector<D3DVERTEXELEMENT9> m_elements;  // with the end element
};

// A surface in memory: its description, pixels (rows of width x bytes per pixel, zeroed) and a lock.
// Formats of unknown size take 4 bytes per pixel.
class StandaloneSurface final : public ComObject<IDirect3DSurface9, IDirect3DResource9> {
public:
    // `ownedByDevice`: the device's own surface, which does not hold the device (the device releases it).
    StandaloneSurface(IDirect3DDevice9* device, const D3DSURFACE_DESC& desc, bool ownedByDevice);
    // Called with the surface as it goes (the device forgets its bindings).
    void SetOnDestroy(std::function<void(IDirect3DSurface9*)> onDestroy) { m_onDestroy = std::move(onDestroy); }

    std::vector<uint8_t>& Pixels() { return m_pixels; }
    UINT Pitch() const { return m_pitch; }

    // --- IDirect3DResource9 ---
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override;
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override;
    DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override;
    DWORD STDMETHODCALLTYPE GetPriority() override;
    void STDMETHODCALLTYPE PreLoad() override {}
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_SURFACE; }
    // --- IDirect3DSurface9 ---
    HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE UnlockRect() override;
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;

private:
    ~StandaloneSurface() override;

    IDirect3DDevice9* m_device;
    bool m_holdsDevice;
    D3DSURFACE_DESC m_desc;
    UINT m_bytesPerPixel;
    UINT m_pitch;
    std::vector<uint8_t> m_pixels;
    DWORD m_priority = 0;
    bool m_locked = false;
    std::function<void(IDirect3DSurface9*)> m_onDestroy;
};

template <class Interface>
HRESULT StandaloneChild<Interface>::CopyOut(const void* bytes, UINT size, void* target, UINT* targetSize)
{
    if (!targetSize) {
        return D3DERR_INVALIDCALL;
    }
    if (!target) {
        *targetSize = size;
        return D3D_OK;
    }
    if (*targetSize < size) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(target, bytes, size);
    *targetSize = size;
    return D3D_OK;
}

} // namespace test
