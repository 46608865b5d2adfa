#pragma once
// The engine shader of one validated effect technique. Drawing with it selects the technique,
// runs the effect's passes (Begin, BeginPass and CommitChanges, EndPass, End), gives every
// parameter the technique uses its value before each pass, and binds the vertex declaration built
// from the inputs of the passes' vertex shaders. The effect's states go through the state filter,
// so they meet the renderer's caches.
//
// When the file's effect is released (device change, reload) the shader lets its effect go and
// counts as uninitialised; its next use initialises it again, compiling the file anew if need be.
// A technique whose name or number is not in its file links no handle: Initialize answers false
// and PreProcessPipeline reports it; nothing is drawn.
//
// A device reset reaches every effect once through the factory (by the renderer's reset count),
// however many shaders report it.

#include "engine/dx9/NiD3DShader.h"

#include <d3dx9effect.h>

class NiD3DXEffectTechnique;

class NiD3DXEffectShader : public NiD3DShader {
    NI_DECLARE_RTTI

public:
    NiD3DXEffectShader();
    ~NiD3DXEffectShader() override;

    // --- NiShader's operations ---
    bool Initialize() override;
    // A time-sync controller on the geometry when the technique reads time (the geometry and its
    // ancestors flagged for update), then the vertex declaration.
    bool AttachToGeometry(NiGeometry* geometry) override;
    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override;
    uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                  RenderData* renderData, NiPropertyState* propertyState,
                                  NiDynamicEffectState* effectState, const NiTransform& world,
                                  const NiBound& worldBound) override;
    uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                 RenderData* renderData, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, const NiTransform& world,
                                 const NiBound& worldBound) override;
    uint32_t PostRender(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition, RenderData* renderData,
                        NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                        const NiBound& worldBound) override;
    uint32_t FirstPass() override;    // Begin; with zero passes End at once
    uint32_t AdvancePass() override;  // passes left; End after the last

    // --- NiD3DShaderInterface's operations ---
    // Device loss and reset: the factory tells every effect once per reset.
    void ReleaseDeviceResources() override;
    void RecreateDeviceResources() override;
    bool AllPassesHaveVertexPrograms() override;
    bool AnyPassHasVertexProgram() override;
    bool AllPassesHavePixelPrograms() override;
    bool AnyPassHasPixelProgram() override;

    // The whole file's effect goes; so do this shader's effect, handle and declaration.
    void ReleaseEffectResources();
    // The file's effect (reloaded when it has none), the technique's handle and the declaration.
    void LinkToEffect();

    // --- set by the technique that makes the shader ---
    void SetTechnique(NiD3DXEffectTechnique* technique) { m_pkTechnique = technique; }
    NiD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    void SetEffectImplementation(uint32_t implementation) { m_uiEffectImplementation = implementation; }
    uint32_t GetEffectImplementation() const { return m_uiEffectImplementation; }
    void SetSoftwareVertexProcessing(bool software) { m_bSoftwareVertexProcessing = software; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    void SetBoneLayout(uint32_t registersPerBone, bool worldSpace);
    uint32_t GetRegistersPerBone() const { return m_uiRegistersPerBone; }
    bool GetWorldSpaceBones() const { return m_bWorldSpaceBones; }
    void SetUsesNiRenderState(bool uses) { m_bUsesNiRenderState = uses; }
    void SetUsesNiLightState(bool uses) { m_bUsesNiLightState = uses; }

    ID3DXEffect* GetEffect() const { return m_pkEffect; }
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }
    uint32_t GetEffectPass() const { return m_uiPass; }

private:
    void BuildDeclaration();
    bool PassHasVertexShader() const;

    NiD3DXEffectTechnique* m_pkTechnique = nullptr;  // not counted: it owns this shader
    D3DXHANDLE m_hTechnique = nullptr;
    ID3DXEffect* m_pkEffect = nullptr;  // counted
    uint32_t m_uiEffectImplementation = 0;
    uint32_t m_uiRegistersPerBone = 4;
    bool m_bWorldSpaceBones = false;
    bool m_bSoftwareVertexProcessing = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    uint32_t m_uiPass = 0;
    uint32_t m_uiEffectPasses = 0;
    bool m_bBegun = false;
};

using NiD3DXEffectShaderPtr = NiPointer<NiD3DXEffectShader>;
