// NSBImplementation and NSBPass on Direct3D 9: an implementation's requirements, constant maps,
// render states and passes copied into an NiBinaryShader.
#include "engine/shaderlib/NSBImplementation.h"

#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiBinaryShader.h"

namespace {

// A list filled from the group, or null for a missing or empty group. False when the group has
// entries but could not be applied.
bool BuildRenderStates(const NSBStateGroup* group, NiD3DRenderStateList*& list)
{
    // Cleared first, so a true result with a null list tells the caller there are no states to
    // apply.
    list = nullptr;
    if (!group || group->GetStateCount() == 0) {
        return true;
    }
    list = NiD3DRenderStateList::GetFreeList();
    if (!list || !group->ApplyToRenderStates(list)) {
        // A list that could not be filled goes back to where GetFreeList took it from, and the
        // pointer is cleared so the caller cannot go on using it.
        NiD3DRenderStateList::ReturnList(list);
        list = nullptr;
        return false;
    }
    return true;
}

// Looks at slot 0 only: when that slot is empty the result is null, even if later slots hold maps.
// `vertex` picks which of the map's two conversions is used.
NiPointer<NiD3DShaderConstantMap> FirstMap(const NSBConstantMapList* maps, bool vertex, const NiShaderInfo* info)
{
    const NSBConstantMap* map = maps && maps->GetCount() > 0 ? maps->GetAt(0) : nullptr;
    if (!map) {
        return nullptr;
    }
    return vertex ? map->GetVertexConstantMap(info) : map->GetPixelConstantMap(info);
}

} // namespace

// Works through requirements, constant maps, render states and passes in that order. A failure
// returns at once: values already set stay in the shader, and the cached shader is not replaced.
bool NSBImplementation::SetupNiBinaryShader(NiBinaryShader& shader, const NiShaderInfo* info)
{
    if (const NSBRequirements* requirements = FindRequirements()) {
        shader.SetUsesNiRenderState(requirements->UsesNiRenderState());
        shader.SetUsesNiLightState(requirements->UsesNiLightState());
        shader.SetBonesPerPartition(requirements->GetBonesPerPartition());
        shader.SetBinormalTangentMethod(requirements->GetBinormalTangentMethod());
        shader.SetBinormalTangentUVSource(requirements->GetBinormalTangentUVSource());
        shader.SetBoneMatrixRegisters(requirements->GetBoneMatrixRegisters());
        shader.SetBoneCalcMethod(requirements->GetBoneCalcMethod());
    } else {
        // Every value is written in this branch too, so a shader that was set up before keeps none
        // of its old requirement values.
        shader.SetUsesNiRenderState(false);
        shader.SetUsesNiLightState(false);
        shader.SetBonesPerPartition(0);
        shader.SetBinormalTangentMethod(0);
        shader.SetBinormalTangentUVSource(0xFFFF);
        shader.SetBoneMatrixRegisters(0);
        shader.SetBoneCalcMethod(0);
    }

    shader.SetVertexConstantMap(FirstMap(&m_kVertexMaps, true, info));
    shader.SetPixelConstantMap(FirstMap(&m_kPixelMaps, false, info));

    NiD3DRenderStateList* states = nullptr;
    if (!BuildRenderStates(m_pkRenderStateGroup.get(), states)) {
        return false;
    }
    shader.SetRenderStates(states);

    // Numbers the shader's passes separately from the slots: with passes in slots 0 and 2, slot 2
    // becomes pass 1.
    uint32_t stored = 0;
    for (unsigned int i = 0; i < GetPassCount(); ++i) {
        NSBPass* pass = GetPass(i, false);
        if (!pass) {
            continue;
        }
        // Tested before a Direct3D pass is created, so this exit has no reference to give up.
        if (pass->HasProgram(NSBPass::PROGRAM_VERTEX) && !m_kPackingDef.IsSet()) {
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR: NSBImplementation::SetupNiBinaryShader\n"
                                          "    Failed to find packing definition for implementation that uses "
                                          "vertex shaders.\n"
                                          "    Shader %s, implementation %s\n",
                                          shader.GetName().CStr() ? shader.GetName().CStr() : "",
                                          GetName() ? GetName() : "");
            return false;
        }
        // The implementation's flag is only ever switched on in a pass, never off. It has to
        // happen before FillDirect3DPass, which copies the pass's own flag, and it stays set in
        // the stored pass afterwards.
        if (m_bSoftwareVP) {
            pass->SetSoftwareVP(true);
        }
        NiD3DShaderPass* d3dPass = nullptr;
        NiD3DShaderPass::CreateNewPass(d3dPass);
        if (!d3dPass) {
            return false;
        }
        // Filled before it is stored, so a pass that fails never reaches the shader and uses up no
        // number.
        const bool filled = pass->FillDirect3DPass(d3dPass, info);
        if (filled) {
            shader.SetPass(stored++, d3dPass);
        }
        d3dPass->DecRefCount();  // the shader's reference remains, when it took one
        if (!filled) {
            return false;
        }
    }
    SetCachedShader(&shader);
    return true;
}

// Sets states and constant maps first, then programs, then stages, and last the textures, which
// need the stages in place. A false result can leave the pass partly filled; SetupNiBinaryShader
// then releases it without storing it.
bool NSBPass::FillDirect3DPass(NiD3DShaderPass* pass, const NiShaderInfo* info)
{
    if (!pass) {
        return false;
    }
    NiD3DRenderStateList* states = nullptr;
    if (!BuildRenderStates(m_pkRenderStateGroup.get(), states)) {
        return false;
    }
    // The list is handed over only when it differs from the one the pass has; null counts as a
    // difference and replaces an old list.
    if (states != pass->GetRenderStateList()) {
        pass->SetRenderStateList(states);
    }
    pass->SetVertexConstantMap(FirstMap(&m_kVertexMaps, true, info));
    pass->SetPixelConstantMap(FirstMap(&m_kPixelMaps, false, info));

    if (!NiDX9Renderer::GetCurrentDX9()) {
        return false;
    }
    pass->SetVertexShaderProgramFileName(GetProgramFile(PROGRAM_VERTEX, FILE_DX9));
    pass->SetPixelShaderProgramFileName(GetProgramFile(PROGRAM_PIXEL, FILE_DX9));
    pass->SetVertexShaderProgramEntryPoint(GetProgramEntryPoint(PROGRAM_VERTEX));
    pass->SetVertexShaderProgramShaderTarget(GetProgramShaderTarget(PROGRAM_VERTEX));
    pass->SetPixelShaderProgramEntryPoint(GetProgramEntryPoint(PROGRAM_PIXEL));
    pass->SetPixelShaderProgramShaderTarget(GetProgramShaderTarget(PROGRAM_PIXEL));
    pass->SetSoftwareVertexProcessing(m_bSoftwareVP);

    // Stage slots are matched to samplers by index, so one slot too many fails the whole pass: a
    // count of 17 against a limit of 16 stores no stage at all.
    if (GetStageCount() > NiD3DShaderPass::GetMaxSamplers()) {
        return false;
    }
    for (unsigned int i = 0; i < GetStageCount(); ++i) {
        const NSBTextureStage* stage = m_kStages.GetAt(i);
        if (!stage) {
            continue;
        }
        // A stage the pass already has is refilled in place. Only one made here carries a
        // reference that this method must give up, which `created` records.
        NiD3DPassStage* d3dStage = pass->GetStage(i);
        bool created = false;
        if (!d3dStage) {
            NiD3DPassStage::CreateNewStage(d3dStage);
            created = d3dStage != nullptr;
        }
        // Also false when no stage could be created, so the null pointer is neither filled nor
        // stored.
        const bool filled = d3dStage && stage->FillDirect3DStage(d3dStage);
        if (filled) {
            // Has to come before the release below, or a new stage could lose its last reference
            // before the pass takes one.
            pass->SetStage(i, d3dStage);
        }
        if (created) {
            d3dStage->DecRefCount();  // the pass's reference remains, when it took one
        }
        if (!filled) {
            return false;
        }
    }
    // Texture j goes to stage j, and surplus textures are ignored: 3 textures with 2 stages fill
    // stages 0 and 1. A slot without a texture or a stage is skipped, and the result of the fill
    // does not affect the pass.
    const unsigned int textures = std::min(GetTextureCount(), GetStageCount());
    for (unsigned int j = 0; j < textures; ++j) {
        const NSBTexture* texture = m_kTextures.GetAt(j);
        NiD3DPassStage* d3dStage = pass->GetStage(j);
        if (texture && d3dStage) {
            texture->FillDirect3DStage(d3dStage);
        }
    }
    return true;
}
