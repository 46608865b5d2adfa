/*
 * Holds what one drawing pass needs (texture stages, a render-state list, shader programs with
 * their constant maps) and sends it to the renderer's render-state manager. SetupRenderingPass
 * applies states and stages, SetupShaderPrograms binds the programs or the fixed-function vertex
 * format, and PostProcessRenderingPass restores the render states after the draw. The device
 * limits are static and shared by all passes; they size new passes and bound the stages that can
 * be set or disabled.
 */
#include "engine/dx9/NiD3DShaderPass.h"

#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"

#include <algorithm>

uint32_t NiD3DShaderPass::ms_uiMaxTextureBlendStages = 2;
uint32_t NiD3DShaderPass::ms_uiMaxSimultaneousTextures = 2;
uint32_t NiD3DShaderPass::ms_uiMaxSamplers = 2;

NiD3DShaderPass::NiD3DShaderPass() : m_kStages(ms_uiMaxTextureBlendStages)
{
}

NiD3DShaderPass::~NiD3DShaderPass()
{
    NiD3DRenderStateList::ReturnList(m_pkRenderStates);
}

// --- statics ---

void NiD3DShaderPass::InitializeDeviceLimits(const D3DCAPS9& caps)
{
    const uint32_t blendStages = caps.MaxTextureBlendStages;
    // From pixel shader 2.0 on there are 16 samplers whatever the number of blend stages; below
    // that the two counts are equal. A device with 8 blend stages gets 16 samplers with 2.0 and 8
    // with 1.4.
    SetDeviceLimits(blendStages, caps.MaxSimultaneousTextures,
                    caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? 16u : blendStages);
}

void NiD3DShaderPass::SetDeviceLimits(uint32_t blendStages, uint32_t simultaneousTextures, uint32_t samplers)
{
    // The render-state mirror holds 16 stages; nothing beyond it can be set.
    const uint32_t most = NiDX9RenderStateManager::MAX_STAGES;
    ms_uiMaxTextureBlendStages = std::min(blendStages, most);
    ms_uiMaxSimultaneousTextures = std::min(simultaneousTextures, most);
    ms_uiMaxSamplers = std::min(samplers, most);
}

void NiD3DShaderPass::Clear()
{
    m_spPixelShader = nullptr;
    m_spVertexShader = nullptr;
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    for (std::string* text :
         {&m_kPixelFile, &m_kPixelEntry, &m_kPixelTarget, &m_kVertexFile, &m_kVertexEntry, &m_kVertexTarget}) {
        text->clear();
    }
    // The list goes back to the free lists and is not deleted. The pointer has to be cleared as
    // well, or the next GetOrCreateRenderStateList would return a list the pass no longer owns.
    NiD3DRenderStateList::ReturnList(m_pkRenderStates);
    m_pkRenderStates = nullptr;
    for (NiD3DPassStagePtr& stage : m_kStages) {
        stage = nullptr;
    }
    m_usStageSize = 0;
    m_usStageEntries = 0;
    m_uiCurrentStage = 0;
    m_uiStageCount = 0;
    m_uiTextureCount = 0;
    m_bSoftwareVertexProcessing = false;
}

// --- stages ---

uint32_t NiD3DShaderPass::SetStage(uint32_t index, NiD3DPassStage* stage)
{
    // Here 1 means refused and 0 means stored. The bound is the sampler count, which can be higher
    // than the number of blend stages.
    if (index >= ms_uiMaxSamplers) {
        return 1;
    }
    if (index >= m_kStages.size()) {
        // Grows with a few spare slots, so that adding stages one by one doesn't resize each time.
        // Index 5 in an array of 2 gives 9 slots.
        m_kStages.resize(index + 4);
    }
    // Compares the old slot with the new value, so it has to run before the assignment. Replacing
    // one stage by another leaves the count alone.
    if (m_kStages[index] && !stage) {
        --m_usStageEntries;
    } else if (!m_kStages[index] && stage) {
        ++m_usStageEntries;
    }
    m_kStages[index] = stage;
    m_usStageSize = static_cast<uint16_t>(std::max<uint32_t>(m_usStageSize, index + 1));
    if (stage) {
        stage->SetStageIndex(index);
        // Moves the next free position along when stages are added in order: setting 0, 1 and 2
        // takes it to 3. Clearing stage 2 then takes it back to 2.
        if (m_uiCurrentStage == index) {
            m_uiCurrentStage = index + 1;
        }
        ++m_uiStageCount;
        if (stage->GetTexture()) {
            ++m_uiTextureCount;
        }
    } else if (m_uiCurrentStage == index + 1) {
        m_uiCurrentStage = index;
    }
    return 0;
}

NiD3DPassStage* NiD3DShaderPass::GetStage(uint32_t index) const
{
    return index < m_kStages.size() ? static_cast<NiD3DPassStage*>(m_kStages[index]) : nullptr;
}

bool NiD3DShaderPass::CheckStages(uint32_t extraStages, uint32_t extraTextures) const
{
    // Stages and textures have separate limits. With 8 stages, 4 textures, a current stage of 3
    // and 2 textures in use, one more of each fits, but two more textures fail because 2 + 3 is
    // above 4.
    return ms_uiMaxTextureBlendStages >= extraStages + m_uiCurrentStage &&
           ms_uiMaxSimultaneousTextures >= extraTextures + m_uiTextureCount &&
           ms_uiMaxSimultaneousTextures >= extraTextures + m_uiCurrentStage;
}

// --- render states ---

NiD3DRenderStateList* NiD3DShaderPass::GetOrCreateRenderStateList()
{
    if (!m_pkRenderStates) {
        m_pkRenderStates = NiD3DRenderStateList::GetFreeList();
    }
    return m_pkRenderStates;
}

void NiD3DShaderPass::SetRenderStateList(NiD3DRenderStateList* list)
{
    // The pass takes over the new list and gives the old one back. Without this test, setting the
    // same list again would return it to the free lists while the pass still uses it.
    if (list != m_pkRenderStates) {
        NiD3DRenderStateList::ReturnList(m_pkRenderStates);
        m_pkRenderStates = list;
    }
}

// --- one pass of drawing ---

uint32_t NiD3DShaderPass::SetupRenderingPass()
{
    NiDX9RenderStateManager* manager = GetD3DRenderer() ? GetD3DRenderer()->GetRenderState() : nullptr;
    if (!manager) {
        return 0;
    }
    // A vertex shader's own setting takes precedence; the flag of the pass counts only when there
    // is no vertex shader.
    manager->SetSoftwareVertexProcessing(m_spVertexShader ? m_spVertexShader->GetSoftwareVertexProcessing()
                                                          : m_bSoftwareVertexProcessing);
    if (m_pkRenderStates) {
        m_pkRenderStates->SetRenderStates();
    }
    uint32_t result = 0;
    uint32_t i = 0;
    for (; i < m_usStageSize; ++i) {
        // Setup stops at the first empty slot, so stages behind a gap are not applied.
        // DisableStagesFrom then turns off everything from the gap onwards.
        if (!m_kStages[i]) {
            break;
        }
        result = m_kStages[i]->Setup();
    }
    if (i < ms_uiMaxSamplers) {
        DisableStagesFrom(i);
    }
    return result;
}

void NiD3DShaderPass::DisableStagesFrom(uint32_t first)
{
    NiDX9RenderStateManager* manager = GetD3DRenderer()->GetRenderState();
    for (uint32_t stage = first; stage < ms_uiMaxTextureBlendStages; ++stage) {
        manager->SetTexture(stage, nullptr);
        manager->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        manager->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        manager->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    }
    // Samplers beyond the blend stages have only a texture to clear. With `first` 3, 8 blend
    // stages and 16 samplers, the loop above covers 3 to 7 and this one 8 to 15.
    for (uint32_t sampler = std::max(first, ms_uiMaxTextureBlendStages); sampler < ms_uiMaxSamplers; ++sampler) {
        manager->SetTexture(sampler, nullptr);
    }
}

uint32_t NiD3DShaderPass::SetupShaderPrograms(NiGeometry* geometry, const NiSkinInstance* skin,
                                              const NiSkinPartition::Partition* partition,
                                              NiDX9GeometryBufferData* bufferData, const NiPropertyState* state,
                                              const NiDynamicEffectState* effects, const NiTransform& world,
                                              const NiBound& worldBound, uint32_t pass)
{
    NiDX9RenderStateManager* manager = GetD3DRenderer() ? GetD3DRenderer()->GetRenderState() : nullptr;
    if (!manager) {
        return 0;
    }
    if (m_spPixelShader) {
        manager->SetPixelShader(m_spPixelShader->GetShaderHandle());
        if (m_spPixelConstantMap) {
            m_spPixelConstantMap->SetShaderConstants(m_spPixelShader, geometry, skin, partition, bufferData, state,
                                                     effects, world, worldBound, pass, false);
        }
    } else if (manager->GetPixelShader()) {
        manager->SetPixelShader(nullptr);
    }
    if (m_spVertexShader) {
        manager->SetVertexShader(m_spVertexShader->GetShaderHandle());
        if (m_spVertexConstantMap) {
            m_spVertexConstantMap->SetShaderConstants(m_spVertexShader, geometry, skin, partition, bufferData, state,
                                                      effects, world, worldBound, pass, false);
        }
        // Vertex programs write their own texture coordinates: each stage reads its own set, and
        // only a projection asked for by the stage is kept.
        for (uint32_t i = 0; i < ms_uiMaxTextureBlendStages; ++i) {
            manager->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
            DWORD flags = 0;
            bool saved = false;
            const NiD3DPassStage* stage = GetStage(i);
            // Only the projection bit is carried over from the stage's list. Other transform
            // flags, such as a coordinate count, are replaced by 0.
            const bool projected = stage && stage->GetStateList() &&
                                   stage->GetStateList()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, flags, saved) &&
                                   (flags & D3DTTFF_PROJECTED) != 0;
            manager->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, projected ? D3DTTFF_PROJECTED : 0);
        }
        // With a vertex shader the method ends here, so the FVF or vertex declaration below is set
        // only for fixed-function vertex processing.
        return 0;
    }
    if (manager->GetVertexShader()) {
        manager->SetVertexShader(nullptr);
    }
    // Without a record from the caller, the partition's own one comes before that of the whole
    // mesh, because it describes the vertices of that partition.
    if (!bufferData) {
        if (partition) {
            bufferData = static_cast<NiDX9GeometryBufferData*>(partition->m_pkRendererData);
        } else if (geometry && geometry->GetModelData()) {
            bufferData = static_cast<NiDX9GeometryBufferData*>(geometry->GetModelData()->GetRendererData());
        }
    }
    if (!bufferData) {
        return 0;
    }
    // A non-zero FVF wins over a declaration. PackVertices sets the FVF to 0 for this reason, so
    // geometry packed by a shader declaration takes the second branch.
    if (bufferData->GetFVF() != 0) {
        manager->SetFVF(bufferData->GetFVF());
    } else if (bufferData->GetVertexDeclaration()) {
        manager->SetVertexDeclaration(bufferData->GetVertexDeclaration());
    }
    return 0;
}

uint32_t NiD3DShaderPass::PostProcessRenderingPass()
{
    if (m_pkRenderStates) {
        // Counterpart of the SetRenderStates call in SetupRenderingPass. Texture stages and shader
        // programs are not restored here; the next pass sets its own.
        m_pkRenderStates->RestoreRenderStates();
    }
    return 0;
}
