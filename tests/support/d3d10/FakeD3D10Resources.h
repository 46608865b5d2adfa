#pragma once
// Direct3D 10 buffers and input layouts made by the recording device. A buffer keeps its description
// and its bytes (the initial data when given, else zeros); Map hands out those bytes and counts the
// maps by kind, Unmap counts too. A layout carries nothing. A blob holds bytes. Both start with one reference (the
// creator's) and delete themselves at zero; the device keeps a list of what it made for the tests.

#include "support/d3d10/CountedD3D10Objects.h"

#include <d3d10.h>

#include <string>
#include <vector>

namespace test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

class FakeD3D10Buffer : public FakeD3D10Child<ID3D10Buffer, ID3D10Resource> {
public:
    FakeD3D10Buffer(const D3D10_BUFFER_DESC& desc, const D3D10_SUBRESOURCE_DATA* initialData);

    void STDMETHODCALLTYPE GetType(D3D10_RESOURCE_DIMENSION* dimension) override
    {
        *dimension = D3D10_RESOURCE_DIMENSION_BUFFER;
    }
    void STDMETHODCALLTYPE SetEvictionPriority(UINT priority) override {}
    UINT STDMETHODCALLTYPE GetEvictionPriority() override { return 0; }
    HRESULT STDMETHODCALLTYPE Map(D3D10_MAP type, UINT flags, void** data) override;
    void STDMETHODCALLTYPE Unmap() override { ++m_uiUnmaps; }
    void STDMETHODCALLTYPE GetDesc(D3D10_BUFFER_DESC* desc) override { *desc = m_kDesc; }

    const D3D10_BUFFER_DESC& Desc() const { return m_kDesc; }
    std::vector<uint8_t>& Bytes() { return m_kBytes; }
    const std::vector<D3D10_MAP>& Maps() const { return m_kMaps; }
    unsigned Unmaps() const { return m_uiUnmaps; }
    bool m_bFailMap = false;  // Map answers E_FAIL and no address

private:
    D3D10_BUFFER_DESC m_kDesc;
    std::vector<uint8_t> m_kBytes;
    std::vector<D3D10_MAP> m_kMaps;
    unsigned m_uiUnmaps = 0;
};

class CountedInputLayout : public FakeD3D10Child<ID3D10InputLayout> {};

// A code buffer holding its bytes (zeros of the given size, or a copy of a text without its end).
class FakeD3D10Blob : public ComObject<ID3D10Blob> {
public:
    explicit FakeD3D10Blob(size_t size) : m_kBytes(size) {}
    explicit FakeD3D10Blob(const std::string& text) : m_kBytes(text.begin(), text.end()) {}
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return m_kBytes.data(); }
    SIZE_T STDMETHODCALLTYPE GetBufferSize() override { return m_kBytes.size(); }
    std::string Text() const { return std::string(m_kBytes.begin(), m_kBytes.end()); }

private:
    std::vector<char> m_kBytes;
};

#pragma GCC diagnostic pop

} // namespace test
