#pragma once
// A texture whose texels the program writes on the CPU (through the renderer's LockDynamicTexture /
// UnLockDynamicTexture) and the renderer samples. One level, the size fixed at creation; not
// streamed. The renderer makes it (NiRenderer::CreateDynamicTexture) and keeps its device data.
//
// A tiled dynamic texture is a layout some platforms use; the Direct3D 9 renderer refuses to make
// renderer data for one.

#include "engine/main/image/NiTexture.h"

#include <cstdint>

class NiDynamicTexture : public NiTexture {
    NI_DECLARE_RTTI

public:
    // Only the size and preferences: no renderer data yet (the renderer's create call adds it).
    NiDynamicTexture(uint32_t width, uint32_t height, const FormatPrefs& prefs = g_kDefaultTexturePrefs);
    ~NiDynamicTexture() override;

    uint32_t GetWidth() const override { return m_uiWidth; }
    uint32_t GetHeight() const override { return m_uiHeight; }

    bool GetTiled() const { return m_bTiled; }
    void SetTiled(bool tiled) { m_bTiled = tiled; }

    // The NiTexture lines, then the "NiDynamicTexture" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    bool m_bTiled = false;
};

using NiDynamicTexturePtr = NiPointer<NiDynamicTexture>;
