/*
 * Collects what Direct3D reports about one adapter and answers lookups in it. Until Build has run,
 * the mode list is empty and both device descriptions are null. Build folds the enumerated modes
 * into records by way of FindMode, then reads the desktop mode, whose format the device
 * descriptions are built on. The object owns the records and descriptions, so pointers from the
 * getters must not outlive it.
 */
#include "engine/dx9/NiDX9AdapterInfo.h"

#include "engine/dx9/NiDX9DeviceInfo.h"
#include "engine/dx9/NiDX9DisplayModeInfo.h"

#include <cstring>

NiDX9AdapterInfo::NiDX9AdapterInfo(UINT adapter) : m_uiAdapter(adapter), m_kModes(32, 16)
{
    std::memset(&m_kIdentifier, 0, sizeof m_kIdentifier);
    std::memset(&m_kDesktopMode, 0, sizeof m_kDesktopMode);
}

NiDX9AdapterInfo::~NiDX9AdapterInfo()
{
    for (uint32_t i = 0; i < m_kModes.GetSize(); ++i) {
        // The array holds plain pointers, so emptying it alone would leak the records.
        delete m_kModes.GetAt(i);
    }
    m_kModes.RemoveAll();
    delete m_pkHAL;
    delete m_pkREF;
}

void NiDX9AdapterInfo::Build(IDirect3D9* d3d, const D3DFORMAT* candidates, uint32_t candidateCount)
{
    if (FAILED(d3d->GetAdapterIdentifier(m_uiAdapter, 0, &m_kIdentifier))) {
        std::memset(&m_kIdentifier, 0, sizeof m_kIdentifier);
    }
    for (uint32_t c = 0; c < candidateCount; ++c) {
        const D3DFORMAT format = candidates[c];
        if (format == D3DFMT_UNKNOWN) {
            continue;
        }
        const UINT modes = d3d->GetAdapterModeCount(m_uiAdapter, format);
        for (UINT m = 0; m < modes; ++m) {
            D3DDISPLAYMODE mode;
            if (FAILED(d3d->EnumAdapterModes(m_uiAdapter, format, m, &mode))) {
                continue;
            }
            uint32_t unused = 0;
            // Only the record matters here, so the rate that FindMode writes back is dropped. The
            // cast is sound because the records are created non-const by this class. A size listed
            // at 60 and 75 Hz in one format ends as one record with both rates.
            auto* record = const_cast<NiDX9DisplayModeInfo*>(FindMode(mode.Width, mode.Height, mode.Format, unused));
            if (record) {
                record->AddRefreshRate(mode.RefreshRate);
            } else {
                m_kModes.Add(new NiDX9DisplayModeInfo(mode.Width, mode.Height, mode.Format, mode.RefreshRate));
            }
        }
    }
    if (FAILED(d3d->GetAdapterDisplayMode(m_uiAdapter, &m_kDesktopMode))) {
        // A zeroed mode has the format D3DFMT_UNKNOWN, and the device descriptions below are then
        // built with that.
        std::memset(&m_kDesktopMode, 0, sizeof m_kDesktopMode);
    }
    // Null on the first Build, where delete does nothing. On a later one, device descriptions
    // handed out before become invalid, while mode records stay and are added to.
    delete m_pkHAL;
    delete m_pkREF;
    m_pkHAL = new NiDX9DeviceInfo(D3DDEVTYPE_HAL);
    m_pkHAL->Build(d3d, m_uiAdapter, m_kDesktopMode.Format, candidates, candidateCount);
    m_pkREF = new NiDX9DeviceInfo(D3DDEVTYPE_REF);
    m_pkREF->Build(d3d, m_uiAdapter, m_kDesktopMode.Format, candidates, candidateCount);
}

const NiDX9DisplayModeInfo* NiDX9AdapterInfo::GetMode(uint32_t index) const
{
    return index < m_kModes.GetSize() ? m_kModes.GetAt(index) : nullptr;
}

const NiDX9DisplayModeInfo* NiDX9AdapterInfo::FindMode(uint32_t width, uint32_t height, D3DFORMAT format,
                                                       uint32_t& refreshRate) const
{
    for (uint32_t i = 0; i < m_kModes.GetSize(); ++i) {
        const NiDX9DisplayModeInfo* mode = m_kModes.GetAt(i);
        if (mode && mode->GetWidth() == width && mode->GetHeight() == height && mode->GetFormat() == format) {
            // The argument goes in as the wanted rate and comes out as the listed one, so a caller
            // that needs the wanted rate later must keep a copy.
            refreshRate = mode->FindClosestRefreshRate(refreshRate);
            return mode;
        }
    }
    return nullptr;
}

const NiDX9DeviceInfo* NiDX9AdapterInfo::GetDeviceInfo(D3DDEVTYPE deviceType) const
{
    switch (deviceType) {
    case D3DDEVTYPE_HAL:
        return m_pkHAL;
    case D3DDEVTYPE_REF:
        return m_pkREF;
    default:
        return nullptr;
    }
}
