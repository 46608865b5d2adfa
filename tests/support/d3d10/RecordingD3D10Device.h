#pragma once
// A recording ID3D10Device: it logs the calls the code under test makes, with their arguments (the
// view arrays of the shader-resource calls copied as the data), and answers them itself. It binds
// nothing and holds no reference on what it is handed. Methods no test reaches yet answer as
// D3D10DeviceBase does. Counted like any COM object (one reference at creation).
//
// Buffers and input layouts are fakes (FakeD3D10Resources.h) the device lists in creation order:
// CreateBuffer logs (size, usage, bind, CPU, misc flags) with the initial bytes as data,
// CopyResource (destination, source) copies the fake bytes, CreateInputLayout logs (element count,
// code address, code size). Script() overrides their results: a scripted call makes nothing.
//
// ForwardShadersTo(real) hands the shader creations (after logging them) to a real device, which
// then makes the shaders: the proofs that the platform's device accepts compiled code.

#include "support/d3d10/D3D10DeviceBase.h"
#include "support/d3d10/FakeD3D10Resources.h"
#include "support/d3d9/D3D9CallLog.h"

#include <atomic>
#include <vector>

namespace test {

class RecordingD3D10Device : public D3D10DeviceBase {
public:
    RecordingD3D10Device() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    ULONG GetRefCount() const { return m_refs.load(); }

    void STDMETHODCALLTYPE VSSetShaderResources(UINT first, UINT count,
                                                ID3D10ShaderResourceView* const* views) override;
    void STDMETHODCALLTYPE GSSetShaderResources(UINT first, UINT count,
                                                ID3D10ShaderResourceView* const* views) override;
    void STDMETHODCALLTYPE PSSetShaderResources(UINT first, UINT count,
                                                ID3D10ShaderResourceView* const* views) override;
    void STDMETHODCALLTYPE VSSetShader(ID3D10VertexShader* shader) override;
    void STDMETHODCALLTYPE GSSetShader(ID3D10GeometryShader* shader) override;
    void STDMETHODCALLTYPE PSSetShader(ID3D10PixelShader* shader) override;

    // The draw's calls: constant buffers (first slot, count; the buffers as the data), the input
    // assembler (the layout; the topology; first slot, count with the buffers, strides and offsets as
    // the data; the index buffer, format, offset) and the indexed draw (count, start, base).
    void STDMETHODCALLTYPE VSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers) override;
    void STDMETHODCALLTYPE GSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers) override;
    void STDMETHODCALLTYPE PSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers) override;
    void STDMETHODCALLTYPE IASetInputLayout(ID3D10InputLayout* layout) override;
    void STDMETHODCALLTYPE IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) override;
    void STDMETHODCALLTYPE IASetVertexBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers,
                                              const UINT* strides, const UINT* offsets) override;
    void STDMETHODCALLTYPE IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void STDMETHODCALLTYPE DrawIndexed(UINT count, UINT start, INT base) override;

    HRESULT STDMETHODCALLTYPE CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                           ID3D10Buffer** buffer) override;
    void STDMETHODCALLTYPE CopyResource(ID3D10Resource* destination, ID3D10Resource* source) override;
    HRESULT STDMETHODCALLTYPE CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count,
                                                const void* code, SIZE_T size, ID3D10InputLayout** layout) override;
    // The shader creations log (code address, code size; with stream output also entry count and
    // stride) and make counted shaders the device does not keep.
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const void* code, SIZE_T size, ID3D10VertexShader** shader) override;
    HRESULT STDMETHODCALLTYPE CreateGeometryShader(const void* code, SIZE_T size,
                                                   ID3D10GeometryShader** shader) override;
    HRESULT STDMETHODCALLTYPE CreateGeometryShaderWithStreamOutput(const void* code, SIZE_T size,
                                                                   const D3D10_SO_DECLARATION_ENTRY* entries,
                                                                   UINT count, UINT stride,
                                                                   ID3D10GeometryShader** shader) override;
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const void* code, SIZE_T size, ID3D10PixelShader** shader) override;

    // The device that makes the shaders from now on (one reference held; null: the counted fakes).
    void ForwardShadersTo(ID3D10Device* real);

    D3D9CallLog& Log() { return m_log; }
    D3D9Script& Script() { return m_script; }
    // What the device made, in order (the device holds no reference: read them while alive).
    const std::vector<FakeD3D10Buffer*>& Buffers() const { return m_kBuffers; }
    const std::vector<CountedInputLayout*>& Layouts() const { return m_kLayouts; }

private:
    virtual ~RecordingD3D10Device();
    void Record(const char* name, std::initializer_list<int64_t> args, const void* data = nullptr, size_t bytes = 0);

    std::atomic<ULONG> m_refs{1};
    D3D9CallLog m_log;
    D3D9Script m_script;
    std::vector<FakeD3D10Buffer*> m_kBuffers;
    std::vector<CountedInputLayout*> m_kLayouts;
    ID3D10Device* m_pkShaderDevice = nullptr;
};

} // namespace test
