#pragma once
// The descriptions of every adapter of the machine, built once when the renderer starts. The
// candidate display formats are the renderer's to choose.

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9AdapterInfo;

class NiDX9SystemInfo : public NiMemObject {
public:
    NiDX9SystemInfo() = default;
    ~NiDX9SystemInfo();  // Destroy
    NiDX9SystemInfo(const NiDX9SystemInfo&) = delete;
    NiDX9SystemInfo& operator=(const NiDX9SystemInfo&) = delete;

    // Replaces the descriptions by those of every adapter `d3d` reports. False without `d3d`.
    bool Create(IDirect3D9* d3d, const D3DFORMAT* candidates, uint32_t candidateCount);
    void Destroy();

    uint32_t GetAdapterCount() const { return m_kAdapters.GetSize(); }
    const NiDX9AdapterInfo* GetAdapter(uint32_t adapter) const;  // null out of range

private:
    NiTPrimitiveArray<NiDX9AdapterInfo*> m_kAdapters;
};
