#pragma once
// The shader a fragment material generates: an empty NiD3DShader that the material builds pass by
// pass (declaration, passes, programs, constant maps, samplers by semantic, blending), keeping a
// copy of the descriptor it was made for.
//
// Samplers name what they bind by semantic ("Base", "Decal", "ProjectedShadow", ...). Before every
// draw (UpdateForDraw) each stage of each pass looks its texture up afresh in the object's texturing
// property or dynamic effects, with the clamp and filter modes and, where asked, the coordinate set
// or texture transform that go with it. A stage whose source the object lacks draws untextured.
//
// What a stage binds is kept in the stage itself: texturing-property maps in its texture source word
// (SOURCE_* values, MAP_TRANSFORM bit), dynamic effects in its object texture selector (kind in the
// high byte, index in the low byte).
//
// Render thread only.

#include "engine/dx9/NiD3DShader.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"

#include <cstdint>

class NiD3DPassStage;
class NiTexturingProperty;

class NiDX9FragmentShader : public NiD3DShader {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiDX9FragmentShader", below NiD3DShader

    // --- a stage's texture source word ---
    // Standard map n of the texturing property (0 base ... 7 parallax): SOURCE_STANDARD_MAP + n * step.
    static constexpr uint32_t SOURCE_STANDARD_MAP = 0x00200000u;
    static constexpr uint32_t SOURCE_STANDARD_STEP = 0x00100000u;
    static constexpr uint32_t SOURCE_STANDARD_LAST = 0x00900000u;
    static constexpr uint32_t SOURCE_DECAL_MAP = 0x01000000u;   // | index in the low 16 bits
    static constexpr uint32_t SOURCE_SHADER_MAP = 0x02000000u;  // | index in the low 16 bits
    static constexpr uint32_t SOURCE_INDEX_MASK = 0x0000FFFFu;
    // The map's coordinate set (or the effect's texture transform) goes into the stage too; only
    // when bits 29-31 are clear.
    static constexpr uint32_t MAP_TRANSFORM = 0x10000000u;
    static constexpr uint32_t MAP_TRANSFORM_MASK = 0xF0000000u;

    // --- a stage's object texture selector: kind << 8 | index ---
    enum EffectKind : uint32_t {
        EFFECT_NONE = 0,
        EFFECT_ENVIRONMENT_MAP = 8,
        EFFECT_PROJECTED_SHADOW = 9,
        EFFECT_PROJECTED_LIGHT = 10,
        EFFECT_FOG_MAP = 11,
        EFFECT_POINT_SHADOW = 12,
        EFFECT_DIRECTIONAL_SHADOW = 13,
        EFFECT_SPOT_SHADOW = 14,
    };

    // Not bound to a renderer until Initialize.
    explicit NiDX9FragmentShader(const NiFragmentShaderInstanceDescriptor& descriptor);
    ~NiDX9FragmentShader() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // Resolves every stage's texture for this object; 0.
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;

    // --- building pass by pass ---
    bool IsPassConfigurable() override { return true; }
    // Made through the current renderer and installed as the shader's declaration; null when refused.
    NiShaderDeclaration* CreateDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;
    bool AddPass(uint32_t& passIndex) override;  // a pooled pass appended
    // Enable false: only ALPHABLENDENABLE 0. Enable true: ALPHABLENDENABLE 1 and each blend factor
    // either left to the object's alpha property (its keep flag) or set from the engine blend mode.
    bool SetPassBlending(uint32_t pass, bool enable, bool usePreviousSourceBlend,
                         NiAlphaProperty::AlphaFunction sourceBlend, bool usePreviousDestinationBlend,
                         NiAlphaProperty::AlphaFunction destinationBlend) override;
    // A vertex program (type 0) or a pixel program (type 1) of this renderer; false for others.
    bool SetPassProgram(uint32_t pass, NiGPUProgram* program, uint32_t& programType) override;
    // The pass's vertex (0) or pixel (1) constant map, made empty on first use; null for type 2.
    NiShaderConstantMap* GetPassConstantMap(uint32_t pass, uint32_t programType) override;
    // A stage appended to the pass for the sampler semantic (case ignored); `samplerIndex` is the
    // pass's stage count - 1. False when the pass has no room or the semantic is unknown (the stage
    // then stays without a source).
    bool AddPassSampler(uint32_t pass, uint32_t& samplerIndex, const NiSharedString& samplerName,
                        uint32_t mapInstance) override;
    NiShaderInstanceDescriptor* GetInstanceDescriptor() override { return &m_kDescriptor; }

    // Initialised already, or Initialize's answer.
    bool EnsureInitialized();

    const NiFragmentShaderInstanceDescriptor& GetDescriptor() const { return m_kDescriptor; }

private:
    NiD3DShaderPass* GetBuildPass(uint32_t pass) const;  // null out of range or empty
    void ResolveStage(NiD3DPassStage& stage, const NiTexturingProperty* texturing,
                      const NiDynamicEffectState* effectState) const;

    NiFragmentShaderInstanceDescriptor m_kDescriptor;
};

using NiDX9FragmentShaderPtr = NiPointer<NiDX9FragmentShader>;
