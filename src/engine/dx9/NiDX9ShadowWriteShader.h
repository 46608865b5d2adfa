#pragma once
// The fragment shader of shadow-casting geometry drawn into a shadow map: the same shader with the
// face culling reversed, so that the map receives the back faces of closed geometry.
//
// While the renderer's shadow-write culling switch is on (NiDX9Renderer::SetShadowWriteCulling),
// the cull mode follows the object's stencil draw mode and the render-state manager's cull
// inversion, opposite to ordinary drawing; two-sided objects are never culled. With the switch off
// the culling is left as the object's properties set it.

#include "engine/dx9/NiDX9FragmentShader.h"

class NiDX9ShadowWriteShader : public NiDX9FragmentShader {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiDX9ShadowWriteShader", below NiDX9FragmentShader

    explicit NiDX9ShadowWriteShader(const NiFragmentShaderInstanceDescriptor& descriptor);
    ~NiDX9ShadowWriteShader() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override;

    // The cull mode of a shadow write: [stencil draw mode 0-3][cull inversion].
    static DWORD GetCullMode(uint32_t drawMode, bool inverted);
};

using NiDX9ShadowWriteShaderPtr = NiPointer<NiDX9ShadowWriteShader>;
