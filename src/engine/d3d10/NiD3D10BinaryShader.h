#pragma once
// The Direct3D 10 shader built from one implementation of a binary shader
// (NSBImplementation::SetupNiD3D10BinaryShader fills it). On top of NiD3D10Shader it keeps the
// implementation's five requirement values and the user-defined data of the shader, the
// implementation and each pass, compiles the programs its passes name when it is initialised, and
// gives the geometry it is attached to an alpha property and a time controller when its states and
// constants ask for them.
//
// Program files: a pass's file name loses its folder (the program factory searches the program
// directories) and gets ".vsh"/".gsh"/".psh" when it has no extension; the program is named
// "<file name as given>##<entry point>", or the file name alone without an entry point. Direct3D 9
// vertex and pixel targets are compiled as vs_4_0/ps_4_0 in backwards-compatibility mode. A program
// that does not load leaves its stage empty.
//
// Rendering thread only, like the renderer.

#include "engine/d3d10/NiD3D10Shader.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"

#include <cstdint>
#include <string>
#include <vector>

class NiTexturingProperty;

class NiD3D10BinaryShader : public NiD3D10Shader {
    NI_DECLARE_RTTI

public:
    // The compile flag of a program written for a Direct3D 9 target.
    static constexpr uint32_t BACKWARDS_COMPATIBILITY = 0x1000;
    static constexpr uint32_t REQUIREMENT_COUNT = 5;
    // The alpha property a blending shader gives its geometry: blending on, the default blend modes.
    static constexpr uint16_t BLENDING_ALPHA_FLAGS = 0x00ED;

    NiD3D10BinaryShader();  // requirement values 0, 0, 0, 0, 0xFFFF; no user data
    ~NiD3D10BinaryShader() override;

    // --- NiShader's operations ---
    // Once: every pass's programs (failures leave the stage empty), the bone parameters from the
    // requirement values (transposed, the second value as registers per bone, world space when the
    // third is 1), then the base's initialisation.
    bool Initialize() override;
    // For every pass and every sampler j below its sampler count: texture j from the draw's
    // texture effects or the texturing property's maps (BindPassTexture); then the base; 0.
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;
    // Alpha property and time controller for the geometry, then the base's answer; false for a
    // null geometry.
    bool AttachToGeometry(NiGeometry* geometry) override;

    // --- the operation added here ---
    // Whether the map has an entry named like a time constant ("time", "sin_time", ...).
    virtual bool UsesTimeConstants(const NiD3D10ShaderConstantMap* map) const;

    // --- the implementation's requirement values, in its order: bones per partition, bone matrix
    // registers, bone calculation method, binormal-tangent method, binormal-tangent UV source ---
    void SetRequirementValues(const uint32_t (&values)[REQUIREMENT_COUNT]);
    uint32_t GetRequirementValue(uint32_t index) const
    {
        return index < REQUIREMENT_COUNT ? m_auiRequirements[index] : 0;
    }

    // --- user-defined data (counted) ---
    NSBUserDefinedDataSet* GetShaderUserDefinedDataSet() const { return m_spShaderUDDataSet; }
    void SetShaderUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spShaderUDDataSet = set; }
    NSBUserDefinedDataSet* GetImplementationUserDefinedDataSet() const { return m_spImplementationUDDataSet; }
    void SetImplementationUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spImplementationUDDataSet = set; }
    // The set at `index`, the array growing as needed; null beyond it.
    void SetPassUserDefinedDataSet(uint32_t index, NSBUserDefinedDataSet* set);
    NSBUserDefinedDataSet* GetPassUserDefinedDataSet(uint32_t index) const;

    // The target a pass program of `programType` is compiled for: a Direct3D 9 vertex or pixel
    // target becomes vs_4_0/ps_4_0 and sets `flags` to BACKWARDS_COMPATIBILITY; any other stays with
    // flags 0.
    static const char* CompileTarget(uint32_t programType, const char* target, uint32_t& flags);

    // Texture j of the pass (see NiD3D10BinaryShader_textures.cpp; j at or past the texture count
    // binds nothing), then the pixel sampler j fields its group does not hold yet: the filter and
    // maximum LOD from the source's filter mode, addresses U and V from its clamp mode (mode 0 when
    // nothing was found). The group is made when the pass has none.
    static void BindPassTexture(NiD3D10Pass& pass, uint32_t j, const NiTexturingProperty* texturing,
                                const NiDynamicEffectState* effectState);

private:
    // Loads the pass's program of `programType` through the program factory.
    static void LoadPassProgram(NiD3D10Pass& pass, uint32_t programType);
    bool AnyMapUsesTime() const;
    bool AnyGroupBlends() const;

    uint32_t m_auiRequirements[REQUIREMENT_COUNT] = {0, 0, 0, 0, 0xFFFF};
    NSBUserDefinedDataSetPtr m_spShaderUDDataSet;
    NSBUserDefinedDataSetPtr m_spImplementationUDDataSet;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUDDataSets;
};

using NiD3D10BinaryShaderPtr = NiPointer<NiD3D10BinaryShader>;
