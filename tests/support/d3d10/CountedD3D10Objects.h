#pragma once
// Fake Direct3D 10 device children whose only job is to be counted: shader-resource views and
// vertex, geometry and pixel shaders that start with one reference (the test's) and delete
// themselves at zero. They belong to no device and carry no data.

#include "support/d3d9/ComObject.h"

#include <d3d10.h>

namespace test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// The device-child methods every fake answers the same way: no device, no private data.
template <class Interface, class... Bases>
class FakeD3D10Child : public ComObject<Interface, Bases..., ID3D10DeviceChild> {
public:
    void STDMETHODCALLTYPE GetDevice(ID3D10Device** device) override { *device = nullptr; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, UINT* size, void* data) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, UINT size, const void* data) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID guid, const IUnknown* data) override { return E_NOTIMPL; }
};

class CountedShaderResourceView : public FakeD3D10Child<ID3D10ShaderResourceView, ID3D10View> {
public:
    void STDMETHODCALLTYPE GetResource(ID3D10Resource** resource) override { *resource = nullptr; }
    void STDMETHODCALLTYPE GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = {}; }
};

class CountedVertexShader : public FakeD3D10Child<ID3D10VertexShader> {};
class CountedGeometryShader : public FakeD3D10Child<ID3D10GeometryShader> {};
class CountedPixelShader : public FakeD3D10Child<ID3D10PixelShader> {};

#pragma GCC diagnostic pop

} // namespace test
