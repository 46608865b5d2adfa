#pragma once
// A recording ID3D10Device: it logs the calls the code under test makes, with their arguments (the
// view arrays of the shader-resource calls copied as the data), and answers them itself. It binds
// nothing and holds no reference on what it is handed. Methods no test reaches yet answer as
// D3D10DeviceBase does. Counted like any COM object (one reference at creation).

#include "support/d3d10/D3D10DeviceBase.h"
#include "support/d3d9/D3D9CallLog.h"

#include <atomic>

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

    D3D9CallLog& Log() { return m_log; }

private:
    virtual ~RecordingD3D10Device() = default;
    void Record(const char* name, std::initializer_list<int64_t> args, const void* data = nullptr, size_t bytes = 0);

    std::atomic<ULONG> m_refs{1};
    D3D9CallLog m_log;
};

} // namespace test
