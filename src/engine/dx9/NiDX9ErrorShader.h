#pragma once
// What the renderer draws an object with when the object's own shader failed: one fixed-function
// pass in a random opaque colour (every channel 128-255) chosen anew for every draw, the object
// shaken by up to a tenth of its bound radius on each axis, so that the failure cannot go unseen.
//
// Render thread only; the colours and the shake come from the C library's rand().

#include "engine/dx9/NiD3DShader.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/math/NiTransform.h"

#include <cstdint>

class NiDX9ErrorShader : public NiD3DShader
{
public:
    static const NiRunTimeType ms_kRTTI; // "NiDX9ErrorShader", below NiD3DShader

    NiDX9ErrorShader(); // the one pass with its one stage
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // The shader base's initialisation and a declaration of positions only.
    bool Initialize() override;
    // A new colour for this draw.
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;
    // The world transform moved at random, without skinning.
    uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                  RenderData* renderData, NiPropertyState* propertyState,
                                  NiDynamicEffectState* effectState, const NiTransform& world,
                                  const NiBound& worldBound) override;

    uint32_t GetLastColor() const { return m_uiLastColor; } // 0xFFRRGGBB of the last draw
    const NiTransform& GetLastTransform() const { return m_kLastTransform; }

    // A colour channel from one rand() value: 128 + value * 127 / 32767.
    static uint32_t ChannelFrom(int value);

private:
    uint32_t m_uiLastColor = 0;
    NiTransform m_kLastTransform;
};

using NiDX9ErrorShaderPtr = NiPointer<NiDX9ErrorShader>;
