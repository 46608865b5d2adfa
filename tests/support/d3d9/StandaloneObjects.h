#pragma once
// The shaders and vertex declarations a standalone RecordingDevice makes: they keep the byte code or
// the elements they were made from and name their device. Each holds a reference to the device.

#include "support/d3d9/ComObject.h"

#include <d3d9.h>

#include <atomic>
#include <cstring>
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
