/*
 * Keeps one scene object per particle in step with a mesh particle system's data. The modifier's
 * own meshes are only templates: Initialize puts a pooled or cloned copy into the data's container
 * node at the particle's index, and Update later finds it by that same index and moves it. Loading
 * runs in stages that depend on each other: link ids are read first, then resolved into the
 * template list, and CompleteLoad sizes or fills the data's pools from that list.
 */
#include "engine/particle/NiPSysMeshUpdateModifier.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/particle/NiMeshPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysMeshUpdateModifier, NiPSysModifier);

NiPSysMeshUpdateModifier::NiPSysMeshUpdateModifier() = default;

NiPSysMeshUpdateModifier::~NiPSysMeshUpdateModifier() = default;

NiAVObject* NiPSysMeshUpdateModifier::GetMeshAt(uint32_t index) const
{
    return index < m_kMeshes.size() ? m_kMeshes[index].Get() : nullptr;
}

void NiPSysMeshUpdateModifier::AddMesh(NiAVObject* mesh)
{
    m_kMeshes.emplace_back(mesh);
}

// --- particles ---

void NiPSysMeshUpdateModifier::Initialize(NiPSysData* data, uint16_t index)
{
    auto* meshData = NiTypeCastTo<NiMeshPSysData>(data);
    NiNode* container = meshData ? meshData->GetContainerNode() : nullptr;
    if (!container || m_kMeshes.empty() || !meshData->GetParticleInfo()) {
        return;  // without meshes a new particle has none
    }
    // Clamped to the last mesh: with 3 meshes, generation 5 uses mesh 2. The list is known not to
    // be empty here, so size - 1 cannot wrap.
    uint32_t generation = meshData->GetParticleInfo()[index].m_usGeneration;
    if (generation >= m_kMeshes.size()) {
        generation = static_cast<uint32_t>(m_kMeshes.size() - 1);
    }
    // The pool is asked first, so an empty template entry matters only when nothing is spare. In
    // that case the container is left as it was at this index.
    NiAVObjectPtr mesh = meshData->TakeFromPool(generation);
    if (!mesh) {
        NiAVObject* source = m_kMeshes[generation];
        if (!source) {
            return;
        }
        mesh = static_cast<NiAVObject*>(source->Clone());
    }
    mesh->SetAppCulled(true);
    mesh->ApplyToControllersRecursive(&NiTimeController::Start, 0.0f);
    container->SetChildAt(index, mesh);
    // The copy comes from a pool or a fresh clone and not from the system's branch of the scene,
    // so the system's properties and effects are handed down to it once it is attached.
    if (m_pkSystem) {
        if (NiPropertyStatePtr properties = m_pkSystem->GetPropertyState()) {
            mesh->UpdatePropertiesDownward(properties);
        }
        if (NiDynamicEffectState* effects = m_pkSystem->GetEffectState()) {
            mesh->UpdateEffectsDownward(effects);
        }
    }
}

void NiPSysMeshUpdateModifier::Update(float, NiPSysData* data)
{
    auto* meshData = NiTypeCastTo<NiMeshPSysData>(data);
    NiNode* container = meshData ? meshData->GetContainerNode() : nullptr;
    if (!container) {
        return;
    }
    const NiPoint3* positions = meshData->GetVertices();
    const float* radii = meshData->GetRadii();
    const float* sizes = meshData->GetSizes();
    const float* angles = meshData->GetRotationAngles();
    const NiPoint3* axes = meshData->GetRotationAxes();
    const NiParticleInfo* info = meshData->GetParticleInfo();
    if (!positions || !info) {
        return;
    }
    bool moved = false;
    // Particle i and child i belong together, so whatever reorders particles must reorder the
    // container's children too. A particle without a mesh is passed over.
    for (uint16_t i = 0; i < meshData->GetActiveVertexCount(); ++i) {
        NiAVObject* mesh = container->GetAt(i);
        if (!mesh) {
            continue;
        }
        mesh->SetTranslate(positions[i]);
        // When either array is missing the mesh keeps the rotation it already has.
        if (angles && axes) {
            NiMat3 rotation;
            rotation.MakeRotation(angles[i], axes[i]);
            mesh->SetRotate(rotation);
        }
        // A missing array counts as 1, and the absolute value keeps the scale from going negative:
        // size -2 and radius 1.5 give 3.
        mesh->SetScale(std::fabs((sizes ? sizes[i] : 1.0f) * (radii ? radii[i] : 1.0f)));
        // Its animation plays from the particle's birth. The container's bound follows once below.
        mesh->UpdateSubtree(info[i].m_fAge, true);
        moved = true;
    }
    // Done once after the loop instead of per mesh, and not at all when no mesh was moved.
    if (moved) {
        container->PropagateBoundUp();
    }
}

// --- copies ---

NiObject* NiPSysMeshUpdateModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysMeshUpdateModifier();
    CopyMembers(copy, context);
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        // Empty entries are copied as empty ones, because a mesh's place in the list is the
        // generation it serves.
        copy->m_kMeshes.emplace_back(mesh ? static_cast<NiAVObject*>(mesh->CreateClone(context)) : nullptr);
    }
    return copy;
}

void NiPSysMeshUpdateModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        // A mesh that the context already counts as processed is left out, so one reached by
        // another route is not fixed up again.
        if (mesh && !context.IsProcessed(mesh)) {
            mesh->CloneFixup(context);
        }
    }
}

// --- NIF block ---

void NiPSysMeshUpdateModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    // Overrides whatever order the base has just read, so this line must follow the base call.
    m_uiOrder = ORDER;
    stream.ReadLinkIdArray();
}

void NiPSysMeshUpdateModifier::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    // The count comes from the same sequence as the link ids, so the base must have taken its own
    // links first, and nothing may be taken in between.
    const uint32_t count = stream.GetNextLinkId();
    m_kMeshes.clear();
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        // A null link is accepted and becomes an empty entry. The type test has to come before the
        // static_cast below, which checks nothing itself.
        if (linked && !NiIsKindOfClass<NiAVObject>(linked)) {
            stream.SetReadError("a mesh update modifier's mesh is not a scene object.");
            return;
        }
        m_kMeshes.emplace_back(static_cast<NiAVObject*>(linked));
    }
}

void NiPSysMeshUpdateModifier::CompleteLoad(NifStream& stream)
{
    NiPSysModifier::CompleteLoad(stream);
    auto* data = m_pkSystem ? NiTypeCastTo<NiMeshPSysData>(m_pkSystem->GetModelData()) : nullptr;
    if (!data) {
        return;
    }
    // Older files only get their pool count set here. They return before the filling step,
    // whatever the data's flag says.
    if (stream.GetFileVersion() <= NIF_VERSION_10_1_0_0) {
        data->SetPoolCount(static_cast<uint32_t>(m_kMeshes.size()));
        return;
    }
    if (!data->GetFillPoolsOnLoad()) {
        return;
    }
    // Bounded by both counts: 5 pools and 3 meshes fill pools 0 to 2.
    for (uint32_t i = 0; i < data->GetPoolCount() && i < m_kMeshes.size(); ++i) {
        data->FillPool(i, m_kMeshes[i]);
    }
}

bool NiPSysMeshUpdateModifier::RegisterForSave(NifStream& stream)
{
    if (!NiPSysModifier::RegisterForSave(stream)) {
        return false;
    }
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        if (mesh) {
            mesh->RegisterForSave(stream);
        }
    }
    return true;
}

void NiPSysMeshUpdateModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    // The count goes first and empty entries are written as well, so that the list reads back with
    // each mesh at its old index.
    stream.Write(static_cast<uint32_t>(m_kMeshes.size()));
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        stream.WriteLinkId(mesh);
    }
}

bool NiPSysMeshUpdateModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of another class. Below,
    // meshes are compared entry by entry, so the same meshes in another order are not equal.
    const auto* modifier = static_cast<const NiPSysMeshUpdateModifier*>(other);
    if (m_kMeshes.size() != modifier->m_kMeshes.size()) {
        return false;
    }
    for (size_t i = 0; i < m_kMeshes.size(); ++i) {
        if (!NiPSysLinksEqual(m_kMeshes[i], modifier->m_kMeshes[i])) {
            return false;
        }
    }
    return true;
}

void NiPSysMeshUpdateModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
