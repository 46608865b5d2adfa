// The recording device's programmable pipeline and drawing: vertex formats and declarations, shaders
// and their constants, stream sources and indices (wrapped buffers are unwrapped on the way in and
// handed back on the way out), draw calls and patches.
#include "support/d3d9/RecordingDevice.h"

#include "support/d3d9/RecordingBuffer.h"
#include "support/d3d9/D3D9DoubleMacros.h"
#include "support/d3d9/StandaloneObjects.h"

#include <algorithm>

namespace test {

namespace {

// Standalone constant storage: grows to hold the registers written.
template <class T>
void StoreConstants(std::vector<T>& file, UINT start, const T* data, UINT values)
{
    // StoreConstants counts scalars, not registers. Writing 2 float registers at register 10
    // arrives as start 40 and values 8, so the vector grows to 48 and elements 40 to 47 are
    // filled. Elements the growth adds below the start are value-initialized and read back as
    // zero. The sum is made in size_t, so on a 64-bit build it cannot wrap at 32 bits.
    if (file.size() < size_t(start) + values) {
        file.resize(size_t(start) + values);
    }
    std::copy(data, data + values, file.begin() + start);
}

template <class T>
void LoadConstants(const std::vector<T>& file, UINT start, T* data, UINT values)
{
    // Registers beyond what was stored read as zero instead of failing, and the storage is not
    // grown by a read. With 48 scalars stored, loading 8 from scalar 44 copies elements 44 to 47
    // and then writes four zeros.
    for (UINT i = 0; i < values; ++i) {
        data[i] = size_t(start) + i < file.size() ? file[start + i] : T{};
    }
}

// Binding does not count the object (as on a real device).
template <class T>
void Replace(T*& slot, T* object)
{
    // The previous pointer is dropped without a Release because none was counted when it was
    // bound. The slot holds a bare pointer that HandOut later calls AddRef through, so a bound
    // object has to stay alive until it is replaced.
    slot = object;
}

// Returns a bound object in the COM manner: the caller receives its own reference and must release
// it. An empty slot is a success that writes null, so callers have to test the pointer as well as
// the result.
template <class T>
HRESULT HandOut(T* object, T** out)
{
    if (!out) {
        return D3DERR_INVALIDCALL;
    }
    if (object) {
        object->AddRef();
    }
    *out = object;
    return D3D_OK;
}

// Gives the byte length of a declaration that carries no length of its own, by counting up to and
// including the end marker, whose Stream is 0xFF. Two real elements plus the marker make 3 * 8 =
// 24 bytes. A null pointer yields 0, and the cap of MAXD3DDECLLENGTH + 1 stops the walk when no
// marker turns up.
size_t DeclarationBytes(const D3DVERTEXELEMENT9* elements)
{
    size_t count = 0;
    while (elements && count < MAXD3DDECLLENGTH + 1) {
        ++count;
        if (elements[count - 1].Stream == 0xFF) {
            break;
        }
    }
    return count * sizeof(D3DVERTEXELEMENT9);
}

} // namespace

// Finds the real buffer behind a wrapper. The map is keyed by the inner object, so going from
// wrapper to inner means walking the entries. The downcast is made only after the address has
// matched a registered wrapper; a pointer that matches no entry is returned as it came.
IDirect3DVertexBuffer9* RecordingDevice::Unwrap(IDirect3DVertexBuffer9* buffer) const
{
    std::lock_guard<std::recursive_mutex> lock(m_wrapperMutex);
    for (const auto& [inner, wrapper] : m_wrappers) {
        if (wrapper == buffer) {
            return static_cast<RecordingVertexBuffer*>(buffer)->Inner();
        }
    }
    return buffer;
}

// Walks the same map as the vertex buffer overload, which holds wrappers of both kinds. The
// parameter type decides the downcast, so a match here is taken to be an index buffer wrapper.
IDirect3DIndexBuffer9* RecordingDevice::Unwrap(IDirect3DIndexBuffer9* buffer) const
{
    std::lock_guard<std::recursive_mutex> lock(m_wrapperMutex);
    for (const auto& [inner, wrapper] : m_wrappers) {
        if (wrapper == buffer) {
            return static_cast<RecordingIndexBuffer*>(buffer)->Inner();
        }
    }
    return buffer;
}

// Recording comes ahead of the null check and the forward, so a call rejected below is handed to
// the recorder too. With an inner device, argument checking is left to that device and its
// declaration goes to the caller unwrapped, which is why SetVertexDeclaration can pass it straight
// back.
HRESULT RecordingDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                 IDirect3DVertexDeclaration9** declaration)
{
    RECORD_CALL_DATA(elements, DeclarationBytes(elements), D3D9Arg(elements), D3D9Arg(declaration));
    SCRIPTED_RESULT_NULLING(declaration);
    if (m_inner) {
        return m_inner->CreateVertexDeclaration(elements, declaration);
    }
    if (!elements || !declaration) {
        return D3DERR_INVALIDCALL;
    }
    *declaration = new StandaloneDeclaration(this, elements);
    return D3D_OK;
}

HRESULT RecordingDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    RECORD_CALL(D3D9Arg(declaration));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetVertexDeclaration(declaration);
    }
    Replace(m_state.declaration, declaration);
    return D3D_OK;
}

HRESULT RecordingDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration)
{
    RECORD_CALL(D3D9Arg(declaration));
    SCRIPTED_RESULT_NULLING(declaration);
    return m_inner ? m_inner->GetVertexDeclaration(declaration) : HandOut(m_state.declaration, declaration);
}

// Standalone, the FVF and the declaration are independent values: setting one leaves the other as
// it was, and each getter reports what its own setter stored last.
HRESULT RecordingDevice::SetFVF(DWORD fvf)
{
    RECORD_CALL(fvf);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetFVF(fvf);
    }
    m_state.fvf = fvf;
    return D3D_OK;
}

HRESULT RecordingDevice::GetFVF(DWORD* fvf)
{
    RECORD_CALL(D3D9Arg(fvf));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetFVF(fvf);
    }
    if (!fvf) {
        return D3DERR_INVALIDCALL;
    }
    *fvf = m_state.fvf;
    return D3D_OK;
}

HRESULT RecordingDevice::CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader)
{
    // Shader code comes without a length, so the copy is made first to learn how many DWORDs to
    // record; a copy of 5 DWORDs gives 20 bytes. Beyond its size the copy is not used: the inner
    // device and the standalone shader both receive the caller's pointer.
    const std::vector<DWORD> copy = CopyShaderCode(code);
    RECORD_CALL_DATA(code, copy.size() * sizeof(DWORD), D3D9Arg(code), D3D9Arg(shader));
    SCRIPTED_RESULT_NULLING(shader);
    if (m_inner) {
        return m_inner->CreateVertexShader(code, shader);
    }
    if (!code || !shader) {
        return D3DERR_INVALIDCALL;
    }
    *shader = new StandaloneVertexShader(this, code);
    return D3D_OK;
}

HRESULT RecordingDevice::SetVertexShader(IDirect3DVertexShader9* shader)
{
    RECORD_CALL(D3D9Arg(shader));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetVertexShader(shader);
    }
    Replace(m_state.vertexShader, shader);
    return D3D_OK;
}

HRESULT RecordingDevice::GetVertexShader(IDirect3DVertexShader9** shader)
{
    RECORD_CALL(D3D9Arg(shader));
    SCRIPTED_RESULT_NULLING(shader);
    return m_inner ? m_inner->GetVertexShader(shader) : HandOut(m_state.vertexShader, shader);
}

HRESULT RecordingDevice::CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader)
{
    // The same order as for vertex shaders: the length has to be known before the call is
    // recorded, and the creation below works from the caller's pointer.
    const std::vector<DWORD> copy = CopyShaderCode(code);
    RECORD_CALL_DATA(code, copy.size() * sizeof(DWORD), D3D9Arg(code), D3D9Arg(shader));
    SCRIPTED_RESULT_NULLING(shader);
    if (m_inner) {
        return m_inner->CreatePixelShader(code, shader);
    }
    if (!code || !shader) {
        return D3DERR_INVALIDCALL;
    }
    *shader = new StandalonePixelShader(this, code);
    return D3D_OK;
}

HRESULT RecordingDevice::SetPixelShader(IDirect3DPixelShader9* shader)
{
    RECORD_CALL(D3D9Arg(shader));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetPixelShader(shader);
    }
    // A null shader is stored like any other value, and GetPixelShader then answers D3D_OK with a
    // null pointer.
    Replace(m_state.pixelShader, shader);
    return D3D_OK;
}

HRESULT RecordingDevice::GetPixelShader(IDirect3DPixelShader9** shader)
{
    RECORD_CALL(D3D9Arg(shader));
    SCRIPTED_RESULT_NULLING(shader);
    return m_inner ? m_inner->GetPixelShader(shader) : HandOut(m_state.pixelShader, shader);
}

// Generates a setter whose start and count are in registers, while recording and storage work in
// smaller units. Setting 2 float registers records 2 * 4 * 4 = 32 bytes and stores 8 scalars. Null
// data is rejected only when count is nonzero, so an empty write succeeds. With an inner device
// nothing is kept in m_state.
#define CONSTANT_SETTER(Method, Type, PerRegister, File)                                         \
    HRESULT RecordingDevice::Method(UINT start, const Type* data, UINT count)                    \
    {                                                                                            \
        RECORD_CALL_DATA(data, size_t(count) * (PerRegister) * sizeof(Type), start, count);      \
        SCRIPTED_RESULT();                                                                       \
        if (m_inner) {                                                                           \
            return m_inner->Method(start, data, count);                                          \
        }                                                                                        \
        if (!data && count) {                                                                    \
            return D3DERR_INVALIDCALL;                                                           \
        }                                                                                        \
        StoreConstants(m_state.File, start * (PerRegister), data, count * (PerRegister));        \
        return D3D_OK;                                                                           \
    }
// The getter mirrors the setter's scaling by PerRegister, so both address the same scalars. It
// records the destination pointer but no data, since the buffer is not filled yet at that point.
// Standalone, registers nobody set come back as zeros through LoadConstants.
#define CONSTANT_GETTER(Method, Type, PerRegister, File)                                         \
    HRESULT RecordingDevice::Method(UINT start, Type* data, UINT count)                          \
    {                                                                                            \
        RECORD_CALL(start, D3D9Arg(data), count);                                                \
        SCRIPTED_RESULT();                                                                       \
        if (m_inner) {                                                                           \
            return m_inner->Method(start, data, count);                                          \
        }                                                                                        \
        if (!data && count) {                                                                    \
            return D3DERR_INVALIDCALL;                                                           \
        }                                                                                        \
        LoadConstants(m_state.File, start * (PerRegister), data, count * (PerRegister));         \
        return D3D_OK;                                                                           \
    }

// A setter and its getter must name the same PerRegister and the same storage, or reads would land
// on other elements than the writes. Float and int registers have four components, a boolean
// register is one WINBOOL, and vertex and pixel stages have separate storage.
CONSTANT_SETTER(SetVertexShaderConstantF, float, 4, vertexF)
CONSTANT_GETTER(GetVertexShaderConstantF, float, 4, vertexF)
CONSTANT_SETTER(SetVertexShaderConstantI, int, 4, vertexI)
CONSTANT_GETTER(GetVertexShaderConstantI, int, 4, vertexI)
CONSTANT_SETTER(SetVertexShaderConstantB, WINBOOL, 1, vertexB)
CONSTANT_GETTER(GetVertexShaderConstantB, WINBOOL, 1, vertexB)
CONSTANT_SETTER(SetPixelShaderConstantF, float, 4, pixelF)
CONSTANT_GETTER(GetPixelShaderConstantF, float, 4, pixelF)
CONSTANT_SETTER(SetPixelShaderConstantI, int, 4, pixelI)
CONSTANT_GETTER(GetPixelShaderConstantI, int, 4, pixelI)
CONSTANT_SETTER(SetPixelShaderConstantB, WINBOOL, 1, pixelB)
CONSTANT_GETTER(GetPixelShaderConstantB, WINBOOL, 1, pixelB)

#undef CONSTANT_SETTER
#undef CONSTANT_GETTER

HRESULT RecordingDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    RECORD_CALL(stream, D3D9Arg(buffer), offset, stride);
    SCRIPTED_RESULT();
    // The inner device knows only its own buffers, so it is given the unwrapped one, while the
    // recorder saw the pointer the caller passed.
    if (m_inner) {
        return m_inner->SetStreamSource(stream, Unwrap(buffer), offset, stride);
    }
    // Standalone, the slot keeps the wrapper itself, so GetStreamSource needs no translation. The
    // divider in the same slot is left alone; it belongs to SetStreamSourceFreq and survives a
    // change of buffer.
    Stream& slot = m_state.streams[stream];
    Replace(slot.buffer, buffer);
    slot.offset = offset;
    slot.stride = stride;
    return D3D_OK;
}

HRESULT RecordingDevice::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride)
{
    RECORD_CALL(stream, D3D9Arg(buffer), D3D9Arg(offset), D3D9Arg(stride));
    SCRIPTED_RESULT_NULLING(buffer);
    // Checked before the forward as well, because the code after the inner call reads through the
    // buffer pointer.
    if (!buffer || !offset || !stride) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->GetStreamSource(stream, buffer, offset, stride);
        if (SUCCEEDED(result) && *buffer) {
            // The inner device returned a reference on its own buffer, but the caller must get the
            // wrapper it bound. The wrapper gains a reference, the inner one is released while the
            // out pointer still names it, and then the pointer is replaced, leaving the caller one
            // reference to release. A buffer with no wrapper is handed out unchanged.
            if (auto* wrapper = static_cast<IDirect3DVertexBuffer9*>(FindWrapper(*buffer))) {
                wrapper->AddRef();
                (*buffer)->Release();
                *buffer = wrapper;
            }
        }
        return result;
    }
    // Offset and stride are written even when no buffer is bound; HandOut then reports D3D_OK with
    // a null buffer.
    const Stream& slot = m_state.streams[stream];
    *offset = slot.offset;
    *stride = slot.stride;
    return HandOut(slot.buffer, buffer);
}

HRESULT RecordingDevice::SetStreamSourceFreq(UINT stream, UINT divider)
{
    RECORD_CALL(stream, divider);
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetStreamSourceFreq(stream, divider);
    }
    m_state.streams[stream].divider = divider;
    return D3D_OK;
}

HRESULT RecordingDevice::GetStreamSourceFreq(UINT stream, UINT* divider)
{
    RECORD_CALL(stream, D3D9Arg(divider));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetStreamSourceFreq(stream, divider);
    }
    if (!divider) {
        return D3DERR_INVALIDCALL;
    }
    *divider = m_state.streams[stream].divider;
    return D3D_OK;
}

HRESULT RecordingDevice::SetIndices(IDirect3DIndexBuffer9* indices)
{
    RECORD_CALL(D3D9Arg(indices));
    SCRIPTED_RESULT();
    // Unwrapped for the inner device as in SetStreamSource; standalone, the wrapper pointer is
    // stored as given.
    if (m_inner) {
        return m_inner->SetIndices(Unwrap(indices));
    }
    Replace(m_state.indices, indices);
    return D3D_OK;
}

HRESULT RecordingDevice::GetIndices(IDirect3DIndexBuffer9** indices)
{
    RECORD_CALL(D3D9Arg(indices));
    SCRIPTED_RESULT_NULLING(indices);
    if (!indices) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->GetIndices(indices);
        // Trades the inner reference for one on the wrapper, as GetStreamSource does. A failed
        // call or a null result skips the trade, since there is then no reference to exchange.
        if (SUCCEEDED(result) && *indices) {
            if (auto* wrapper = static_cast<IDirect3DIndexBuffer9*>(FindWrapper(*indices))) {
                wrapper->AddRef();
                (*indices)->Release();
                *indices = wrapper;
            }
        }
        return result;
    }
    return HandOut(m_state.indices, indices);
}

// Standalone, a draw renders nothing and succeeds whatever is bound: neither the arguments nor
// m_state are looked at. The recorded arguments are what a test has to go by.
HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count)
{
    RECORD_CALL(type, start, count);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DrawPrimitive(type, start, count) : D3D_OK;
}

HRESULT RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertices,
                                              UINT startIndex, UINT count)
{
    RECORD_CALL(type, baseVertex, minIndex, vertices, startIndex, count);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DrawIndexedPrimitive(type, baseVertex, minIndex, vertices, startIndex, count) : D3D_OK;
}

// The vertex data is recorded as a pointer, not as contents. Standalone, the stored stream 0 is
// not touched, so GetStreamSource still reports the earlier binding after this call.
HRESULT RecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride)
{
    RECORD_CALL(type, count, D3D9Arg(data), stride);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DrawPrimitiveUP(type, count, data, stride) : D3D_OK;
}

HRESULT RecordingDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices, UINT count,
                                                const void* indices, D3DFORMAT indexFormat, const void* data,
                                                UINT stride)
{
    RECORD_CALL(type, minIndex, vertices, count, D3D9Arg(indices), indexFormat, D3D9Arg(data), stride);
    SCRIPTED_RESULT();
    return m_inner
               ? m_inner->DrawIndexedPrimitiveUP(type, minIndex, vertices, count, indices, indexFormat, data, stride)
               : D3D_OK;
}

// The destination is an argument that may be a wrapper, so it is unwrapped here. The source
// streams need no such step, having been unwrapped when they were bound, and declarations are
// passed on as they are.
HRESULT RecordingDevice::ProcessVertices(UINT sourceStart, UINT destIndex, UINT count, IDirect3DVertexBuffer9* dest,
                                         IDirect3DVertexDeclaration9* declaration, DWORD flags)
{
    RECORD_CALL(sourceStart, destIndex, count, D3D9Arg(dest), D3D9Arg(declaration), flags);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->ProcessVertices(sourceStart, destIndex, count, Unwrap(dest), declaration, flags)
                   : D3D_OK;
}

HRESULT RecordingDevice::DrawRectPatch(UINT handle, const float* segments, const D3DRECTPATCH_INFO* info)
{
    RECORD_CALL(handle, D3D9Arg(segments), D3D9Arg(info));
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DrawRectPatch(handle, segments, info) : D3D_OK;
}

HRESULT RecordingDevice::DrawTriPatch(UINT handle, const float* segments, const D3DTRIPATCH_INFO* info)
{
    RECORD_CALL(handle, D3D9Arg(segments), D3D9Arg(info));
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DrawTriPatch(handle, segments, info) : D3D_OK;
}

// No table of patch handles is kept standalone, so deleting a handle that was never drawn succeeds
// as well.
HRESULT RecordingDevice::DeletePatch(UINT handle)
{
    RECORD_CALL(handle);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->DeletePatch(handle) : D3D_OK;
}

} // namespace test
