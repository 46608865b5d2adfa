/*
 * Collects what one device type can render and answers format lookups from that collection. Build
 * must run first: it reads the capabilities, then adds one owned entry per distinct mode format,
 * and the lookups walk these entries in the order they were added. Without entries they return
 * null or the unknown format.
 */
#include "engine/dx9/NiDX9DeviceInfo.h"

#include "engine/dx9/NiDX9DisplayFormatInfo.h"

#include <climits>
#include <cstring>

NiDX9DeviceInfo::NiDX9DeviceInfo(D3DDEVTYPE deviceType) : m_eDeviceType(deviceType), m_kFormats(4, 4)
{
    // IsValid reads DeviceType 0 as no device, so it answers false until Build has read the
    // capabilities.
    std::memset(&m_kCaps, 0, sizeof m_kCaps);
}

NiDX9DeviceInfo::~NiDX9DeviceInfo()
{
    for (uint32_t i = 0; i < m_kFormats.GetSize(); ++i) {
        delete m_kFormats.GetAt(i);
    }
    m_kFormats.RemoveAll();
}

void NiDX9DeviceInfo::Build(IDirect3D9* d3d, UINT adapter, D3DFORMAT desktopFormat, const D3DFORMAT* candidates,
                            uint32_t candidateCount)
{
    if (FAILED(d3d->GetDeviceCaps(adapter, m_eDeviceType, &m_kCaps))) {
        // The failed call may have written part of the structure; zeroing it keeps IsValid false.
        std::memset(&m_kCaps, 0, sizeof m_kCaps);
        return;
    }
    for (uint32_t c = 0; c < candidateCount; ++c) {
        const D3DFORMAT format = candidates[c];
        if (format == D3DFMT_UNKNOWN) {
            continue;
        }
        const UINT modes = d3d->GetAdapterModeCount(adapter, format);
        for (UINT m = 0; m < modes; ++m) {
            D3DDISPLAYMODE mode;
            if (FAILED(d3d->EnumAdapterModes(adapter, format, m, &mode))) {
                continue;
            }
            // The modes of one format, and a candidate listed twice, lead to the same entry; only
            // the first adds it.
            if (FindDisplayFormat(mode.Format)) {
                continue;
            }
            const bool windowed =
                SUCCEEDED(d3d->CheckDeviceType(adapter, m_eDeviceType, desktopFormat, mode.Format, TRUE));
            auto* entry = new NiDX9DisplayFormatInfo(mode.Format, windowed, true);
            // The entry's Build queries only the uses its constructor flags allow, so windowed has
            // to be known by now.
            entry->Build(d3d, adapter, m_eDeviceType);
            m_kFormats.Add(entry);
        }
    }
    // The flag ends up false when the desktop format was not among the candidates or has no mode.
    const NiDX9DisplayFormatInfo* desktop = FindDisplayFormat(desktopFormat);
    m_bDesktopWindowed = desktop && desktop->GetWindowed();
}

const NiDX9DisplayFormatInfo* NiDX9DeviceInfo::GetDisplayFormat(uint32_t index) const
{
    return index < m_kFormats.GetSize() ? m_kFormats.GetAt(index) : nullptr;
}

const NiDX9DisplayFormatInfo* NiDX9DeviceInfo::FindDisplayFormat(D3DFORMAT format) const
{
    for (uint32_t i = 0; i < m_kFormats.GetSize(); ++i) {
        const NiDX9DisplayFormatInfo* entry = m_kFormats.GetAt(i);
        if (entry && entry->GetFormat() == format) {
            return entry;
        }
    }
    return nullptr;
}

NiDX9FrameBufferFormat NiDX9DeviceInfo::FindFrameBufferFormat(bool windowed, uint32_t bits) const
{
    for (uint32_t i = 0; i < m_kFormats.GetSize(); ++i) {
        const NiDX9DisplayFormatInfo* entry = m_kFormats.GetAt(i);
        if (!entry || !(windowed ? entry->GetWindowed() : entry->GetFullScreen())) {
            continue;
        }
        if (NiDX9BitsPerPixel(entry->GetFormat()) == static_cast<int32_t>(bits)) {
            return NiDX9FrameBufferFormatFromD3D(entry->GetFormat());
        }
    }
    return FBFMT_UNKNOWN;
}

D3DFORMAT NiDX9DeviceInfo::FindDepthStencilFormat(D3DFORMAT displayFormat, D3DFORMAT renderTarget,
                                                  uint32_t depthBits, uint32_t stencilBits) const
{
    const NiDX9DisplayFormatInfo* entry = FindDisplayFormat(displayFormat);
    if (!entry) {
        return D3DFMT_UNKNOWN;
    }
    // A request for 16/1 becomes 15/1, 32/1 becomes 24/1 and 16/4 becomes 24/8.
    if (stencilBits == 1) {
        depthBits = depthBits <= 16 ? 15 : 24;
    } else if (stencilBits > 1) {
        depthBits = 24;
        stencilBits = 8;
    }
    const NiDX9DisplayFormatInfo::SupportRecord* record = entry->FindRecord(renderTarget);
    if (!record) {
        return D3DFMT_UNKNOWN;
    }
    D3DFORMAT choice = D3DFMT_UNKNOWN;
    // The start lies farther away than real bit counts can, so the first supported candidate is
    // normally taken.
    int64_t bestDepth = INT_MAX;
    int64_t bestStencil = INT_MAX;
    for (uint32_t i = 0; i < NI_DX9_DEPTH_STENCIL_CANDIDATES; ++i) {
        // Build makes each entry with full-screen use on, so this half is filled for every
        // matching candidate, whatever the windowed flag says.
        if (!record->m_akFullScreen[i].m_ucSupported) {
            continue;
        }
        const D3DFORMAT candidate = g_aeNiDX9DepthStencilCandidates[i];
        uint32_t depth = 0;
        uint32_t stencil = 0;
        NiDX9DepthStencilBits(candidate, depth, stencil);
        const int64_t depthDistance = depth > depthBits ? int64_t(depth) - depthBits : int64_t(depthBits) - depth;
        const int64_t stencilDistance =
            stencil > stencilBits ? int64_t(stencil) - stencilBits : int64_t(stencilBits) - stencil;
        // Both distances must hold: for a 24/8 request, 16/0 is 8 and 8 away and yields to 24/8 at
        // 0 and 0, after which 24/0 is refused for its stencil distance of 8.
        if (depthDistance <= bestDepth && stencilDistance <= bestStencil) {
            choice = candidate;
            bestDepth = depthDistance;
            bestStencil = stencilDistance;
        }
    }
    return choice;
}
