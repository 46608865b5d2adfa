/*
 * Runs geometry through the passes of a shader: render states, transforms, programs with their
 * constants, and vertex buffers. PreProcessPipeline and FinishPipeline bracket the draw, the first
 * applying the shader's render states and the second restoring the saved ones. FirstPass and
 * AdvancePass choose the current pass and its index, which the per-pass methods between them read,
 * so FirstPass must run before those. Separately, AttachToGeometry prepares a cache of extra data
 * for constant lookups, and the device resource methods drop and rebuild the programs of the
 * passes.
 */
#include "engine/dx9/NiD3DShader.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiD3DShader, NiD3DShaderInterface);

namespace {

// The vertex-blend state for `bones` bones per vertex (none beyond the table).
DWORD VertexBlendFor(uint32_t bones)
{
    constexpr uint32_t kEntries = std::size(NiDX9RenderStateManager::VERTEX_BLEND);
    return NiDX9RenderStateManager::VERTEX_BLEND[std::min(bones, kEntries - 1)];
}

// Geometry data whose consistency is volatile (the top four bits of the flag word are 8).
bool IsVolatile(const NiGeometryData* data)
{
    // The low twelve bits play no part: 0x8003 shifted right by 12 gives 8 and matches, while
    // 0x4003 gives 4 and does not.
    return data && (data->GetDirtyFlags() >> 12) == 8;
}

// The Direct3D declaration of a geometry's shader declaration, when it is this renderer's kind.
IDirect3DVertexDeclaration9* D3DDeclarationOf(NiShaderDeclaration* declaration)
{
    auto* d3dDeclaration = NiTypeCastTo<NiD3DShaderDeclaration>(declaration);
    return d3dDeclaration ? d3dDeclaration->BuildDirect3DDeclaration() : nullptr;
}

}  // namespace

NiD3DShader::NiD3DShader()
{
    m_kPasses.reserve(2);
}

NiD3DShader::~NiD3DShader()
{
    // Unregistering comes first, so the renderer drops this shader from its list before the
    // members are taken apart.
    if (NiDX9Renderer* renderer = GetD3DRenderer()) {
        renderer->UnregisterShader(this);
    }
    m_bInitialized = false;
    // Hands the owned list back through ReturnList, which pools or deletes it.
    SetRenderStateList(nullptr);
    m_kPasses.clear();
    m_kPasses.shrink_to_fit();
    m_spCurrentPass = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelConstantMap = nullptr;
    m_spDeclaration = nullptr;
}

bool NiD3DShader::Initialize()
{
    // Without a current renderer the call fails before anything is bound or registered.
    auto* renderer = NiDX9Renderer::GetCurrentDX9();
    if (!renderer) {
        return false;
    }
    // The binding must be in place by the time the shader is registered, since the destructor
    // unregisters through the bound renderer.
    SetD3DRenderer(renderer);
    // In the renderer's list, a bound shader hears of resets and is unbound when the renderer goes.
    renderer->RegisterShader(this);
    return NiD3DShaderInterface::Initialize();
}

// --- the protocol ---

uint32_t NiD3DShader::PreProcessPipeline(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState* propertyState,
                                         NiDynamicEffectState* effectState, const NiTransform&, const NiBound&)
{
    // ReleaseDeviceResources clears this flag too, so draws are turned away until the programs
    // have been recreated.
    if (!m_bInitialized) {
        return NOT_INITIALIZED;
    }
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    if (m_bApplyPropertyStates && manager && propertyState) {
        manager->UpdateRenderState(propertyState);
    }
    NiDX9Renderer* renderer = GetD3DRenderer();
    if (m_bApplyLights && renderer && renderer->GetLightManager()) {
        // Both stay null when there is no property state, and the light manager is still called
        // with the effect state.
        const NiTexturingProperty* texturing = nullptr;
        const NiVertexColorProperty* vertexColor = nullptr;
        if (propertyState) {
            texturing = static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING));
            vertexColor =
                static_cast<const NiVertexColorProperty*>(propertyState->GetProperty(NiProperty::TYPE_VERTEX_COLOR));
        }
        renderer->GetLightManager()->SetState(effectState, texturing, vertexColor);
    }
    // Applied after the property states, so the shader's own value wins where both set the same
    // state.
    if (m_pkRenderStates) {
        m_pkRenderStates->SetRenderStates();
    }
    return 0;
}

uint32_t NiD3DShader::UpdateForDraw(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                    const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiD3DShader::BeginPassState(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*,
                                     NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    // Having no current pass counts as success, not as an error.
    return m_spCurrentPass ? m_spCurrentPass->SetupRenderingPass() : 0;
}

uint32_t NiD3DShader::SetupTransformations(NiGeometry*, NiSkinInstance* skin, SkinPartition* partition, RenderData*,
                                           NiPropertyState*, NiDynamicEffectState*, const NiTransform& world,
                                           const NiBound&)
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    if (!renderer || !manager) {
        return 0;
    }
    if (partition) {
        // Bone matrices are calculated in pass 0; later passes reuse them and set just the blend
        // state and the partition's transform.
        if (m_uiCurrentPass == 0 && skin) {
            renderer->CalculateBoneMatrices(skin, world, false, 4, true);
        }
        manager->SetRenderState(D3DRS_VERTEXBLEND, VertexBlendFor(partition->m_usBonesPerVertex));
        // Without a partition, the world transform set in pass 0 carries over to later passes
        // unless the renderer asks for it in each pass.
        renderer->SetSkinnedModelTransform(skin, partition, world);
    } else if (m_uiCurrentPass == 0 || renderer->GetPerPassWorldTransform()) {
        // Zero bones replaces the blend state that an earlier skinned draw may have left behind.
        manager->SetRenderState(D3DRS_VERTEXBLEND, VertexBlendFor(0));
        renderer->SetModelTransform(world, true);
    }
    return 0;
}

uint32_t NiD3DShader::SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin, SkinPartition* partition,
                                          RenderData* renderData, NiPropertyState* propertyState,
                                          NiDynamicEffectState* effectState, const NiTransform& world,
                                          const NiBound& worldBound)
{
    // Each pass looks its attributes up from the front of the cache again, so the cursors left by
    // the previous pass are rewound.
    if (NiSCMExtraData* cache = NiSCMExtraData::FindIn(geometry)) {
        cache->ResetCursors();
    }
    uint32_t result = 0;
    auto* bufferData = static_cast<NiDX9GeometryBufferData*>(renderData);
    if (m_spCurrentPass) {
        // This result is what the method returns in the end; a failure here does not skip the
        // constant maps or the vertex declaration below.
        result = m_spCurrentPass->SetupShaderPrograms(geometry, skin, partition, bufferData, propertyState,
                                                      effectState, world, worldBound, m_uiCurrentPass);
        // The shader-level maps go into this pass's programs; their results do not stop the draw.
        if (m_spPixelConstantMap && m_spCurrentPass->GetPixelShader()) {
            m_spPixelConstantMap->SetShaderConstants(m_spCurrentPass->GetPixelShader(), geometry, skin, partition,
                                                     bufferData, propertyState, effectState, world, worldBound,
                                                     m_uiCurrentPass, true);
        }
        if (m_spVertexConstantMap && m_spCurrentPass->GetVertexShader()) {
            m_spVertexConstantMap->SetShaderConstants(m_spCurrentPass->GetVertexShader(), geometry, skin, partition,
                                                      bufferData, propertyState, effectState, world, worldBound,
                                                      m_uiCurrentPass, true);
        }
    }
    // The declaration depends on the geometry and not on the pass, so it is set once. When the
    // geometry has none of this renderer's kind, the current one stays.
    if (m_uiCurrentPass == 0 && geometry) {
        IDirect3DVertexDeclaration9* declaration = D3DDeclarationOf(geometry->GetShaderDecl());
        NiDX9RenderStateManager* manager = GetD3DRenderState();
        if (declaration && manager) {
            manager->SetVertexDeclaration(declaration);
        }
    }
    return result;
}

NiShader::RenderData* NiD3DShader::PackGeometry(NiGeometry* geometry, SkinPartition* partition, RenderData* renderData,
                                                uint32_t)
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    if (!renderer) {
        return renderData;
    }
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    // Starts as the buffer passed in. When packing is skipped, that buffer is bound again, so
    // later passes need the one that pass 0 returned.
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(renderData);
    // Later passes draw what pass 0 packed, except skinned data that changes every frame.
    const bool pack = m_uiCurrentPass == 0 || (partition && IsVolatile(data));
    if (pack && data) {
        // Without geometry (points, lines, screen quads) the buffer data is drawn as it is.
        if (!geometry->GetShaderDecl()) {
            NiShaderDeclaration::CreateForGeometry(geometry);
        }
        // Read after the creation step, so that a declaration made just now is picked up.
        NiShaderDeclaration* declaration = geometry->GetShaderDecl();
        if (partition) {
            // Skinned geometry keeps its buffer per partition, while other geometry keeps one on
            // the geometry data. Either is offered for reuse, and the returned pointer replaces
            // it.
            buffer = renderer->PackSkinnedGeometryBuffer(static_cast<NiDX9GeometryBufferData*>(partition->m_pkRendererData),
                                                         data, geometry->GetSkinInstance(), partition, declaration,
                                                         false);
        } else {
            buffer = renderer->PackGeometryBuffer(static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()), data,
                                                  geometry->GetSkinInstance(), declaration, false);
        }
    }
    if (buffer) {
        IDirect3DDevice9* device = renderer->GetD3DDevice();
        // Streams and indices go straight to the device, not through the render-state manager.
        // Streams past the buffer's count are not unbound.
        for (uint32_t stream = 0; stream < buffer->GetStreamCount(); ++stream) {
            device->SetStreamSource(stream, buffer->GetVertexBuffer(stream), 0, buffer->GetStride(stream));
        }
        device->SetIndices(buffer->GetIndexBuffer());
    }
    return buffer;
}

uint32_t NiD3DShader::PostRender(NiGeometry*, NiSkinInstance*, SkinPartition*, RenderData*, NiPropertyState*,
                                 NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiD3DShader::FinishPipeline(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                     const NiTransform&, const NiBound&)
{
    if (m_pkRenderStates) {
        m_pkRenderStates->RestoreRenderStates();
    }
    return 0;
}

// The caller's array needs room for 16 entries: up to 15 inputs and the end mark. With two streams
// of 10 and 8 entries, 10 and then 5 are copied, and the mark goes into entries[15].
bool NiD3DShader::GetVertexInputs(NiVertexInputEntry* entries)
{
    constexpr uint32_t kMaxInputs = 15;
    if (!m_spDeclaration) {
        // Tells the caller, along with the false result, to take the inputs from the geometry
        // instead.
        entries[0].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_USE_GEOMETRY;
        return false;
    }
    uint32_t count = 0;
    for (uint32_t s = 0; s < m_spDeclaration->GetStreamCount(); ++s) {
        const NiShaderDeclaration::Stream* stream = m_spDeclaration->GetStream(s);
        for (uint32_t e = 0; e < stream->m_uiEntryCount && count < kMaxInputs; ++e) {
            entries[count] = stream->m_pkEntries[e];
            // The stream number comes from the position in the declaration and overwrites whatever
            // the copied entry held.
            entries[count].m_uiStream = s;
            ++count;
        }
    }
    entries[count].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_END;
    return true;
}

uint32_t NiD3DShader::FirstPass()
{
    m_uiCurrentPass = 0;
    // Null when the shader has no passes, which BeginPassState and SetupShaderPrograms allow for.
    m_spCurrentPass = GetPass(0);
    return m_uiPassCount;
}

// Returns how many passes are left, counting the one just made current. With three passes,
// successive calls after FirstPass return 2, 1 and 0.
uint32_t NiD3DShader::AdvancePass()
{
    // The finished pass cleans up before the index moves on to the next one.
    if (m_spCurrentPass) {
        m_spCurrentPass->PostProcessRenderingPass();
    }
    ++m_uiCurrentPass;
    if (m_uiCurrentPass >= m_uiPassCount) {
        // Holding the index at the count stops further calls from running it past the end.
        m_uiCurrentPass = m_uiPassCount;
        return 0;
    }
    m_spCurrentPass = GetPass(m_uiCurrentPass);
    return m_uiPassCount - m_uiCurrentPass;
}

// The one thing this flag controls is whether PreProcessPipeline applies the geometry's property
// states.
bool NiD3DShader::SetConfigurationFlag(bool applyPropertyStates)
{
    m_bApplyPropertyStates = applyPropertyStates;
    return true;
}

// --- device resources and program queries ---

void NiD3DShader::ReleaseDeviceResources()
{
    // The passes and programs themselves stay; just their device objects go, so
    // RecreateDeviceResources can rebuild them in place.
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        if (NiD3DShaderPass* pass = GetPass(i)) {
            if (NiD3DPixelShader* pixel = pass->GetPixelShader()) {
                pixel->ReleaseDeviceObject();
            }
            if (NiD3DVertexShader* vertex = pass->GetVertexShader()) {
                vertex->ReleaseDeviceObject();
            }
        }
    }
    m_bInitialized = false;
}

void NiD3DShader::RecreateDeviceResources()
{
    // Without a bound renderer nothing is rebuilt and the initialized flag is left as it was.
    if (!GetD3DRenderer()) {
        return;
    }
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        if (NiD3DShaderPass* pass = GetPass(i)) {
            if (NiD3DPixelShader* pixel = pass->GetPixelShader()) {
                pixel->RecreateDeviceObject();
            }
            if (NiD3DVertexShader* vertex = pass->GetVertexShader()) {
                vertex->RecreateDeviceObject();
            }
        }
    }
    m_bInitialized = true;
}

// --- the attribute cache ---

namespace {

// Appends to `cache` the extra data of each attribute entry of `map` that `geometry` carries.
void FillCache(NiSCMExtraData& cache, const NiGeometry& geometry, const NiD3DShaderConstantMap* map, uint32_t pass)
{
    if (!map) {
        return;
    }
    for (uint32_t i = 0; i < map->GetEntryCount(); ++i) {
        const NiShaderConstantEntry* entry = map->GetEntryAt(i);
        if (!entry || entry->GetKind() != NiShaderConstantMap::KIND_ATTRIBUTE) {
            continue;
        }
        NiExtraData* found = nullptr;
        uint32_t position = 0;
        // An attribute the geometry does not carry adds no row, so the cache can end up with fewer
        // rows than were reserved.
        if (NiFindExtraDataPosition(geometry, entry->GetKey(), found, position)) {
            // The key joins register and pass, so the same register used in two passes gets
            // separate rows.
            cache.Append(map->GetProgramType(), NiSCMExtraData::MakeKey(entry->GetShaderRegister(), pass), found,
                         position);
        }
    }
}

uint32_t AttributesOf(const NiD3DShaderConstantMap* map)
{
    return map ? map->CountAttributeEntries() : 0;
}

}  // namespace

bool NiD3DShader::AttachToGeometry(NiGeometry* geometry)
{
    if (!geometry) {
        return true;
    }
    // The old cache goes first, so attaching again replaces it, and a shader that needs no
    // attributes leaves none behind.
    geometry->RemoveExtraDataByName(NiSCMExtraData::GetSharedName());
    // Shader-level maps are appended once per pass below, so their entries are counted once per
    // pass. With 3 passes, 2 shader-level attributes and 1 in each pass's own map, that makes 2 *
    // 3 + 3 = 9 rows.
    uint32_t rows[2] = {AttributesOf(m_spVertexConstantMap) * m_uiPassCount,
                        AttributesOf(m_spPixelConstantMap) * m_uiPassCount};
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        if (const NiD3DShaderPass* pass = GetPass(i)) {
            rows[0] += AttributesOf(pass->GetVertexConstantMap());
            rows[1] += AttributesOf(pass->GetPixelConstantMap());
        }
    }
    if (rows[0] == 0 && rows[1] == 0) {
        return true;
    }
    // The smart pointer holds the cache while it is filled and until it is added to the geometry.
    NiPointer<NiSCMExtraData> cache = new NiSCMExtraData(rows[0], rows[1], 0);
    // The order the draws look them up in: per pass, the pixel program's maps then the vertex
    // program's, each pass's own map before the shader-level one.
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DShaderPass* pass = GetPass(i);
        if (!pass) {
            continue;
        }
        FillCache(*cache, *geometry, pass->GetPixelConstantMap(), i);
        FillCache(*cache, *geometry, m_spPixelConstantMap, NiSCMExtraData::GLOBAL_PASS);
        FillCache(*cache, *geometry, pass->GetVertexConstantMap(), i);
        FillCache(*cache, *geometry, m_spVertexConstantMap, NiSCMExtraData::GLOBAL_PASS);
    }
    geometry->AddExtraData(NiSCMExtraData::GetSharedName(), cache);
    return true;
}

// A missing pass counts as having no program, and a shader with zero passes gives true.
bool NiD3DShader::AllPassesHaveVertexPrograms()
{
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        NiD3DShaderPass* pass = GetPass(i);
        if (!pass || !pass->HasVertexProgram()) {
            return false;
        }
    }
    return true;
}

// Missing passes are skipped here, and zero passes give false.
bool NiD3DShader::AnyPassHasVertexProgram()
{
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        NiD3DShaderPass* pass = GetPass(i);
        if (pass && pass->HasVertexProgram()) {
            return true;
        }
    }
    return false;
}

// Follows the same rules as the vertex version: a missing pass fails the test, zero passes meet
// it.
bool NiD3DShader::AllPassesHavePixelPrograms()
{
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        NiD3DShaderPass* pass = GetPass(i);
        if (!pass || !pass->HasPixelProgram()) {
            return false;
        }
    }
    return true;
}

bool NiD3DShader::AnyPassHasPixelProgram()
{
    for (uint32_t i = 0; i < m_uiPassCount; ++i) {
        NiD3DShaderPass* pass = GetPass(i);
        if (pass && pass->HasPixelProgram()) {
            return true;
        }
    }
    return false;
}

// --- structure ---

void NiD3DShader::ReleasePasses()
{
    // The pass count is set apart from the vector and may exceed its size, so the smaller of the
    // two bounds the loop.
    const uint32_t count = std::min<uint32_t>(m_uiPassCount, static_cast<uint32_t>(m_kPasses.size()));
    for (uint32_t i = 0; i < count; ++i) {
        // Slots are emptied but not erased, which keeps the vector's size and storage for
        // AddD3DPass to fill again.
        m_kPasses[i] = nullptr;
    }
    m_spCurrentPass = nullptr;
    m_uiPassCount = 0;
    m_uiCurrentPass = 0;
}

NiD3DShaderPass* NiD3DShader::GetPass(uint32_t index) const
{
    // An index past the end gives null, so loops over the pass count must check each pass.
    return index < m_kPasses.size() ? static_cast<NiD3DShaderPass*>(m_kPasses[index]) : nullptr;
}

// Puts the pass into the first empty slot, including gaps left by SetD3DPass, and appends
// otherwise. The pass count is not changed here.
void NiD3DShader::AddD3DPass(NiD3DShaderPass* pass)
{
    // Slots cleared by ReleasePasses are filled again first.
    for (NiD3DShaderPassPtr& slot : m_kPasses) {
        if (!slot) {
            slot = pass;
            return;
        }
    }
    if (m_kPasses.size() == m_kPasses.capacity()) {
        // Grows by two slots at a time, in step with the constructor's reservation.
        m_kPasses.reserve(m_kPasses.size() + 2);
    }
    m_kPasses.emplace_back(pass);
}

void NiD3DShader::SetD3DPass(uint32_t index, NiD3DShaderPass* pass)
{
    if (index >= m_kPasses.size()) {
        // Slots opened up in between stay null: setting index 2 on an empty shader leaves 0 and 1
        // empty, and the next AddD3DPass takes slot 0.
        m_kPasses.resize(size_t(index) + 1);
    }
    m_kPasses[index] = pass;
}

// The shader takes over the list and gives back the one it held.
void NiD3DShader::SetRenderStateList(NiD3DRenderStateList* list)
{
    // Without this test, setting the same list again would return it to its pool, or delete it,
    // while the shader still points to it.
    if (m_pkRenderStates == list) {
        return;
    }
    if (m_pkRenderStates) {
        NiD3DRenderStateList::ReturnList(m_pkRenderStates);
    }
    m_pkRenderStates = list;
}
