#pragma once
// The device material of the render-state manager. Each engine material property carries one record
// (a D3DMATERIAL9 and the property revision it was built from) in its renderer-data slot; the cache
// remembers which record the device holds and sends a record only when it changed or another one
// became current.

#include "engine/system/NiMemObject.h"

#include <d3d9.h>

#include <cstdint>

class NiMaterialProperty;

struct NiDX9MaterialRecord : public NiMemObject {
    D3DMATERIAL9 m_kMaterial;
    uint32_t m_uiRevision;
};

class NiDX9MaterialCache {
public:
    // Makes the property's record current, creating it or refilling it when the property's revision
    // moved on; marks the cache dirty whenever the device material must change.
    void SetMaterial(NiMaterialProperty* material);
    // Sends the current record to the device when dirty.
    void Apply(IDirect3DDevice9* device);

    // Detaches and frees the property's record; a current record stops being current.
    void Purge(NiMaterialProperty* material);

    const NiDX9MaterialRecord* GetCurrent() const { return m_pkCurrent; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty() { m_bDirty = true; }

private:
    NiDX9MaterialRecord* m_pkCurrent = nullptr;
    bool m_bDirty = false;
};
