#pragma once
// The Direct3D 9 shader base: every shader that draws on this renderer derives from it. It owns the
// ordered passes (NiD3DShaderPass), an optional render-state list applied around the whole object and
// an optional vertex declaration, and implements the per-object protocol the renderer drives:
//
//   PreProcessPipeline (non-zero: skip the object; -1 when not initialised), UpdateForDraw,
//   n = FirstPass; while n: BeginPassState, then per object SetupTransformations, PackGeometry (its
//   result is the buffer data to draw), SetupShaderPrograms, the constant commit, the draw,
//   PostRender; n = AdvancePass; finally FinishPipeline.
//
// Concrete shaders append passes (AddD3DPass) and raise the pass count as they build them.
//
// TRAP: AdvancePass after the last pass leaves that pass current; it is released by the next
// FirstPass, by ReleasePasses or by destruction. A shader bound to a renderer is in the renderer's
// shader list: destruction takes it out (UnregisterShader).
//
// Main thread only; pass reference counts are plain.

#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderPass.h"

#include <cstdint>
#include <vector>

class NiDX9GeometryBufferData;

class NiD3DShader : public NiD3DShaderInterface {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DShader", below NiD3DShaderInterface
    // What PreProcessPipeline answers for a shader that is not initialised.
    static constexpr uint32_t NOT_INITIALIZED = 0xFFFFFFFFu;

    ~NiD3DShader() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // --- NiShader's operations ---
    // False without a current renderer; else binds to it and joins its shader list.
    bool Initialize() override;
    // Replaces the geometry's attribute cache (NiSCMExtraData): attached only when some constant
    // map of the shader has attribute entries, filled with the first lookup of each. True.
    bool AttachToGeometry(NiGeometry* geometry) override;
    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override;
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;
    uint32_t BeginPassState(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                            NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                            const NiBound& worldBound) override;
    // Skinned: bone matrices on pass 0, vertex blend and the partition's transforms on every pass.
    // Unskinned: vertex blend off and the world transform on pass 0, or on every pass when the
    // renderer asks for per-pass world transforms.
    uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                  RenderData* renderData, NiPropertyState* propertyState,
                                  NiDynamicEffectState* effectState, const NiTransform& world,
                                  const NiBound& worldBound) override;
    // The attribute cache's cursors reset, the current pass's programs and constants, then the
    // shader-level maps into the pass's programs; on pass 0 also the geometry's vertex declaration.
    uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                 RenderData* renderData, NiPropertyState* propertyState,
                                 NiDynamicEffectState* effectState, const NiTransform& world,
                                 const NiBound& worldBound) override;
    // Packs (on pass 0, or later for skinned data flagged volatile) and binds the streams and indices.
    RenderData* PackGeometry(NiGeometry* geometry, SkinPartition* partition, RenderData* renderData,
                             uint32_t extra) override;
    uint32_t PostRender(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition, RenderData* renderData,
                        NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                        const NiBound& worldBound) override;
    uint32_t FinishPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                            NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                            const NiTransform& world, const NiBound& worldBound) override;
    // The declaration's entries stream by stream, ended by usage index -1 (at most 15 records
    // before it); without a declaration the first record reads -2 and the answer is false.
    bool GetVertexInputs(NiVertexInputEntry* entries) override;
    uint32_t FirstPass() override;    // pass 0 current; the pass count
    uint32_t AdvancePass() override;  // post-processes the pass; passes still to run, 0 after the last
    bool SetConfigurationFlag(bool applyPropertyStates) override;  // the apply-property-states flag

    // --- NiD3DShaderInterface's operations ---
    NiShaderDeclaration* GetVertexDeclaration() const override { return m_spDeclaration; }
    void SetVertexDeclaration(NiShaderDeclaration* declaration) override { m_spDeclaration = declaration; }
    // The passes' programs drop their Direct3D objects; uninitialised.
    void ReleaseDeviceResources() override;
    // Bound to a renderer: the programs rebuild theirs; initialised again.
    void RecreateDeviceResources() override;
    bool AllPassesHaveVertexPrograms() override;  // true with no passes
    bool AnyPassHasVertexProgram() override;
    bool AllPassesHavePixelPrograms() override;   // true with no passes
    bool AnyPassHasPixelProgram() override;

    // Drops every pass; pass count and index become 0.
    virtual void ReleasePasses();

    // --- structure ---
    uint32_t GetPassCount() const { return m_uiPassCount; }
    uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }
    NiD3DShaderPass* GetCurrentPass() const { return m_spCurrentPass; }
    NiD3DShaderPass* GetPass(uint32_t index) const;  // null out of range
    uint32_t GetPassArraySize() const { return static_cast<uint32_t>(m_kPasses.size()); }
    NiD3DRenderStateList* GetRenderStateList() const { return m_pkRenderStates; }
    // The shader-level maps, set into the pixel (vertex) program of every pass.
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* map) { m_spPixelConstantMap = map; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* map) { m_spVertexConstantMap = map; }
    bool GetApplyPropertyStates() const { return m_bApplyPropertyStates; }
    bool GetApplyLights() const { return m_bApplyLights; }

protected:
    NiD3DShader();  // no passes, flags clear, not initialised

    // Appends `pass` (counted) to the pass array; the pass count is the caller's to raise.
    void AddD3DPass(NiD3DShaderPass* pass);
    // Stores `pass` (counted) at `index`, growing the pass array with empty slots; the pass count is
    // the caller's to raise.
    void SetD3DPass(uint32_t index, NiD3DShaderPass* pass);
    void SetPassCount(uint32_t count) { m_uiPassCount = count; }
    void SetApplyLights(bool apply) { m_bApplyLights = apply; }
    // The list applied before the first pass and restored after the last; the old one goes back to
    // its pool.
    void SetRenderStateList(NiD3DRenderStateList* list);

private:
    bool m_bApplyPropertyStates = false;
    bool m_bApplyLights = false;
    NiShaderDeclarationPtr m_spDeclaration;
    NiD3DRenderStateList* m_pkRenderStates = nullptr;  // from the list pool
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    uint32_t m_uiCurrentPass = 0;
    uint32_t m_uiPassCount = 0;
    NiD3DShaderPassPtr m_spCurrentPass;
    std::vector<NiD3DShaderPassPtr> m_kPasses;
};

using NiD3DShaderPtr = NiPointer<NiD3DShader>;
