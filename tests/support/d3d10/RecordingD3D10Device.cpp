/*
 * Stands in for a Direct3D 10 device by logging calls and making fake objects. Each recorded
 * method first writes its name and arguments to the log; creation methods then ask the script for
 * a result and make an object only when none is scripted. Shaders can instead come from a real
 * device set with ForwardShadersTo, which this device holds a reference to until it is replaced or
 * the recorder dies.
 */
#include "support/d3d10/RecordingD3D10Device.h"

#include <algorithm>
#include <vector>

namespace test {

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) {
        return E_POINTER;
    }
    if (riid == __uuidof(ID3D10Device) || riid == __uuidof(IUnknown)) {
        // The caller receives its own reference and has to release it, as COM requires.
        AddRef();
        *object = static_cast<ID3D10Device*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

RecordingD3D10Device::~RecordingD3D10Device()
{
    // Passing null drops the reference held on the real device, if there is one.
    ForwardShadersTo(nullptr);
}

// The new device gains its reference before the old one loses its own. If both are the same device
// with a single reference left, the count goes 1, 2, 1 and never reaches zero. Null returns to
// counted fakes.
void RecordingD3D10Device::ForwardShadersTo(ID3D10Device* real)
{
    if (real) {
        real->AddRef();
    }
    if (m_pkShaderDevice) {
        m_pkShaderDevice->Release();
    }
    m_pkShaderDevice = real;
}

ULONG STDMETHODCALLTYPE RecordingD3D10Device::AddRef()
{
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE RecordingD3D10Device::Release()
{
    // The count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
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
    // __func__ is the bare method name, so the log entry reads VSSetShaderResources. The data are
    // the view addresses themselves: two views give 16 bytes in a 64-bit build. A null array logs
    // zero bytes, but the call is still recorded.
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
    // Only the address is logged and no reference is taken, so the test must keep the shader alive
    // if it wants to compare against it later.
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

void STDMETHODCALLTYPE RecordingD3D10Device::VSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers)
{
    // The buffers' addresses are logged, not their contents; a test reads those from the fake
    // buffer.
    Record(__func__, {first, count}, buffers, buffers ? count * sizeof *buffers : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::GSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers)
{
    Record(__func__, {first, count}, buffers, buffers ? count * sizeof *buffers : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::PSSetConstantBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers)
{
    Record(__func__, {first, count}, buffers, buffers ? count * sizeof *buffers : 0);
}

void STDMETHODCALLTYPE RecordingD3D10Device::IASetInputLayout(ID3D10InputLayout* layout)
{
    Record(__func__, {D3D9Arg(layout)});
}

void STDMETHODCALLTYPE RecordingD3D10Device::IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology)
{
    Record(__func__, {topology});
}

void STDMETHODCALLTYPE RecordingD3D10Device::IASetVertexBuffers(UINT first, UINT count, ID3D10Buffer* const* buffers,
                                                                const UINT* strides, const UINT* offsets)
{
    // The data: the buffers' addresses, then the strides, then the offsets, each as 64-bit values.
    std::vector<int64_t> data;
    // Two buffers give six values, 48 bytes: both addresses, both strides, both offsets. If one of
    // the three arrays is null, all loops are skipped and the call is logged with its slot range
    // and no data.
    for (UINT i = 0; buffers && strides && offsets && i < count; ++i) {
        data.push_back(D3D9Arg(buffers[i]));
    }
    for (UINT i = 0; buffers && strides && offsets && i < count; ++i) {
        data.push_back(strides[i]);
    }
    for (UINT i = 0; buffers && strides && offsets && i < count; ++i) {
        data.push_back(offsets[i]);
    }
    Record(__func__, {first, count}, data.data(), data.size() * sizeof(int64_t));
}

void STDMETHODCALLTYPE RecordingD3D10Device::IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset)
{
    Record(__func__, {D3D9Arg(buffer), format, offset});
}

void STDMETHODCALLTYPE RecordingD3D10Device::DrawIndexed(UINT count, UINT start, INT base)
{
    // The arguments widen to 64 bits, so a negative base vertex keeps its sign in the log.
    Record(__func__, {count, start, base});
}

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreateBuffer(const D3D10_BUFFER_DESC* desc,
                                                             const D3D10_SUBRESOURCE_DATA* initialData,
                                                             ID3D10Buffer** buffer)
{
    const bool withData = initialData && initialData->pSysMem;
    // Logged before the outcome is known, so a creation that is scripted to fail appears as well.
    // The description must not be null; the initial bytes are logged only when pSysMem is set.
    Record(__func__, {desc->ByteWidth, desc->Usage, desc->BindFlags, desc->CPUAccessFlags, desc->MiscFlags},
           withData ? initialData->pSysMem : nullptr, withData ? desc->ByteWidth : 0);
    *buffer = nullptr;
    // A scripted result makes no buffer, even if it is a success code, so the caller then sees a
    // null pointer.
    if (const auto scripted = m_script.Take(__func__)) {
        return *scripted;
    }
    auto* made = new FakeD3D10Buffer(*desc, initialData);
    // The buffer's one initial reference goes to the caller; listing it here calls no AddRef on
    // it.
    m_kBuffers.push_back(made);
    *buffer = made;
    return S_OK;
}

void STDMETHODCALLTYPE RecordingD3D10Device::CopyResource(ID3D10Resource* destination, ID3D10Resource* source)
{
    Record(__func__, {D3D9Arg(destination), D3D9Arg(source)});
    // The casts are unchecked: both resources have to be fake buffers made by this device, not
    // textures or objects of a real device. Null stays null through them and skips the copy.
    auto* to = static_cast<FakeD3D10Buffer*>(static_cast<ID3D10Buffer*>(destination));
    auto* from = static_cast<FakeD3D10Buffer*>(static_cast<ID3D10Buffer*>(source));
    if (to && from) {
        // Sizes may differ: copying 64 bytes into a buffer of 16 moves the first 16, and copying
        // 16 into 64 leaves the last 48 unchanged.
        const size_t bytes = std::min(to->Bytes().size(), from->Bytes().size());
        std::copy(from->Bytes().begin(), from->Bytes().begin() + bytes, to->Bytes().begin());
    }
}

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count,
                                                                  const void* code, SIZE_T size,
                                                                  ID3D10InputLayout** layout)
{
    // The elements are logged as raw structures, so a semantic name appears as its address, not as
    // text. The code is logged by address and size only.
    Record(__func__, {count, D3D9Arg(code), static_cast<int64_t>(size)}, elements,
           elements ? count * sizeof *elements : 0);
    *layout = nullptr;
    if (const auto scripted = m_script.Take(__func__)) {
        return *scripted;
    }
    // The layout keeps neither elements nor code; a test checks those in the log.
    auto* made = new CountedInputLayout;
    m_kLayouts.push_back(made);
    *layout = made;
    return S_OK;
}

namespace {

// A scripted result makes nothing; otherwise the real device makes the shader when there is one
// (`make` asks it), else a counted fake.
template <class Counted, class Shader, class Make>
HRESULT MakeShader(D3D9Script& script, const char* name, ID3D10Device* real, Shader** shader, Make make)
{
    *shader = nullptr;
    // The script comes before the real device, so a test can force a failure even while shaders
    // are forwarded.
    if (const auto scripted = script.Take(name)) {
        return *scripted;
    }
    if (real) {
        // The real device's result is returned unchanged, and the callback writes the shader
        // pointer itself.
        return make(real);
    }
    *shader = new Counted;
    return S_OK;
}

} // namespace

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreateVertexShader(const void* code, SIZE_T size,
                                                                   ID3D10VertexShader** shader)
{
    Record(__func__, {D3D9Arg(code), static_cast<int64_t>(size)});
    // __func__ stands outside the lambda on purpose: inside it would name the lambda's call
    // operator, and the script is asked by method name. The lambda captures by reference, which
    // holds because it runs before this method returns.
    return MakeShader<CountedVertexShader>(m_script, __func__, m_pkShaderDevice, shader, [&](ID3D10Device* real) {
        return real->CreateVertexShader(code, size, shader);
    });
}

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreateGeometryShader(const void* code, SIZE_T size,
                                                                     ID3D10GeometryShader** shader)
{
    Record(__func__, {D3D9Arg(code), static_cast<int64_t>(size)});
    return MakeShader<CountedGeometryShader>(m_script, __func__, m_pkShaderDevice, shader, [&](ID3D10Device* real) {
        return real->CreateGeometryShader(code, size, shader);
    });
}

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreateGeometryShaderWithStreamOutput(
    const void* code, SIZE_T size, const D3D10_SO_DECLARATION_ENTRY* entries, UINT count, UINT stride,
    ID3D10GeometryShader** shader)
{
    // The count and stride of the stream-output declaration are logged, but not its entries.
    // Results for this method are scripted under its own name, apart from those of
    // CreateGeometryShader.
    Record(__func__, {D3D9Arg(code), static_cast<int64_t>(size), count, stride});
    return MakeShader<CountedGeometryShader>(m_script, __func__, m_pkShaderDevice, shader, [&](ID3D10Device* real) {
        return real->CreateGeometryShaderWithStreamOutput(code, size, entries, count, stride, shader);
    });
}

HRESULT STDMETHODCALLTYPE RecordingD3D10Device::CreatePixelShader(const void* code, SIZE_T size,
                                                                  ID3D10PixelShader** shader)
{
    Record(__func__, {D3D9Arg(code), static_cast<int64_t>(size)});
    // A forwarded shader belongs to the real device and is no CountedPixelShader, so it must not
    // be cast to one.
    return MakeShader<CountedPixelShader>(m_script, __func__, m_pkShaderDevice, shader, [&](ID3D10Device* real) {
        return real->CreatePixelShader(code, size, shader);
    });
}

} // namespace test
