#pragma once
// A Direct3D 10 shader drawn in one or more passes (NiD3D10Pass), with shader-wide constant maps per
// stage and an optional render-state group applied before the passes. The engine drives it in
// NiShader's order:
//
//   PreProcessPipeline (-1 when not initialised), n = FirstPass; while n: BeginPassState,
//   SetupTransformations, PackGeometry (or PackParticles / PackLines), SetupShaderPrograms, the
//   draw; n = AdvancePass.
//
// Geometry is packed, and bone matrices and the model transform set, on pass 0 only: later passes
// draw what pass 0 prepared, except volatile skinned data, which is packed again on every pass.
// TRAP: the pass loop state (current index and pass) lives only between FirstPass and the
// AdvancePass that answers 0, which clears the current pass.
//
// Split by topic: NiD3D10Shader.cpp (passes, set-up, renderer data), NiD3D10Shader_draw.cpp.
// Rendering thread only.

#include "engine/d3d10/NiD3D10ConstantMapLists.h"
#include "engine/d3d10/NiD3D10Pass.h"
#include "engine/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/d3d10/NiD3D10ShaderInterface.h"

#include <cstdint>
#include <vector>

class NiD3D10Renderer;
class NiD3D10VertexDescription;

class NiD3D10Shader : public NiD3D10ShaderInterface {
    NI_DECLARE_RTTI

public:
    // What PreProcessPipeline answers for a shader that is not initialised.
    static constexpr uint32_t NOT_INITIALIZED = 0xFFFFFFFFu;

    NiD3D10Shader();  // no passes, 4 registers per bone, every flag clear
    ~NiD3D10Shader() override;

    // --- NiShader's operations ---
    // Not initialised: -1. Else the property states (when configured to) and the shader-wide
    // render-state group go to the renderer's state manager; 0.
    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override;
    // The current pass's ApplyStates.
    uint32_t BeginPassState(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                            NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                            const NiBound& worldBound) override;
    // Pass 0 only: the bone matrices (with a partition), then the model transform; 0.
    uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                  RenderData* renderData, NiPropertyState* propertyState,
                                  NiDynamicEffectState* effectState, const NiTransform& world,
                                  const NiBound& worldBound) override;
    // The geometry's attribute-cache cursors reset, the pass's programs bound, the shader-wide maps
    // of each stage the pass has a program for updated and bound, then the pass's SetConstants.
    uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                 RenderData* renderData, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, const NiTransform& world,
                                 const NiBound& worldBound) override;
    uint32_t FirstPass() override;    // pass 0 current (none without passes); the pass count
    uint32_t AdvancePass() override;  // ends the pass; passes still to run, 0 after the last
    bool SetConfigurationFlag(bool usePropertyStates) override;  // true

    // --- NiD3D10ShaderInterface's operations ---
    using NiD3D10ShaderInterface::PackGeometry;
    NiD3D10GeometryData* PackGeometry(NiGeometry* geometry, SkinPartition* partition, NiD3D10GeometryData* data,
                                      NiPropertyState* propertyState) override;
    NiD3D10GeometryData* PackParticles(NiGeometry* geometry, SkinPartition* partition, NiD3D10GeometryData* data,
                                       NiPropertyState* propertyState) override;
    NiD3D10GeometryData* PackLines(NiGeometry* geometry, SkinPartition* partition, NiD3D10GeometryData* data,
                                   NiPropertyState* propertyState) override;
    // Every program of every pass drops its device object; not initialised.
    void DestroyRendererData() override;
    // With a current Direct3D 10 renderer every program rebuilds it from its code; initialised.
    void RecreateRendererData() override;

    // How the skinning bone matrices are computed (CalculateBoneMatrices).
    void SetBoneParameters(bool transposed, uint32_t registersPerBone, bool worldSpace);
    bool GetBoneMatricesTransposed() const { return m_bTransposeBones; }
    uint32_t GetRegistersPerBone() const { return m_uiRegistersPerBone; }
    bool GetBoneMatricesInWorldSpace() const { return m_bWorldSpaceBones; }
    bool GetUsePropertyStates() const { return m_bUsePropertyStates; }

    // --- structure ---
    // Stores `pass` at `index`, the list growing to reach it.
    void SetPass(uint32_t index, NiD3D10Pass* pass);
    uint32_t GetPassCount() const { return static_cast<uint32_t>(m_kPasses.size()); }
    NiD3D10Pass* GetPass(uint32_t index) const;  // null out of range
    uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }
    NiD3D10Pass* GetCurrentPass() const { return m_spCurrentPass; }
    void SetRenderStateGroup(NiD3D10RenderStateGroup* group) { m_spRenderStateGroup = group; }
    NiD3D10RenderStateGroup* GetRenderStateGroup() const { return m_spRenderStateGroup; }
    // Shader-wide maps; programType 0 vertex, 1 pixel, 2 geometry. The list grows to reach `index`.
    void SetConstantMap(uint32_t programType, uint32_t index, NiD3D10ShaderConstantMap* map)
    {
        m_kMaps.Set(programType, index, map);
    }
    uint32_t GetConstantMapCount(uint32_t programType) const { return m_kMaps.GetCount(programType); }
    // Null past the end.
    NiD3D10ShaderConstantMap* GetConstantMap(uint32_t programType, uint32_t index) const
    {
        return m_kMaps.Get(programType, index);
    }

private:
    // Pass 0, or volatile data of a skin partition: the data is (re)packed.
    bool ShouldPack(const NiGeometry* geometry, const SkinPartition* partition) const;
    // The current pass's vertex program selects the data's input layout.
    void SelectInputLayout(NiD3D10GeometryData* data) const;
    // What PackGeometry and PackLines do alike: with a geometry and a current renderer, `pack` writes the
    // data when ShouldPack says so, then the input layout is selected; the data either way.
    using PackFunction = void (*)(NiD3D10Renderer& renderer, NiGeometry& geometry, NiD3D10GeometryData* data,
                                  NiD3D10VertexDescription* description);
    NiD3D10GeometryData* PackWith(PackFunction pack, NiGeometry* geometry, SkinPartition* partition,
                                  NiD3D10GeometryData* data);

    NiD3D10RenderStateGroupPtr m_spRenderStateGroup;
    NiD3D10ConstantMapLists m_kMaps;
    uint32_t m_uiCurrentPass = 0;
    std::vector<NiD3D10PassPtr> m_kPasses;
    NiD3D10PassPtr m_spCurrentPass;
    uint32_t m_uiRegistersPerBone = 4;
    bool m_bTransposeBones = false;
    bool m_bWorldSpaceBones = false;
    bool m_bUsePropertyStates = false;
};

using NiD3D10ShaderPtr = NiPointer<NiD3D10Shader>;
