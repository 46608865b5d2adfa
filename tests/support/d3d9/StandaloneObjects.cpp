#include "support/d3d9/StandaloneObjects.h"

namespace test {

namespace {
constexpr DWORD kEndToken = 0x0000FFFF;
constexpr size_t kMaxTokens = 1 << 20;  // a runaway guard for code without an end token

UINT BytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_P8:
        return 1;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_R16F:
        return 2;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
        return 8;
    case D3DFMT_A32B32G32R32F:
        return 16;
    default:
        return 4;
    }
}
} // namespace

// A null pointer gives an empty vector. If the guard runs out first, the copy holds kMaxTokens
// tokens and no end token.
std::vector<DWORD> CopyShaderCode(const DWORD* code)
{
    std::vector<DWORD> copy;
    if (!code) {
        return copy;
    }
    for (size_t i = 0; i < kMaxTokens; ++i) {
        copy.push_back(code[i]);
        if (code[i] == kEndToken) {
            break;
        }
    }
    return copy;
}

StandaloneDeclaration::StandaloneDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements)
    : StandaloneChild<IDirect3DVertexDeclaration9>(device)
{
    // One slot more than MAXD3DDECLLENGTH leaves room for the end element, which has stream 0xFF
    // and is stored too. Null elements leave the list empty.
    for (size_t i = 0; elements && i < MAXD3DDECLLENGTH + 1; ++i) {
        m_elements.push_back(elements[i]);
        if (elements[i].Stream == 0xFF) {
            break;
        }
    }
}

HRESULT StandaloneDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
    if (!count) {
        return D3DERR_INVALIDCALL;
    }
    // The count includes the end element. The incoming count is not read, so a caller asks with
    // null elements first and then passes an array with room for them all.
    const UINT total = static_cast<UINT>(m_elements.size());
    if (elements) {
        std::memcpy(elements, m_elements.data(), total * sizeof(D3DVERTEXELEMENT9));
    }
    *count = total;
    return D3D_OK;
}

StandaloneSurface::StandaloneSurface(IDirect3DDevice9* device, const D3DSURFACE_DESC& desc, bool ownedByDevice)
    : m_device(device), m_holdsDevice(!ownedByDevice), m_desc(desc), m_bytesPerPixel(BytesPerPixel(desc.Format)),
      m_pitch(desc.Width * m_bytesPerPixel), m_pixels(size_t(m_pitch) * desc.Height)
{
    // A surface the device owns must not hold the device in turn, or the two references would keep
    // each other alive.
    if (m_holdsDevice) {
        m_device->AddRef();
    }
}

StandaloneSurface::~StandaloneSurface()
{
    // The callback runs before the release, so a device held by this surface still exists while it
    // forgets its bindings.
    if (m_onDestroy) {
        m_onDestroy(this);
    }
    if (m_holdsDevice) {
        m_device->Release();
    }
}

HRESULT StandaloneSurface::GetDevice(IDirect3DDevice9** device)
{
    if (!device) {
        return D3DERR_INVALIDCALL;
    }
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

HRESULT StandaloneSurface::SetPrivateData(REFGUID, const void*, DWORD, DWORD)
{
    return D3DERR_NOTAVAILABLE;
}

HRESULT StandaloneSurface::GetPrivateData(REFGUID, void*, DWORD*)
{
    return D3DERR_NOTFOUND;
}

HRESULT StandaloneSurface::FreePrivateData(REFGUID)
{
    return D3DERR_NOTFOUND;
}

DWORD StandaloneSurface::SetPriority(DWORD priority)
{
    const DWORD old = m_priority;
    m_priority = priority;
    return old;
}

DWORD StandaloneSurface::GetPriority()
{
    return m_priority;
}

HRESULT StandaloneSurface::GetContainer(REFIID, void** container)
{
    if (container) {
        *container = nullptr;
    }
    return E_NOINTERFACE;
}

HRESULT StandaloneSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_desc;
    return D3D_OK;
}

HRESULT StandaloneSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    if (!locked || m_locked) {
        return D3DERR_INVALIDCALL;
    }
    const RECT whole{0, 0, static_cast<LONG>(m_desc.Width), static_cast<LONG>(m_desc.Height)};
    const RECT area = rect ? *rect : whole;
    // Empty and inverted rectangles are refused as well as those reaching outside the surface. A
    // refused lock leaves m_locked clear.
    if (area.left < 0 || area.top < 0 || area.right > whole.right || area.bottom > whole.bottom ||
        area.left >= area.right || area.top >= area.bottom) {
        return D3DERR_INVALIDCALL;
    }
    locked->Pitch = static_cast<INT>(m_pitch);
    // For a 64-pixel-wide D3DFMT_R5G6B5 surface the pitch is 128, so a rectangle at left 3, top 2
    // starts at byte 2 * 128 + 3 * 2 = 262.
    locked->pBits = m_pixels.data() + size_t(area.top) * m_pitch + size_t(area.left) * m_bytesPerPixel;
    m_locked = true;
    return D3D_OK;
}

HRESULT StandaloneSurface::UnlockRect()
{
    if (!m_locked) {
        return D3DERR_INVALIDCALL;
    }
    m_locked = false;
    return D3D_OK;
}

HRESULT StandaloneSurface::GetDC(HDC* dc)
{
    if (dc) {
        *dc = nullptr;
    }
    return D3DERR_NOTAVAILABLE;
}

HRESULT StandaloneSurface::ReleaseDC(HDC)
{
    return D3DERR_INVALIDCALL;
}

} // namespace test
