// NiSkinInstance: construction, bones, the NIF stream, equality, cloning and the debug listing.
// The skinned bound and the software deformation are in NiSkinInstance_deform.cpp.
#include "engine/main/geometry/NiSkinInstance.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/EngineServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

NI_IMPLEMENT_RTTI(NiSkinInstance, NiObject);

namespace {

// From this version the skin instance links its partition; before, the skin data did.
constexpr uint32_t NIF_VERSION_10_1_0_101 = NifPackVersion(10, 1, 0, 101);

// The first partition has more bones than a vertex can blend with four weights.
constexpr uint16_t MAX_BLEND_WEIGHTS = 4;

} // namespace

NiSkinInstance::NiSkinInstance() = default;

// `bones` must have as many entries as the skin data has bones. A null array leaves the slots
// null, to be filled through SetBone.
NiSkinInstance::NiSkinInstance(NiSkinData* data, NiAVObject* rootParent, NiAVObject* const* bones)
    : m_spSkinData(data), m_pkRootParent(rootParent)
{
    AllocateBones(data ? data->GetBoneCount() : 0);
    for (uint32_t i = 0; bones && i < m_uiBoneSlots; ++i) {
        m_ppkBones[i] = bones[i];
    }
}

// Frees the slot array but not the bones, which are plain pointers to objects owned elsewhere. The
// slots are already gone when the renderer is told, while the partition and skin data still exist.
NiSkinInstance::~NiSkinInstance()
{
    NiMemFree(m_ppkBones);
    m_ppkBones = nullptr;
    m_uiBoneSlots = 0;
    NiRenderer::RemoveSkinInstance(this);
    // The partition and the skin data are released with the members.
}

// Discards the present slots and makes `count` null ones. The members are reset before allocating,
// so if NiBadAlloc is thrown the instance is left with no slots and not with a freed pointer.
void NiSkinInstance::AllocateBones(uint32_t count)
{
    NiMemFree(m_ppkBones);
    m_ppkBones = nullptr;
    m_uiBoneSlots = 0;
    if (count == 0) {
        return;
    }
    m_ppkBones = static_cast<NiAVObject**>(NiMemAlloc(sizeof(NiAVObject*) * count));
    if (!m_ppkBones) {
        throw NiBadAlloc();
    }
    std::memset(m_ppkBones, 0, sizeof(NiAVObject*) * count);
    m_uiBoneSlots = count;
}

// Null means either an empty slot or an index past the slots. SaveToStream relies on the second
// case.
NiAVObject* NiSkinInstance::GetBone(uint32_t bone) const
{
    return bone < m_uiBoneSlots ? m_ppkBones[bone] : nullptr;
}

// Stores a plain pointer and takes no reference, so the object must outlive its use here or be
// replaced.
bool NiSkinInstance::SetBone(uint32_t bone, NiAVObject* object)
{
    if (bone >= m_uiBoneSlots) {
        return false;
    }
    m_ppkBones[bone] = object;
    return true;
}

void NiSkinInstance::SetRendererWord(uint32_t index, void* value)
{
    if (index < RENDERER_WORDS) {
        m_apvRendererWords[index] = value;
    }
}

// Answers for the whole skin from its first partition. Blend weights need just a partition object,
// so that test comes before the one for an empty partition list.
bool NiSkinInstance::ContainsVertexData(unsigned int kind) const
{
    if (kind == NiGeometryData::VERTEX_BLEND_WEIGHT) {
        return m_spSkinPartition != nullptr;
    }
    if (!m_spSkinPartition || m_spSkinPartition->GetPartitionCount() == 0) {
        return false;
    }
    const NiSkinPartition::Partition& first = m_spSkinPartition->GetPartitions()[0];
    if (kind == NiGeometryData::VERTEX_BLEND_INDICES) {
        // Four bones or fewer need no indices, as a vertex can carry a weight for each of them; a
        // partition with 5 bones does.
        return first.m_usBones > MAX_BLEND_WEIGHTS;
    }
    return first.m_pkRendererData && first.m_pkRendererData->ContainsVertexData(kind);
}

// Guards code that indexes the slots by the skin data's bone numbers: there must be a slot for
// each bone and none of those may be null. Surplus slots are not examined.
bool NiSkinInstance::CanDeform() const
{
    if (!m_spSkinData || !m_pkRootParent || m_uiBoneSlots < m_spSkinData->GetBoneCount()) {
        return false;
    }
    for (uint32_t i = 0; i < m_spSkinData->GetBoneCount(); ++i) {
        if (!m_ppkBones[i]) {
            return false;
        }
    }
    return true;
}

// --- NIF stream ----------------------------------------------------------------------------------

void NiSkinInstance::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // The order of these reads is the order in which ResolveLinks takes the links back, so the two
    // must change together.
    stream.ReadLinkId();  // skin data
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_101) {
        stream.ReadLinkId();  // skin partition
    }
    stream.ReadLinkId();       // root parent
    stream.ReadLinkIdArray();  // bones
}

void NiSkinInstance::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    NiObject* linked = stream.GetNextLinkedObject();
    // The type is checked before the static_cast, which itself checks nothing. A null link passes
    // and leaves the member null.
    if (linked && !NiIsKindOf(NiSkinData::ms_kRTTI, linked)) {
        stream.SetReadError("a skin instance's data link names an object that is not skin data.");
        return;
    }
    m_spSkinData = static_cast<NiSkinData*>(linked);

    // Repeats the version test of LoadFromStream. For older files the partition arrives later, in
    // CompleteLoad.
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_101) {
        linked = stream.GetNextLinkedObject();
        if (linked && !NiIsKindOf(NiSkinPartition::ms_kRTTI, linked)) {
            stream.SetReadError("a skin instance's partition link names an object that is not a skin partition.");
            return;
        }
        m_spSkinPartition = static_cast<NiSkinPartition*>(linked);
    }

    // Root parent and bones are plain links: the scene graph that holds the geometry owns them.
    linked = stream.GetNextPlainLinkedObject();
    if (linked && !NiIsKindOf(NiAVObject::ms_kRTTI, linked)) {
        stream.SetReadError("a skin instance's root parent is not a scene object.");
        return;
    }
    m_pkRootParent = static_cast<NiAVObject*>(linked);

    const uint32_t bones = stream.GetNextLinkId();  // bounded by the block when it was read
    // The slots start out null, so a wrong link part way through leaves the remaining ones null
    // and not undefined.
    AllocateBones(bones);
    for (uint32_t i = 0; i < bones && !stream.HasReadError(); ++i) {
        linked = stream.GetNextPlainLinkedObject();
        if (linked && !NiIsKindOf(NiAVObject::ms_kRTTI, linked)) {
            stream.SetReadError("a skin instance's bone is not a scene object.");
            return;
        }
        m_ppkBones[i] = static_cast<NiAVObject*>(linked);
    }
}

// Joins and checks what the linked objects hold. An old file's partition is taken here and not in
// ResolveLinks, because the skin data gets it in its own ResolveLinks, which may not have run by
// then.
void NiSkinInstance::CompleteLoad(NifStream& stream)
{
    NiObject::CompleteLoad(stream);
    if (!m_spSkinData) {
        return;
    }
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_101) {
        m_spSkinPartition = m_spSkinData->TakeSkinPartition();
    }
    // Deformation and the renderer index the bone slots and bone matrices by these.
    if (m_uiBoneSlots < m_spSkinData->GetBoneCount()) {
        // Skin data with 20 bones and 18 slots fails here; 20 bones with 22 slots pass.
        stream.SetReadError("a skin instance has fewer bones than its skin data.");
        return;
    }
    // Any mesh vertex number is below 65536; the geometry checks the real count.
    if (m_spSkinPartition && !m_spSkinPartition->CheckIndices(m_spSkinData->GetBoneCount(), 0x10000u)) {
        stream.SetReadError("a skin partition names a bone that its skin data does not have.");
    }
}

// Registers the objects that SaveToStream links to, the bones included. Slots beyond the skin
// data's bone count are left out, as they are not written either.
bool NiSkinInstance::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spSkinData) {
        m_spSkinData->RegisterForSave(stream);
    }
    if (m_spSkinPartition) {
        m_spSkinPartition->RegisterForSave(stream);
    }
    if (m_pkRootParent) {
        m_pkRootParent->RegisterForSave(stream);
    }
    const uint32_t bones = m_spSkinData ? std::min(m_spSkinData->GetBoneCount(), m_uiBoneSlots) : 0;
    for (uint32_t i = 0; i < bones; ++i) {
        if (m_ppkBones[i]) {
            m_ppkBones[i]->RegisterForSave(stream);
        }
    }
    return true;
}

void NiSkinInstance::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteLinkId(m_spSkinData);
    stream.WriteLinkId(m_spSkinPartition);
    stream.WriteLinkId(m_pkRootParent);
    // The count comes from the skin data, not from the slots, because CompleteLoad rejects an
    // instance with fewer slots than bones. With 20 bones and 18 slots, 20 links are written and
    // GetBone gives null for the last two.
    const uint32_t bones = m_spSkinData ? m_spSkinData->GetBoneCount() : 0;
    stream.Write(bones);
    for (uint32_t i = 0; i < bones; ++i) {
        stream.WriteLinkId(GetBone(i));
    }
}

// Compares skin data and partition by content. The root parent and bones are not compared, so
// instances bound to different scene graphs can be equal.
bool NiSkinInstance::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* instance = static_cast<const NiSkinInstance*>(other);
    if (!m_spSkinData || !instance->m_spSkinData) {
        // At least one side is null here, so the pointers match only when both are.
        if (m_spSkinData != instance->m_spSkinData) {
            return false;
        }
    } else if (!m_spSkinData->IsEqualTo(instance->m_spSkinData)) {
        return false;
    }
    if (!m_spSkinPartition || !instance->m_spSkinPartition) {
        return m_spSkinPartition == instance->m_spSkinPartition;
    }
    return m_spSkinPartition->IsEqualTo(instance->m_spSkinPartition);
}

// --- cloning and debug listing -------------------------------------------------------------------

NiObject* NiSkinInstance::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSkinInstance();
    context.RegisterClone(this, copy);
    // Skin data and partition are shared by reference, not copied, so a change to either shows in
    // both instances.
    copy->m_spSkinData = m_spSkinData;
    copy->m_spSkinPartition = m_spSkinPartition;
    // Bones and root parent already copied in this operation are used; others are shared.
    auto mapped = [&context](NiAVObject* source) -> NiAVObject* {
        // A clone found here stands for a NiAVObject, which is what makes the cast valid. The
        // result depends on order: a bone cloned after this point is not found, and the copy keeps
        // the source's bone.
        if (NiObject* clone = context.FindClone(source)) {
            return static_cast<NiAVObject*>(clone);
        }
        return source;
    };
    copy->m_pkRootParent = m_pkRootParent ? mapped(m_pkRootParent) : nullptr;
    // Sized by the slots and not by the skin data, so surplus slots are carried over too.
    copy->AllocateBones(m_uiBoneSlots);
    for (uint32_t i = 0; i < m_uiBoneSlots; ++i) {
        copy->m_ppkBones[i] = m_ppkBones[i] ? mapped(m_ppkBones[i]) : nullptr;
    }
    return copy;
}

void NiSkinInstance::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_pkRootParent) {
        strings.Add(DebugStringText("Root Parent", m_pkRootParent->GetName().CStr()));
    }
    if (!m_spSkinData) {
        return;
    }
    strings.Add(
        DebugStringUInt("Hardware partitions", m_spSkinPartition ? m_spSkinPartition->GetPartitionCount() : 0u));
    // The names listed stop at the smaller of the two counts, while the line below reports the
    // skin data's full count.
    const uint32_t bones = std::min(m_spSkinData->GetBoneCount(), m_uiBoneSlots);
    strings.Add(DebugStringUInt("Bone Count", m_spSkinData->GetBoneCount()));

    // Sorted by the text shown, so unnamed bones ("<noname>") come before named ones.
    std::vector<const char*> names;
    names.reserve(bones);
    for (uint32_t i = 0; i < bones; ++i) {
        // These pointers borrow the bones' own name text, so the list is good only while the bones
        // and their names stay unchanged.
        const char* name = m_ppkBones[i] ? m_ppkBones[i]->GetName().CStr() : nullptr;
        names.push_back(name ? name : "<noname>");
    }
    std::stable_sort(names.begin(), names.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    for (uint32_t i = 0; i < names.size(); ++i) {
        // Room for the longest int: two spaces, up to 11 characters and the terminator make 14.
        char label[16];
        // The number is the position in the sorted list, not the bone's slot.
        SafeFormat(label, sizeof(label), "  %3d", static_cast<int>(i));
        strings.Add(DebugStringText(label, names[i]));
    }
}
