#pragma once
// One adapter of the machine: its identifier, the display modes of the candidate formats, the
// desktop mode, and the descriptions of its HAL and REF device types.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9DeviceInfo;
class NiDX9DisplayModeInfo;

class NiDX9AdapterInfo : public NiMemObject {
public:
    explicit NiDX9AdapterInfo(UINT adapter);
    ~NiDX9AdapterInfo();
    NiDX9AdapterInfo(const NiDX9AdapterInfo&) = delete;
    NiDX9AdapterInfo& operator=(const NiDX9AdapterInfo&) = delete;

    // Reads the identifier, every mode of each candidate format (zero entries skipped; one record per
    // format and size, further refresh rates appended), the desktop mode, then the HAL and REF device
    // descriptions on the desktop format.
    void Build(IDirect3D9* d3d, const D3DFORMAT* candidates, uint32_t candidateCount);

    UINT GetAdapter() const { return m_uiAdapter; }
    const D3DADAPTER_IDENTIFIER9& GetIdentifier() const { return m_kIdentifier; }
    const D3DDISPLAYMODE& GetDesktopMode() const { return m_kDesktopMode; }
    uint32_t GetModeCount() const { return m_kModes.GetSize(); }
    const NiDX9DisplayModeInfo* GetMode(uint32_t index) const;
    // The record of exactly that size and format, with `refreshRate` replaced by its closest listed
    // rate; null (and `refreshRate` untouched) when there is none.
    const NiDX9DisplayModeInfo* FindMode(uint32_t width, uint32_t height, D3DFORMAT format,
                                         uint32_t& refreshRate) const;

    const NiDX9DeviceInfo* GetHALDeviceInfo() const { return m_pkHAL; }
    const NiDX9DeviceInfo* GetREFDeviceInfo() const { return m_pkREF; }
    const NiDX9DeviceInfo* GetDeviceInfo(D3DDEVTYPE deviceType) const;  // HAL, REF, else null

private:
    UINT m_uiAdapter;
    D3DADAPTER_IDENTIFIER9 m_kIdentifier;
    D3DDISPLAYMODE m_kDesktopMode;
    NiTPrimitiveArray<NiDX9DisplayModeInfo*> m_kModes;
    NiDX9DeviceInfo* m_pkHAL = nullptr;
    NiDX9DeviceInfo* m_pkREF = nullptr;
};
