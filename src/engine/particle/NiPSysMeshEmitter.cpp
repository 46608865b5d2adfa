// NiPSysMeshEmitter: its meshes, copies, the NIF block, equality and debug lines. The placement is
// in NiPSysMeshEmitter_place.cpp.
#include "engine/particle/NiPSysMeshEmitter.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysSceneLink.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiPSysMeshEmitter, NiPSysEmitter);

namespace {

// Positions, normals, indices and bone data stay readable after the renderer packed the mesh.
constexpr uint8_t EMITTER_KEEP_FLAGS = NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_NORM |
                                       NiGeometryData::KEEP_INDICES | NiGeometryData::KEEP_BONEDATA;
// Ties the combined flags to a fixed value, so a change to the flag constants in NiGeometryData
// that alters it stops the build.
static_assert(EMITTER_KEEP_FLAGS == 0x33, "the mesh emitter keeps bits 0x33");

// Adds the flags with an OR, so bits set by others survive and a second call changes nothing. A
// mesh without data is left alone, which is why CompleteLoad repeats the call.
void KeepReadable(NiGeometry* mesh)
{
    if (NiGeometryData* data = mesh->GetModelData()) {
        data->SetKeepFlags(static_cast<uint8_t>(data->GetKeepFlags() | EMITTER_KEEP_FLAGS));
    }
}

// LoadFromStream stores the type without a range check, so a value outside the enum can arrive
// here and gets the fallback text.
const char* VelocityTypeName(uint32_t type)
{
    switch (type) {
    case NiPSysMeshEmitter::NI_VELOCITY_USE_NORMALS:
        return "NI_VELOCITY_USE_NORMALS";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_RANDOM:
        return "NI_VELOCITY_USE_RANDOM";
    case NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION:
        return "NI_VELOCITY_USE_DIRECTION";
    default:
        return "UNKNOWN!!!";
    }
}

const char* EmissionTypeName(uint32_t type)
{
    switch (type) {
    case NiPSysMeshEmitter::NI_EMIT_FROM_VERTICES:
        return "NI_EMIT_FROM_VERTICES";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_CENTER:
        return "NI_EMIT_FROM_FACE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_CENTER:
        return "NI_EMIT_FROM_EDGE_CENTER";
    case NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE:
        return "NI_EMIT_FROM_FACE_SURFACE";
    case NiPSysMeshEmitter::NI_EMIT_FROM_EDGE_SURFACE:
        return "NI_EMIT_FROM_EDGE_SURFACE";
    default:
        return "UNKNOWN!!!";
    }
}

} // namespace

NiPSysMeshEmitter::NiPSysMeshEmitter() = default;

NiPSysMeshEmitter::~NiPSysMeshEmitter() = default;

// Puts the mesh into the first empty slot and appends a slot only when none is free: with slots A,
// empty, B, adding C gives A, C, B. ResolveLinks and CloneFixup rely on this to fill the slots
// they create beforehand. A null mesh is ignored, and a mesh already held is not looked for, so
// adding it twice takes two slots.
void NiPSysMeshEmitter::AddEmitterMesh(NiGeometry* mesh)
{
    if (!mesh) {
        return;
    }
    auto slot = std::find_if(m_kMeshes.begin(), m_kMeshes.end(),
                             [](const MeshSlot& held) { return !held.m_spMesh; });
    if (slot == m_kMeshes.end()) {
        // insert returns an iterator to the new slot. The old end iterator could not be used,
        // since growing the vector invalidates it.
        slot = m_kMeshes.insert(m_kMeshes.end(), MeshSlot());
    }
    slot->m_spMesh = mesh;
    // Drops whatever partition the slot had cached, as it need not belong to the new mesh.
    slot->m_spPartition = nullptr;
    NiSkinInstance* skin = mesh->GetSkinInstance();
    if (skin && skin->GetSkinPartition()) {
        PartitionFor(*slot);  // only a partition that fits the skin and the mesh is kept
    }
    KeepReadable(mesh);
}

NiGeometry* NiPSysMeshEmitter::GetEmitterMeshAt(uint32_t index) const
{
    // An index past the end and an empty slot both give null, so a caller cannot tell them apart
    // by the result.
    return index < m_kMeshes.size() ? m_kMeshes[index].m_spMesh.Get() : nullptr;
}

NiSkinPartition* NiPSysMeshEmitter::GetCachedPartitionAt(uint32_t index) const
{
    return index < m_kMeshes.size() ? m_kMeshes[index].m_spPartition.Get() : nullptr;
}

// --- copies ---

NiObject* NiPSysMeshEmitter::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysMeshEmitter();
    CopyMembers(copy, context);
    // The slots are created empty, and CloneFixup puts the meshes in. Cached partitions are not
    // copied over; AddEmitterMesh sets them up again from the mesh's own skin.
    copy->m_kMeshes.resize(m_kMeshes.size());
    copy->m_eInitVelocityType = m_eInitVelocityType;
    copy->m_eEmissionType = m_eEmissionType;
    copy->m_kEmissionAxis = m_kEmissionAxis;
    return copy;
}

void NiPSysMeshEmitter::CloneFixup(NiCloneContext& context)
{
    NiPSysEmitter::CloneFixup(context);
    auto* copy = static_cast<NiPSysMeshEmitter*>(context.FindClone(this));
    // Stopping when the copy is this object matters: the loop below would otherwise add to the
    // very vector it walks through.
    if (!copy || copy == this) {
        return;
    }
    for (const MeshSlot& slot : m_kMeshes) {
        copy->AddEmitterMesh(NiPSysCopyOf(context, slot.m_spMesh.Get()));
    }
}

// --- NIF block ---

void NiPSysMeshEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysEmitter::LoadFromStream(stream);
    // Takes in the count and the mesh link ids together. ResolveLinks later asks for them back in
    // that order, the count first.
    stream.ReadLinkIdArray();
    stream.Read(m_eInitVelocityType);
    stream.Read(m_eEmissionType);
    m_kEmissionAxis.LoadBinary(stream);
}

void NiPSysMeshEmitter::ResolveLinks(NifStream& stream)
{
    NiPSysEmitter::ResolveLinks(stream);
    // The first id handed back is the length of the array, not a link. All slots are made at once,
    // and AddEmitterMesh then fills them from the front.
    const uint32_t count = stream.GetNextLinkId();
    m_kMeshes.clear();
    m_kMeshes.resize(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        // The check has to come before the static_cast below, which would accept an object of any
        // class. A null link is no error and simply fills no slot.
        if (linked && !NiIsKindOfClass<NiGeometry>(linked)) {
            stream.SetReadError("a mesh emitter's emitter mesh is not a geometry.");
            return;
        }
        AddEmitterMesh(static_cast<NiGeometry*>(linked));
    }
}

void NiPSysMeshEmitter::CompleteLoad(NifStream& stream)
{
    NiPSysEmitter::CompleteLoad(stream);
    // A mesh block after this one had no data yet when it was linked here.
    for (const MeshSlot& slot : m_kMeshes) {
        if (slot.m_spMesh) {
            KeepReadable(slot.m_spMesh);
        }
    }
}

bool NiPSysMeshEmitter::RegisterForSave(NifStream& stream)
{
    if (!NiPSysEmitter::RegisterForSave(stream)) {
        return false;
    }
    // The meshes are registered so that the links written by SaveToStream have objects to refer
    // to.
    for (const MeshSlot& slot : m_kMeshes) {
        if (slot.m_spMesh) {
            slot.m_spMesh->RegisterForSave(stream);
        }
    }
    return true;
}

void NiPSysMeshEmitter::SaveToStream(NifStream& stream)
{
    NiPSysEmitter::SaveToStream(stream);
    // The count includes empty slots, and each of them is written as a link too, so the number of
    // links matches the count when the block is read.
    stream.Write(static_cast<uint32_t>(m_kMeshes.size()));
    for (const MeshSlot& slot : m_kMeshes) {
        stream.WriteLinkId(slot.m_spMesh);
    }
    stream.Write(m_eInitVelocityType);
    stream.Write(m_eEmissionType);
    m_kEmissionAxis.SaveBinary(stream);
}

bool NiPSysMeshEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysEmitter::IsEqualTo(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysMeshEmitter*>(other);
    // The sizes must be found equal before the loop, which indexes both vectors with one counter.
    // Meshes are compared slot by slot, so the same meshes in another order count as different.
    // Cached partitions are left out, as they are derived from the meshes.
    if (m_kMeshes.size() != emitter->m_kMeshes.size() || m_eInitVelocityType != emitter->m_eInitVelocityType ||
        m_eEmissionType != emitter->m_eEmissionType || m_kEmissionAxis != emitter->m_kEmissionAxis) {
        return false;
    }
    for (size_t i = 0; i < m_kMeshes.size(); ++i) {
        if (!NiPSysLinksEqual(m_kMeshes[i].m_spMesh, emitter->m_kMeshes[i].m_spMesh)) {
            return false;
        }
    }
    return true;
}

void NiPSysMeshEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysEmitter::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    // Empty slots add no line, so the number of these lines can be smaller than the number of
    // slots.
    for (const MeshSlot& slot : m_kMeshes) {
        if (slot.m_spMesh) {
            strings.Add(DebugStringText("Emitter Object", NiPSysNameOrNone(slot.m_spMesh)));
        }
    }
    strings.Add(DebugStringText("m_eInitVelocityType", VelocityTypeName(m_eInitVelocityType)));
    strings.Add(DebugStringText("m_eEmissionType", EmissionTypeName(m_eEmissionType)));
    strings.Add(DebugStringFloat("m_kEmissionAxis.x", m_kEmissionAxis.x));
    strings.Add(DebugStringFloat("m_kEmissionAxis.y", m_kEmissionAxis.y));
    strings.Add(DebugStringFloat("m_kEmissionAxis.z", m_kEmissionAxis.z));
}
