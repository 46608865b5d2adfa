#pragma once
// The Direct3D 9 shader built from one implementation of a binary shader (NSBShader::GetD3DShader
// fills it). On top of NiD3DShader it loads the programs its passes name from files, gives the
// geometry it is attached to an alpha property and a time controller when its states and constants
// ask for them, picks each texture stage's texture from the object's maps or dynamic effects before
// every draw, and uploads bone matrices for skinned geometry.
//
// Program files: a pass's file name loses its folder (the program factory searches the program
// directories) and gets ".vsh"/".psh" when it has no extension; the program is named
// "<file name as given>##<entry point>", or the file name alone without an entry point. A program
// that does not load leaves the pass without it.
//
// Main thread only, like the renderer.

#include "engine/dx9/NiD3DShader.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"

#include <cstdint>
#include <string>
#include <vector>

class NiD3DPassStage;
class NiTexturingProperty;

class NiBinaryShader : public NiD3DShader {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiBinaryShader", below NiD3DShader

    // The bone-matrix kind that asks for the extra world-space skin matrix.
    static constexpr uint32_t BONE_MATRIX_WORLD_SPACE = 1;
    // The names of the time constants that give a geometry its time controller.
    static constexpr const char* TIME_CONSTANT_NAMES[] = {"time", "sin_time", "cos_time", "tan_time",
                                                          "time_sin_cos_tan"};
    static bool IsTimeConstantName(const char* name);
    // Whether a constant map (of either renderer) has an entry named like a time constant.
    template <class Map>
    static bool HasTimeConstant(const Map* map)
    {
        if (!map) {
            return false;
        }
        for (const char* time : TIME_CONSTANT_NAMES) {
            if (map->GetEntry(time)) {
                return true;
            }
        }
        return false;
    }

    NiBinaryShader();  // no passes; binormal-tangent UV source 0xFFFF
    ~NiBinaryShader() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // --- NiShader's operations ---
    // Once: NiD3DShader's initialisation, then every pass's programs (failures ignored).
    bool Initialize() override;
    // Alpha property, time controller and software vertex processing for the geometry, then
    // NiD3DShader's attachment. False for a null geometry.
    bool AttachToGeometry(NiGeometry* geometry) override;
    // Binds every pass stage's texture; 0.
    uint32_t UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                           NiPropertyState* propertyState, NiDynamicEffectState* effectState, const NiTransform& world,
                           const NiBound& worldBound) override;
    // More than four bones per partition: the fixed-function vertex blender. Otherwise a pass
    // without a vertex program is NiD3DShader's; a vertex-program pass gets the bone matrices.
    uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                  RenderData* renderData, NiPropertyState* propertyState,
                                  NiDynamicEffectState* effectState, const NiTransform& world,
                                  const NiBound& worldBound) override;

    // --- passes and their data ---
    // Stores the pass (counted) at `index`, growing the pass array; the pass count covers it.
    void SetPass(uint32_t index, NiD3DShaderPass* pass);
    // The set (counted) at `index`, growing the array as needed.
    void SetPassUserDefinedDataSet(uint32_t index, NSBUserDefinedDataSet* set);
    NSBUserDefinedDataSet* GetPassUserDefinedDataSet(uint32_t index) const;  // null beyond
    NSBUserDefinedDataSet* GetShaderUserDefinedDataSet() const { return m_spShaderUDDataSet; }
    void SetShaderUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spShaderUDDataSet = set; }
    NSBUserDefinedDataSet* GetImplementationUserDefinedDataSet() const { return m_spImplementationUDDataSet; }
    void SetImplementationUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spImplementationUDDataSet = set; }

    // The states applied around the whole object (the old list goes back to its pool).
    void SetRenderStates(NiD3DRenderStateList* list) { SetRenderStateList(list); }

    // --- what the implementation's requirements set ---
    void SetUsesNiRenderState(bool uses) { SetConfigurationFlag(uses); }
    bool GetUsesNiRenderState() const { return GetApplyPropertyStates(); }
    void SetUsesNiLightState(bool uses) { SetApplyLights(uses); }
    bool GetUsesNiLightState() const { return GetApplyLights(); }
    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(uint32_t bones) { m_uiBonesPerPartition = bones; }
    uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(uint32_t registers) { m_uiBoneMatrixRegisters = registers; }
    uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(uint32_t method) { m_uiBoneCalcMethod = method; }
    uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(uint32_t method) { m_uiBinormalTangentMethod = method; }
    uint32_t GetBinormalTangentUVSource() const { return m_uiBinormalTangentUVSource; }
    void SetBinormalTangentUVSource(uint32_t source) { m_uiBinormalTangentUVSource = source; }

    // The file and program names a pass program is loaded under (see the top of this file); false
    // for a null or empty file name or a name longer than 259 characters.
    static bool GetProgramNames(const char* fileName, const char* entryPoint, const char* defaultExtension,
                                std::string& fileToLoad, std::string& programName);

    // Resolves one stage's texture for a draw (texture and object texture flags of the stage) and
    // sets its use-map sampler states from the source's clamp and filter modes.
    static void BindStageTexture(NiD3DPassStage* stage, const NiTexturingProperty* texturing,
                                 const NiDynamicEffectState* effectState);

private:
    void LoadPassPrograms(NiD3DShaderPass* pass);

    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBoneMatrixRegisters = 0;
    uint32_t m_uiBoneCalcMethod = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    uint32_t m_uiLastVertexBlend = 0xFFFFFFFF;  // what the fixed-function blender path set last
    NSBUserDefinedDataSetPtr m_spShaderUDDataSet;
    NSBUserDefinedDataSetPtr m_spImplementationUDDataSet;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUDDataSets;
};

using NiBinaryShaderPtr = NiPointer<NiBinaryShader>;
