#include "support/d3d10/RecordingD3D10Device.h"

namespace test {

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) {
        return E_POINTER;
    }
    if (riid == __uuidof(ID3D10Device) || riid == __uuidof(IUnknown)) {
        AddRef();
        *object = static_cast<ID3D10Device*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE RecordingD3D10Device::AddRef()
{
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE RecordingD3D10Device::Release()
{
    const ULONG left = --m_refs;
    if (left == 0) {
        delete this;
    }
    return left;
}

void RecordingD3D10Device::Record(const char* name, std::initializer_list<int64_t> args, const void* data, size_t bytes)
{
    m_log.Add(name, args, data, bytes);
}

void STDMETHODCALLTYPE RecordingD3D10Device::VSSetShaderResources(UINT first, UINT count,
                                                                  ID3D10ShaderResourceView* const* views)
{
    Record(__func__, {first, count}, views, views ? count * sizeof *views : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::GSSetShaderResources(UINT first, UINT count,
                                                                  ID3D10ShaderResourceView* const* views)
{
    Record(__func__, {first, count}, views, views ? count * sizeof *views : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::PSSetShaderResources(UINT first, UINT count,
                                                                  ID3D10ShaderResourceView* const* views)
{
    Record(__func__, {first, count}, views, views ? count * sizeof *views : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::VSSetShader(ID3D10VertexShader* shader)
{
    Record(__func__, {D3D9Arg(shader)});
}

void STDMETHODCALLTYPE RecordingD3D10Device::GSSetShader(ID3D10GeometryShader* shader)
{
    Record(__func__, {D3D9Arg(shader)});
}

void STDMETHODCALLTYPE RecordingD3D10Device::PSSetShader(ID3D10PixelShader* shader)
{
    Record(__func__, {D3D9Arg(shader)});
}

} // namespace test
