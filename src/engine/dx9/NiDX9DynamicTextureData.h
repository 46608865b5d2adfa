#pragma once
// The renderer data of a dynamic texture: a one-level default-pool texture the CPU writes through
// the renderer's LockDynamicTexture / UnLockDynamicTexture. A device with dynamic textures gets a
// D3DUSAGE_DYNAMIC texture locked directly; any other device gets an ordinary one plus a
// system-memory staging twin that is locked instead and copied over (UpdateTexture) on unlock.
//
// Deleted before a device reset and made again after it (the texels are lost). Main thread only.

#include "engine/dx9/NiDX9BaseTextureData.h"

class NiDynamicTexture;

class NiDX9DynamicTextureData : public NiDX9BaseTextureData {
public:
    // The data for `texture`, set as its renderer data. Null (nothing set) for a tiled texture, when
    // no format fits its preferences, or when either texture cannot be made.
    static NiDX9DynamicTextureData* Create(NiDynamicTexture* texture, NiDX9Renderer* renderer);

    // The renderer forgets the texture first; the staging texture is released.
    ~NiDX9DynamicTextureData() override;

    // --- the operations added here, in their fixed order (after AdoptD3DTexture) ---
    virtual IDirect3DTexture9* GetStagingTexture() const { return m_pkStagingTexture; }  // null with dynamic textures
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void SetLocked(bool locked) { m_bLocked = locked; }

private:
    NiDX9DynamicTextureData(NiTexture* texture, NiDX9Renderer* renderer);

    IDirect3DTexture9* m_pkStagingTexture = nullptr;  // counted
    bool m_bLocked = false;
};
