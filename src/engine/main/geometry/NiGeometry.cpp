// NiGeometry: construction and destruction, materials and shaders, states, update and drawing.
// The stream, equality, debug listing and cloning are in NiGeometry_stream.cpp; ApplyTransform in
// NiGeometry_transform.cpp.
#include "engine/main/geometry/NiGeometry.h"

#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/system/NiMemObject.h"

// Holds a geometry's list of materials with at most one active, and passes shader requests to the
// active entry together with the skin instance and the property and effect states. The downward
// updates replace those states and then mark the materials for rechecking, so a later shader
// request works with the new states. Consistency, bounds and purging each depend on whether a skin
// instance is present, because skinned vertices do not stay where the geometry data puts them.
NI_IMPLEMENT_RTTI(NiGeometry, NiAVObject);

// The target may be any object: one that is not a geometry, or a geometry without data, is left
// alone. The mark lies on the data object, and a later CalculateConsistency overwrites it.
void NiGeometry::MarkVerticesVolatile(NiObjectNET* target)
{
    auto* geometry = NiTypeCastTo<NiGeometry>(target);
    if (geometry && geometry->m_spGeometryData) {
        geometry->m_spGeometryData->SetConsistency(NiGeometryData::VOLATILE);
    }
}

NiGeometry::NiGeometry(NiGeometryData* data) : m_spGeometryData(data) {}

NiGeometry::~NiGeometry()
{
    // The entries must be released while the array still exists; the array itself is freed just
    // below.
    ReleaseMaterials();
    m_spGeometryData = nullptr;
    m_spShaderDecl = nullptr;
    NiDeleteArray(m_pkMaterials);
    m_pkMaterials = nullptr;
    m_uiMaterialCapacity = 0;
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

// --- materials ---

int NiGeometry::FindMaterialIndex(const NiMaterial* material) const
{
    // Materials match by pointer, so two separate objects with equal content count as different. A
    // null material is not filtered here; callers check for it themselves.
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        if (m_pkMaterials[i].GetMaterial() == material) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Does no duplicate check and leaves the active index alone: callers search first and decide about
// activation.
void NiGeometry::AppendMaterialEntry(NiMaterial* material, uint32_t extra)
{
    if (m_uiMaterialCount == m_uiMaterialCapacity) {
        // Capacity doubles from 1, so five appends to an empty list grow it to 1, 2, 4 and then 8.
        // Entries keep their positions, which keeps the active index valid across a growth.
        const uint32_t capacity = m_uiMaterialCapacity ? m_uiMaterialCapacity * 2 : 1;
        NiMaterialEntry* grown = NiNewArray<NiMaterialEntry>(capacity);
        for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
            grown[i] = m_pkMaterials[i];
        }
        NiDeleteArray(m_pkMaterials);
        m_pkMaterials = grown;
        m_uiMaterialCapacity = capacity;
    }
    m_pkMaterials[m_uiMaterialCount++] = NiMaterialEntry(material, extra);
}

// Empties the list but keeps the array and its capacity, so later appends reuse the slots.
void NiGeometry::ReleaseMaterials()
{
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        m_pkMaterials[i].Release();
    }
    m_uiMaterialCount = 0;
    m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
}

NiMaterial* NiGeometry::GetActiveMaterial() const
{
    // The range check also covers NO_ACTIVE_MATERIAL, which lies outside the list, so no separate
    // test is needed.
    return m_uiActiveMaterial < m_uiMaterialCount ? m_pkMaterials[m_uiActiveMaterial].GetMaterial() : nullptr;
}

// Makes the material active, appending it only when it is not yet listed. For a listed material
// `extra` is ignored and the entry keeps its earlier value. Null deactivates the current material,
// leaves the list as it is and counts as success.
bool NiGeometry::AddMaterial(NiMaterial* material, uint32_t extra)
{
    if (!material) {
        m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
        return true;
    }
    const int index = FindMaterialIndex(material);
    if (index >= 0) {
        m_uiActiveMaterial = static_cast<uint32_t>(index);
        return true;
    }
    AppendMaterialEntry(material, extra);
    m_uiActiveMaterial = m_uiMaterialCount - 1;
    return true;
}

// Lists a material without activating it; false for null or one already listed. Use SelectMaterial
// to activate it later.
bool NiGeometry::AttachMaterial(NiMaterial* material, uint32_t extra)
{
    if (!material || FindMaterialIndex(material) >= 0) {
        return false;
    }
    AppendMaterialEntry(material, extra);
    return true;
}

bool NiGeometry::SelectMaterial(NiMaterial* material)
{
    const int index = FindMaterialIndex(material);
    if (!material || index < 0) {
        // A failed selection does not keep the previous choice: afterwards no material is active.
        m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
        return false;
    }
    m_uiActiveMaterial = static_cast<uint32_t>(index);
    return true;
}

bool NiGeometry::AddMaterialByName(const NiSharedString& name, uint32_t extra)
{
    // A material the libraries make has no holder yet: the entry's reference keeps it.
    NiMaterialPtr material = NiMaterial::FindMaterial(name);
    if (!material) {
        material = NiMaterialLibrary::CreateMaterialByName(name);
    }
    return AddMaterial(material, extra);
}

bool NiGeometry::AddShaderMaterial(NiShader* shader)
{
    NiMaterialPtr material = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(shader, false);
    return AddMaterial(material, NiMaterialEntry::DEFAULT_EXTRA);
}

NiShader* NiGeometry::GetActiveShader()
{
    if (m_uiActiveMaterial >= m_uiMaterialCount) {
        return nullptr;
    }
    // The states stay alive while the material looks at them.
    NiPropertyStatePtr propertyState = m_spPropertyState;
    NiDynamicEffectStatePtr effectState = m_spEffectState;
    return m_pkMaterials[m_uiActiveMaterial].GetOrCreateShader(this, m_spSkinInstance, propertyState, effectState);
}

NiShader* NiGeometry::GetValidShader()
{
    if (m_uiActiveMaterial >= m_uiMaterialCount) {
        return nullptr;
    }
    NiPropertyStatePtr propertyState = m_spPropertyState;
    NiDynamicEffectStatePtr effectState = m_spEffectState;
    return m_pkMaterials[m_uiActiveMaterial].GetValidShader(this, m_spSkinInstance, propertyState, effectState);
}

// Marks every entry, not just the active one, so a material selected later carries the same
// status.
void NiGeometry::SetMaterialNeedsUpdate(bool needsUpdate)
{
    const uint32_t status = needsUpdate ? NiMaterialEntry::STATUS_RECHECK : NiMaterialEntry::STATUS_NO_RECHECK;
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        m_pkMaterials[i].SetStatus(status);
    }
}

void NiGeometry::SetDefaultMaterialNeedsUpdateFlag(bool needsUpdate)
{
    m_bDefaultMaterialNeedsUpdate = needsUpdate;
}

// --- data ---

void NiGeometry::SetGeometryData(NiGeometryData* data)
{
    if (!data) {
        return;
    }
    if (NiCollisionObject* collision = GetCollisionObject()) {
        collision->RecreateWorldData();
        collision->UpdateWorldData();
    }
    m_spGeometryData = data;
}

void NiGeometry::CalculateNormals()
{
    if (m_spGeometryData) {
        m_spGeometryData->CalculateNormals();
    }
}

// Works out afresh how often the vertices change and overwrites the data's setting. One controller
// that changes vertices is enough for VOLATILE. A skin without a partition is VOLATILE too; with a
// partition it depends on the current renderer, which tool mode does not consult. For example, a
// partitioned skin with no such controller stays STATIC in tool mode or when no renderer exists,
// but becomes VOLATILE under a renderer lacking CAPS_HARDWARESKINNING.
void NiGeometry::CalculateConsistency(bool toolMode)
{
    uint16_t consistency = NiGeometryData::STATIC;
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        if (controller->ChangesVertices()) {
            consistency = NiGeometryData::VOLATILE;
            break;
        }
    }
    if (m_spSkinInstance) {
        // Skinning on the processor rewrites the vertices every frame.
        const bool partitioned = m_spSkinInstance->GetSkinPartition() != nullptr;
        if (!partitioned) {
            consistency = NiGeometryData::VOLATILE;
        } else if (!toolMode) {
            NiRenderer* renderer = NiRenderer::GetCurrent();
            if (renderer && (renderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING) == 0) {
                consistency = NiGeometryData::VOLATILE;
            }
        }
    }
    if (m_spGeometryData) {
        m_spGeometryData->SetConsistency(consistency);
    }
}

// --- update and drawing ---

void NiGeometry::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid)
{
    // The base class goes first, because the skinned case below must override the flags it works
    // out.
    NiAVObject::SetSelectiveUpdateFlags(selectiveUpdate, selectiveTransforms, rigid);
    if (m_spSkinInstance) {
        // The bones move the vertices: a skinned geometry is never rigid.
        SetBit(SELECTIVE_XFORMS_MASK, true);
        SetBit(SELECTIVE_UPDATE_MASK, true);
        selectiveUpdate = true;
        rigid = false;
    }
}

void NiGeometry::UpdatePropertiesDownward(NiPropertyState* state)
{
    m_spPropertyState = PushLocalProperties(state, true);
    SetMaterialNeedsUpdate(true);
}

void NiGeometry::UpdateEffectsDownward(NiDynamicEffectState* state)
{
    m_spEffectState = state;
    SetMaterialNeedsUpdate(true);
}

void NiGeometry::UpdateWorldBound()
{
    // With neither skin nor data, the default-constructed bound is what gets transformed.
    NiBound modelBound;
    // The skin takes precedence over the data's own bound, since the bones may carry vertices
    // outside it.
    if (m_spSkinInstance) {
        m_spSkinInstance->UpdateModelBound(modelBound);
    } else if (m_spGeometryData) {
        modelBound = m_spGeometryData->GetBound();
    }
    WorldBound().Transform(modelBound, GetWorldTransform());
}

// Virtual append wins over the visible set; with neither available the geometry is not recorded.
void NiGeometry::OnVisible(NiCullingProcess& culler)
{
    if (culler.UsesVirtualAppend()) {
        culler.AppendVirtual(*this);
    } else if (NiVisibleArray* visible = culler.GetVisibleSet()) {
        visible->Add(this);
    }
}

void NiGeometry::PurgeRendererData(NiRenderer* renderer)
{
    // The base class is called even for a null renderer; only the geometry's own purging needs
    // one.
    NiAVObject::PurgeRendererData(renderer);
    if (!renderer) {
        return;
    }
    if (m_spGeometryData) {
        renderer->PurgeGeometryData(m_spGeometryData);
    }
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        // Only the shaders go: the entries and the active index stay, so GetActiveShader can ask
        // the entry for a shader again.
        m_pkMaterials[i].ReleaseShader();
    }
    if (m_spSkinInstance) {
        renderer->PurgeSkinInstance(m_spSkinInstance);
        if (NiSkinPartition* partition = m_spSkinInstance->GetSkinPartition()) {
            renderer->PurgeSkinPartitionRendererData(partition);
        }
    }
}

void NiGeometry::RenderImmediate(NiRenderer* renderer)
{
    if (!renderer) {
        return;
    }
    // The states are set before the controllers' pre-draw calls. Without a renderer neither step
    // happens.
    renderer->SetCurrentStates(m_spPropertyState, m_spEffectState);
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        controller->OnPreDraw();
    }
}
