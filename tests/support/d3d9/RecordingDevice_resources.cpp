// The recording device's resources and targets: textures, buffers (wrapped), surfaces, swap chains,
// state blocks and queries, render targets, scenes and clears. Standalone, buffers and surfaces are
// made; the other creators answer D3DERR_NOTAVAILABLE with a null object.
#include "support/d3d9/RecordingDevice.h"

#include "support/d3d9/RecordingBuffer.h"
#include "support/d3d9/D3D9DoubleMacros.h"
#include "support/d3d9/StandaloneObjects.h"

#include <cstring>
#include <iterator>

namespace test {

namespace {

// The surface's own description, for surfaces the standalone proxy made.
D3DSURFACE_DESC SurfaceDesc(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                            D3DMULTISAMPLE_TYPE multisample, DWORD quality)
{
    // The initializer follows the field order of D3DSURFACE_DESC, which puts format first and
    // width and height last, unlike the parameters. Reordering either list without the other would
    // silently mix up integer fields.
    return D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, usage, pool, multisample, quality, width, height};
}

// Hands out a stored surface with a reference the caller must release. An empty slot gives a null
// pointer and D3DERR_NOTFOUND, so a caller can tell "nothing bound" from the result alone.
template <class T>
HRESULT Handed(T* object, T** out)
{
    if (!out) {
        return D3DERR_INVALIDCALL;
    }
    *out = object;
    if (!object) {
        return D3DERR_NOTFOUND;
    }
    object->AddRef();
    return D3D_OK;
}

// The shared answer for objects the standalone device does not make. The out pointer is cleared so
// a caller that ignores the result holds null and not a stale value; a null out pointer is
// accepted and gives the same error.
template <class T>
HRESULT NotAvailable(T** out)
{
    if (out) {
        *out = nullptr;
    }
    return D3DERR_NOTAVAILABLE;
}

} // namespace

HRESULT RecordingDevice::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters,
                                                   IDirect3DSwapChain9** swapChain)
{
    // The parameters are recorded before the forward because Direct3D may write back into this
    // structure. At this point it still holds what the caller asked for.
    RECORD_CALL_DATA(parameters, sizeof(D3DPRESENT_PARAMETERS), D3D9Arg(parameters), D3D9Arg(swapChain));
    SCRIPTED_RESULT_NULLING(swapChain);
    return m_inner ? m_inner->CreateAdditionalSwapChain(parameters, swapChain) : NotAvailable(swapChain);
}

HRESULT RecordingDevice::GetSwapChain(UINT index, IDirect3DSwapChain9** swapChain)
{
    RECORD_CALL(index, D3D9Arg(swapChain));
    SCRIPTED_RESULT_NULLING(swapChain);
    return m_inner ? m_inner->GetSwapChain(index, swapChain) : NotAvailable(swapChain);
}

HRESULT RecordingDevice::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                       IDirect3DSurface9** surface)
{
    RECORD_CALL(swapChain, index, type, D3D9Arg(surface));
    SCRIPTED_RESULT_NULLING(surface);
    if (m_inner) {
        return m_inner->GetBackBuffer(swapChain, index, type, surface);
    }
    // Standalone there is one back buffer: chain 0 with index 0 reaches m_backBuffer, while chain
    // 0 with index 1 is answered by NotAvailable. The type is not looked at.
    return swapChain == 0 && index == 0 ? Handed(m_backBuffer, surface) : NotAvailable(surface);
}

HRESULT RecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared)
{
    RECORD_CALL(width, height, levels, usage, format, pool, D3D9Arg(texture), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(texture);
    // Textures are not wrapped, so with an inner device the caller holds that device's own object,
    // and calls made on the texture itself do not pass through this class.
    return m_inner ? m_inner->CreateTexture(width, height, levels, usage, format, pool, texture, shared)
                   : NotAvailable(texture);
}

HRESULT RecordingDevice::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                             D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                             HANDLE* shared)
{
    RECORD_CALL(width, height, depth, levels, usage, format, pool, D3D9Arg(texture), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(texture);
    return m_inner ? m_inner->CreateVolumeTexture(width, height, depth, levels, usage, format, pool, texture, shared)
                   : NotAvailable(texture);
}

HRESULT RecordingDevice::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DCubeTexture9** texture, HANDLE* shared)
{
    RECORD_CALL(edge, levels, usage, format, pool, D3D9Arg(texture), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(texture);
    return m_inner ? m_inner->CreateCubeTexture(edge, levels, usage, format, pool, texture, shared)
                   : NotAvailable(texture);
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                            IDirect3DVertexBuffer9** buffer, HANDLE* shared)
{
    RECORD_CALL(length, usage, fvf, pool, D3D9Arg(buffer), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(buffer);
    // Checked before the forward too, since this method writes the out pointer itself. A zero
    // length is therefore refused here without asking the inner device.
    if (!buffer || length == 0) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // The real buffer goes into a local, so the caller is not given an unwrapped pointer. It stays
    // null standalone, and the wrapper is then built without an inner buffer.
    IDirect3DVertexBuffer9* inner = nullptr;
    if (m_inner) {
        const HRESULT result = m_inner->CreateVertexBuffer(length, usage, fvf, pool, &inner, shared);
        // On failure the caller gets the device's own error code and the null already stored in
        // the out pointer. No wrapper is made and no buffer id is taken.
        if (FAILED(result)) {
            return result;
        }
    }
    // The description is built from the requested values and not read back from the inner buffer,
    // so it is the same with and without a device. The FVF is its last field.
    D3DVERTEXBUFFER_DESC desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    *buffer = new RecordingVertexBuffer(this, inner, desc, "VertexBuffer", NextBufferId());
    return D3D_OK;
}

HRESULT RecordingDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                           IDirect3DIndexBuffer9** buffer, HANDLE* shared)
{
    RECORD_CALL(length, usage, format, pool, D3D9Arg(buffer), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(buffer);
    if (!buffer || length == 0) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    IDirect3DIndexBuffer9* inner = nullptr;
    // Follows the vertex buffer path: create into the local, return early on failure, and wrap
    // only on success. Ids come from the same NextBufferId call, so both kinds of buffer draw on
    // one source.
    if (m_inner) {
        const HRESULT result = m_inner->CreateIndexBuffer(length, usage, format, pool, &inner, shared);
        if (FAILED(result)) {
            return result;
        }
    }
    // An index buffer's description carries the caller's index format where a vertex buffer has
    // the fixed D3DFMT_VERTEXDATA, and it has no FVF field.
    D3DINDEXBUFFER_DESC desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    *buffer = new RecordingIndexBuffer(this, inner, desc, "IndexBuffer", NextBufferId());
    return D3D_OK;
}

HRESULT RecordingDevice::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multisample, DWORD quality, WINBOOL lockable,
                                            IDirect3DSurface9** surface, HANDLE* shared)
{
    RECORD_CALL(width, height, format, multisample, quality, lockable, D3D9Arg(surface), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(surface);
    if (m_inner) {
        return m_inner->CreateRenderTarget(width, height, format, multisample, quality, lockable, surface, shared);
    }
    // The standalone surface records its role through the usage flag and sits in the default pool,
    // as render targets do in Direct3D 9. The lockable flag and the shared handle have no effect
    // on it.
    return MakeSurface(SurfaceDesc(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multisample, quality),
                       surface);
}

HRESULT RecordingDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                   D3DMULTISAMPLE_TYPE multisample, DWORD quality, WINBOOL discard,
                                                   IDirect3DSurface9** surface, HANDLE* shared)
{
    RECORD_CALL(width, height, format, multisample, quality, discard, D3D9Arg(surface), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(surface);
    if (m_inner) {
        return m_inner->CreateDepthStencilSurface(width, height, format, multisample, quality, discard, surface,
                                                  shared);
    }
    // Differs from the render target case in the usage flag. The discard flag and the shared
    // handle are recorded above but do not influence the standalone surface.
    return MakeSurface(SurfaceDesc(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multisample, quality),
                       surface);
}

HRESULT RecordingDevice::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                       const POINT* destPoint)
{
    RECORD_CALL(D3D9Arg(source), D3D9Arg(sourceRect), D3D9Arg(dest), D3D9Arg(destPoint));
    SCRIPTED_RESULT();
    // Standalone this reports success without moving pixels, so the destination keeps its
    // contents. UpdateTexture, StretchRect and ColorFill behave the same way; GetRenderTargetData
    // is the one that copies.
    return m_inner ? m_inner->UpdateSurface(source, sourceRect, dest, destPoint) : D3D_OK;
}

HRESULT RecordingDevice::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest)
{
    RECORD_CALL(D3D9Arg(source), D3D9Arg(dest));
    SCRIPTED_RESULT();
    return m_inner ? m_inner->UpdateTexture(source, dest) : D3D_OK;
}

HRESULT RecordingDevice::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest)
{
    RECORD_CALL(D3D9Arg(target), D3D9Arg(dest));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetRenderTargetData(target, dest);
    }
    // The pixel store exists only on standalone surfaces, so the type is checked at run time. A
    // null pointer or a surface of another class makes the cast null and ends in
    // D3DERR_INVALIDCALL. Only the store sizes are compared, so surfaces of different shape but
    // equal storage are accepted.
    auto* from = dynamic_cast<StandaloneSurface*>(target);
    auto* to = dynamic_cast<StandaloneSurface*>(dest);
    if (!from || !to || from->Pixels().size() != to->Pixels().size()) {
        return D3DERR_INVALIDCALL;
    }
    to->Pixels() = from->Pixels();
    return D3D_OK;
}

HRESULT RecordingDevice::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest)
{
    RECORD_CALL(swapChain, D3D9Arg(dest));
    SCRIPTED_RESULT();
    // There is no front buffer to read standalone, so the call fails and the destination is left
    // as it was.
    return m_inner ? m_inner->GetFrontBufferData(swapChain, dest) : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                     const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    // The data: the source and the destination rectangle, an empty RECT standing for a null one.
    const RECT rects[2] = {sourceRect ? *sourceRect : RECT{}, destRect ? *destRect : RECT{}};
    // The size recorded below is taken from the array, two RECTs of 16 bytes or 32 in all; sizeof
    // on this pointer would give the size of a pointer. The original rectangle pointers are
    // recorded as well, which separates a null rectangle from a real one filled with zeros.
    const RECT* logged = rects;
    RECORD_CALL_DATA(logged, sizeof rects, D3D9Arg(source), D3D9Arg(sourceRect), D3D9Arg(dest), D3D9Arg(destRect),
                     filter);
    SCRIPTED_RESULT();
    // The caller's own pointers are forwarded, not the substituted rectangles, because a null
    // rectangle means the whole surface to Direct3D.
    return m_inner ? m_inner->StretchRect(source, sourceRect, dest, destRect, filter) : D3D_OK;
}

HRESULT RecordingDevice::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color)
{
    RECORD_CALL(D3D9Arg(surface), D3D9Arg(rect), color);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->ColorFill(surface, rect, color) : D3D_OK;
}

HRESULT RecordingDevice::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                     IDirect3DSurface9** surface, HANDLE* shared)
{
    RECORD_CALL(width, height, format, pool, D3D9Arg(surface), D3D9Arg(shared));
    SCRIPTED_RESULT_NULLING(surface);
    if (m_inner) {
        return m_inner->CreateOffscreenPlainSurface(width, height, format, pool, surface, shared);
    }
    // Usage 0 and no multisampling mark a plain surface. Unlike the render target and depth
    // creators, the pool is the caller's choice.
    return MakeSurface(SurfaceDesc(width, height, format, 0, pool, D3DMULTISAMPLE_NONE, 0), surface);
}

HRESULT RecordingDevice::SetRenderTarget(DWORD index, IDirect3DSurface9* target)
{
    RECORD_CALL(index, D3D9Arg(target));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetRenderTarget(index, target);
    }
    // Slot 0 must keep a target, as Direct3D 9 requires, while higher slots may be cleared with
    // null. The index is unsigned, so the upper bound is the whole range check.
    if (index >= std::size(m_renderTargets) || (index == 0 && !target)) {
        return D3DERR_INVALIDCALL;
    }
    // Stored without AddRef, so the surface has to stay alive while it is bound; GetRenderTarget
    // later adds a reference through this pointer.
    m_renderTargets[index] = target;
    return D3D_OK;
}

HRESULT RecordingDevice::GetRenderTarget(DWORD index, IDirect3DSurface9** target)
{
    RECORD_CALL(index, D3D9Arg(target));
    SCRIPTED_RESULT_NULLING(target);
    if (m_inner) {
        return m_inner->GetRenderTarget(index, target);
    }
    // Two kinds of absence give different results: an index past the array is D3DERR_NOTAVAILABLE,
    // and a valid slot with nothing in it is D3DERR_NOTFOUND. Both leave null in the out pointer.
    return index < std::size(m_renderTargets) ? Handed(m_renderTargets[index], target) : NotAvailable(target);
}

HRESULT RecordingDevice::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    RECORD_CALL(D3D9Arg(surface));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->SetDepthStencilSurface(surface);
    }
    // Null is a valid argument and unbinds the depth buffer, after which GetDepthStencilSurface
    // answers D3DERR_NOTFOUND. No reference is taken here either.
    m_depthStencil = surface;
    return D3D_OK;
}

HRESULT RecordingDevice::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    RECORD_CALL(D3D9Arg(surface));
    SCRIPTED_RESULT_NULLING(surface);
    return m_inner ? m_inner->GetDepthStencilSurface(surface) : Handed(m_depthStencil, surface);
}

// Standalone, no open scene is tracked: a second BeginScene, or an EndScene without a begin, also
// returns D3D_OK.
HRESULT RecordingDevice::BeginScene()
{
    RECORD_CALL();
    SCRIPTED_RESULT();
    return m_inner ? m_inner->BeginScene() : D3D_OK;
}

HRESULT RecordingDevice::EndScene()
{
    RECORD_CALL();
    SCRIPTED_RESULT();
    return m_inner ? m_inner->EndScene() : D3D_OK;
}

HRESULT RecordingDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                               DWORD stencil)
{
    // The recorded size follows the count: 3 rectangles are 3 * 16 = 48 bytes, and a clear of the
    // whole target, with count 0 and null rects, is recorded with zero bytes of data.
    RECORD_CALL_DATA(rects, size_t(count) * sizeof(D3DRECT), count, D3D9Arg(rects), flags, color, D3D9Arg(z),
                     stencil);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->Clear(count, rects, flags, color, z, stencil) : D3D_OK;
}

HRESULT RecordingDevice::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block)
{
    RECORD_CALL(type, D3D9Arg(block));
    SCRIPTED_RESULT_NULLING(block);
    return m_inner ? m_inner->CreateStateBlock(type, block) : NotAvailable(block);
}

HRESULT RecordingDevice::BeginStateBlock()
{
    RECORD_CALL();
    SCRIPTED_RESULT();
    // There is no out pointer to clear here, so the error is returned directly and not through
    // NotAvailable.
    return m_inner ? m_inner->BeginStateBlock() : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDevice::EndStateBlock(IDirect3DStateBlock9** block)
{
    RECORD_CALL(D3D9Arg(block));
    SCRIPTED_RESULT_NULLING(block);
    return m_inner ? m_inner->EndStateBlock(block) : NotAvailable(block);
}

HRESULT RecordingDevice::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query)
{
    RECORD_CALL(type, D3D9Arg(query));
    SCRIPTED_RESULT_NULLING(query);
    // Direct3D 9 lets a caller pass a null query to ask whether a type is supported. NotAvailable
    // accepts that null, so standalone such a probe is told the type is not available.
    return m_inner ? m_inner->CreateQuery(type, query) : NotAvailable(query);
}

} // namespace test
