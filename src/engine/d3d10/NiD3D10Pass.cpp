/*
 * Holds the programs, constant maps, textures and states of one shader pass and puts them on the
 * device for a draw. Setting a program or constant map clears the linked flag, and SetTexture
 * clears the register-map flag; SetConstants and ApplyStates redo the work when they find their
 * flag clear. Pixel textures go through a register map built by matching names from the pixel
 * shader's reflection, while vertex and geometry textures use the slot number as the register
 * number.
 */
#include "engine/d3d10/NiD3D10Pass.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10DeviceState.h"
#include "engine/d3d10/NiD3D10RenderStateManager.h"
#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10TextureData.h"

#include <cstring>

namespace {

// The index of `name` among the first `count` names (exact), or 255.
uint8_t IndexOf(const char* name, const NiSharedString* names, uint32_t count)
{
    // A null name ends the loop at once and gives UNMAPPED; among duplicate names the first index
    // wins. The counts passed in are at most 16, so the index fits in 8 bits and cannot collide
    // with 255.
    for (uint32_t i = 0; name && i < count; ++i) {
        if (!names[i].IsNull() && std::strcmp(names[i], name) == 0) {
            return static_cast<uint8_t>(i);
        }
    }
    return NiD3D10Pass::UNMAPPED;
}

} // namespace

NiD3D10Pass::NiD3D10Pass()
{
    // Until BuildRegisterMaps runs, no pixel register shows a texture, while each sampler register
    // stands for the sampler of the same number.
    std::memset(m_aucTextureMap, UNMAPPED, sizeof(m_aucTextureMap));
    for (uint32_t i = 0; i < MAX_TEXTURES; ++i) {
        m_aucSamplerMap[i] = static_cast<uint8_t>(i);
    }
}

NiD3D10Pass::~NiD3D10Pass() = default;

// --- programs and constant maps ---

void NiD3D10Pass::SetVertexShader(NiD3D10VertexShader* program)
{
    m_spVertexShader = program;
    // Constant maps are linked against a program's reflection, so a new program makes the existing
    // links out of date.
    m_bConstantMapsLinked = false;
}

void NiD3D10Pass::SetGeometryShader(NiD3D10GeometryShader* program)
{
    m_spGeometryShader = program;
    m_bConstantMapsLinked = false;
}

void NiD3D10Pass::SetPixelShader(NiD3D10PixelShader* program)
{
    m_spPixelShader = program;
    m_bConstantMapsLinked = false;
}

NiD3D10ShaderProgram* NiD3D10Pass::GetProgram(uint32_t programType) const
{
    // LinkConstantMaps and SetConstants loop over 0 to 2 and use the same number for the map
    // lists, so these constants must stay within that range.
    switch (programType) {
    case NiGPUProgram::PROGRAM_VERTEX:
        return m_spVertexShader;
    case NiGPUProgram::PROGRAM_PIXEL:
        return m_spPixelShader;
    case NiGPUProgram::PROGRAM_GEOMETRY:
        return m_spGeometryShader;
    default:
        return nullptr;
    }
}

void NiD3D10Pass::SetConstantMap(uint32_t programType, uint32_t index, NiD3D10ShaderConstantMap* map)
{
    m_kMaps.Set(programType, index, map);
    // The new map has not been set up from the program's reflection yet; SetConstants does that
    // before it updates the map.
    m_bConstantMapsLinked = false;
}

uint32_t NiD3D10Pass::GetConstantMapCount(uint32_t programType) const
{
    return m_kMaps.GetCount(programType);
}

NiD3D10ShaderConstantMap* NiD3D10Pass::GetConstantMap(uint32_t programType, uint32_t index) const
{
    return m_kMaps.Get(programType, index);
}

// --- textures and samplers ---

void NiD3D10Pass::SetStageTexture(uint32_t programType, uint32_t index, NiTexture* texture)
{
    if (programType < 3 && index < MAX_TEXTURES) {
        m_aspTextures[programType][index] = texture;
    }
}

NiTexture* NiD3D10Pass::GetStageTexture(uint32_t programType, uint32_t index) const
{
    return programType < 3 && index < MAX_TEXTURES ? m_aspTextures[programType][index].Get() : nullptr;
}

void NiD3D10Pass::SetText(std::string (&texts)[3], uint32_t programType, const char* text)
{
    if (programType < 3) {
        // A std::string must not be assigned a null pointer, hence the empty text.
        texts[programType] = text ? text : "";
    }
}

const char* NiD3D10Pass::GetText(const std::string (&texts)[3], uint32_t programType)
{
    return programType < 3 ? texts[programType].c_str() : "";
}

uint32_t NiD3D10Pass::AddTextureSlot()
{
    if (m_uiTextureCount >= MAX_TEXTURES) {
        return NO_TEXTURE_SLOT;
    }
    // Returns the old count as the new slot: with 3 slots in use the answer is 3 and the count
    // becomes 4.
    return m_uiTextureCount++;
}

bool NiD3D10Pass::SetTexture(uint32_t index, const NiSharedString& name, uint32_t flags, uint16_t part,
                             uint16_t value)
{
    if (index >= MAX_TEXTURES) {
        return false;
    }
    // Index 5 with a count of 2 makes the count 6; slots 2 to 4 then exist without having been
    // given a name, and IndexOf passes over null names.
    if (index >= m_uiTextureCount) {
        m_uiTextureCount = index + 1;
    }
    // `part` can only add bits in the lower 16: flags 0x10000 with part 3 are stored as 0x10003.
    m_auiTextureFlags[index] = flags | part;
    m_ausTextureIndices[index] = value;
    m_akTextureNames[index] = name;
    // The register map is found by texture name, so a changed name needs a new lookup at the next
    // ApplyStates.
    m_bRegisterMapsBuilt = false;
    return true;
}

bool NiD3D10Pass::SetSamplerName(uint32_t index, const NiSharedString& name)
{
    if (index >= MAX_TEXTURES) {
        return false;
    }
    if (index >= m_uiSamplerCount) {
        m_uiSamplerCount = index + 1;
    }
    m_akSamplerNames[index] = name;
    return true;
}

uint32_t NiD3D10Pass::GetTextureFlags(uint32_t index) const
{
    return index < m_uiTextureCount ? m_auiTextureFlags[index] : 0;
}

uint16_t NiD3D10Pass::GetTextureIndex(uint32_t index) const
{
    return index < m_uiTextureCount ? m_ausTextureIndices[index] : 0;
}

// --- the draw ---

uint32_t NiD3D10Pass::ApplyShaderPrograms()
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    NiD3D10DeviceState* state = renderer ? renderer->GetDeviceState() : nullptr;
    if (!state) {
        return 0;
    }
    // A stage without a program is cleared; otherwise the shader of an earlier pass would stay
    // bound and take part in this draw.
    m_spVertexShader ? state->VSSetShader(m_spVertexShader->GetShader()) : state->VSClearShader();
    m_spGeometryShader ? state->GSSetShader(m_spGeometryShader->GetShader()) : state->GSClearShader();
    m_spPixelShader ? state->PSSetShader(m_spPixelShader->GetShader()) : state->PSClearShader();
    return 0;
}

void NiD3D10Pass::LinkConstantMaps()
{
    for (uint32_t type = 0; type < 3; ++type) {
        NiD3D10ShaderProgram* program = GetProgram(type);
        if (!program || !program->GetShaderReflection()) {
            continue;
        }
        for (const NiD3D10ShaderConstantMapPtr& map : m_kMaps.Of(type)) {
            if (map) {
                map->SetupConstantBuffer(program->GetShaderReflection());
            }
        }
    }
    m_bConstantMapsLinked = true;
}

uint32_t NiD3D10Pass::SetConstants(const NiD3D10ShaderConstantMap::DrawInputs& inputs)
{
    // Linking has to come before UpdateAndBind, which works on maps whose constant buffers are set
    // up.
    if (!m_bConstantMapsLinked) {
        LinkConstantMaps();
    }
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    NiD3D10ConstantBufferCache* cache = renderer ? renderer->GetConstantBufferCache() : nullptr;
    for (uint32_t type = 0; type < 3; ++type) {
        if (NiD3D10ShaderProgram* program = GetProgram(type)) {
            m_kMaps.UpdateAndBind(type, program, inputs, cache);
        }
    }
    return 0;
}

void NiD3D10Pass::BuildRegisterMaps()
{
    // Back to the constructor's defaults, so a register the pixel shader does not use keeps no
    // entry from an earlier build.
    std::memset(m_aucTextureMap, UNMAPPED, sizeof(m_aucTextureMap));
    for (uint32_t i = 0; i < MAX_TEXTURES; ++i) {
        m_aucSamplerMap[i] = static_cast<uint8_t>(i);
    }
    ID3D10ShaderReflection* reflection = m_spPixelShader ? m_spPixelShader->GetShaderReflection() : nullptr;
    if (reflection) {
        D3D10_SHADER_DESC desc = {};
        if (FAILED(reflection->GetDesc(&desc))) {
            return;  // tried again at the next draw
        }
        for (UINT i = 0; i < desc.BoundResources; ++i) {
            D3D10_SHADER_INPUT_BIND_DESC bind = {};
            // A failure here leaves the maps partly filled but the flag clear, so the next
            // ApplyStates starts over from the defaults.
            if (FAILED(reflection->GetResourceBindingDesc(i, &bind))) {
                return;
            }
            // Anything that is not a sampler goes to the texture map below. Without this skip, a
            // constant buffer at bind point 0 whose name matches no texture would overwrite
            // texture register 0 with 255.
            if (bind.Type == D3D10_SIT_CBUFFER || bind.Type == D3D10_SIT_TBUFFER) {
                continue;
            }
            const bool sampler = bind.Type == D3D10_SIT_SAMPLER;
            uint8_t* map = sampler ? m_aucSamplerMap : m_aucTextureMap;
            const uint8_t found = sampler ? IndexOf(bind.Name, m_akSamplerNames, m_uiSamplerCount)
                                          : IndexOf(bind.Name, m_akTextureNames, m_uiTextureCount);
            // A resource with bind point 2 and bind count 3 gives registers 2, 3 and 4 the same
            // slot; registers from 16 up are dropped to stay inside the map. A sampler whose name
            // is not found turns its default entry into 255.
            for (UINT r = bind.BindPoint; r < bind.BindPoint + bind.BindCount && r < MAX_TEXTURES; ++r) {
                map[r] = found;
            }
        }
    }
    // Also reached without a pixel program or reflection; the defaults then stand and count as
    // built.
    m_bRegisterMapsBuilt = true;
}

uint32_t NiD3D10Pass::ApplyTextures()
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    NiD3D10DeviceState* state = renderer ? renderer->GetDeviceState() : nullptr;
    if (!state) {
        return 0;
    }
    // CollectViews writes all 16 entries at each call, so one array serves the three stages
    // without views leaking from one to the next.
    ID3D10ShaderResourceView* views[MAX_TEXTURES] = {};
    if (m_spVertexShader) {
        CollectViews(NiGPUProgram::PROGRAM_VERTEX, nullptr, views);
        state->VSSetShaderResources(0, MAX_TEXTURES, views);
    } else {
        state->VSClearShaderResources();
    }
    if (m_spGeometryShader) {
        CollectViews(NiGPUProgram::PROGRAM_GEOMETRY, nullptr, views);
        state->GSSetShaderResources(0, MAX_TEXTURES, views);
    } else {
        state->GSClearShaderResources();
    }
    // Pixel registers follow the register map: register r shows texture slot map[r].
    CollectViews(NiGPUProgram::PROGRAM_PIXEL, m_aucTextureMap, views);
    state->PSSetShaderResources(0, MAX_TEXTURES, views);
    return 0;
}

void NiD3D10Pass::CollectViews(uint32_t programType, const uint8_t* registerMap,
                               ID3D10ShaderResourceView* (&views)[MAX_TEXTURES]) const
{
    for (uint32_t reg = 0; reg < MAX_TEXTURES; ++reg) {
        // With registerMap[0] = 3, register 0 gets the view of texture slot 3. UNMAPPED (255)
        // fails the range test below and gives a null view, which leaves that register empty.
        const uint32_t slot = registerMap ? registerMap[reg] : reg;
        views[reg] = slot < MAX_TEXTURES ? NiD3D10TextureData::ViewOf(m_aspTextures[programType][slot]) : nullptr;
    }
}

uint32_t NiD3D10Pass::ApplyStates()
{
    if (!m_bRegisterMapsBuilt) {
        BuildRegisterMaps();
    }
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    if (m_spRenderStateGroup) {
        // The pixel program's sampler registers take the states of the samplers they are named for.
        m_spRenderStateGroup->SetSamplerSlots(NiGPUProgram::PROGRAM_PIXEL, m_aucSamplerMap);
        if (renderer && renderer->GetRenderStateManager()) {
            renderer->GetRenderStateManager()->ApplyRenderStateGroup(*m_spRenderStateGroup);
        }
    }
    // ApplyTextures does not build the register map itself, so it runs here, after the build
    // above. Called on its own before the first build, it finds 255 in each entry and binds only
    // null views to the pixel stage.
    ApplyTextures();
    return 0;
}
