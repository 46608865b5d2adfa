#include "engine/main/geometry/NiSkinData.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiSkinData, NiObject);

namespace {

// Files before this one link the skin partition from the skin data.
constexpr uint32_t NIF_VERSION_10_1_0_101 = NifPackVersion(10, 1, 0, 101);

// A bone in the file: transform (13 floats), bound (4 floats), vertex count (u16).
constexpr uint32_t BONE_RECORD_BYTES = 13 * 4 + 4 * 4 + 2;
// A vertex pair in the file: u16 vertex, float weight.
constexpr uint32_t BONE_VERT_BYTES = 6;

} // namespace

NiSkinData::BoneData::~BoneData()
{
    NiMemFree(m_pkBoneVertData);
}

NiSkinData::NiSkinData() = default;

NiSkinData::NiSkinData(uint32_t bones, const NiTransform& rootParentToSkin) : m_kRootParentToSkin(rootParentToSkin)
{
    if (bones > 0) {
        m_pkBoneData = NiNewArray<BoneData>(bones);
        m_uiBones = bones;
    }
}

NiSkinData::~NiSkinData()
{
    FreeBones();
}

// Leaves a null array with a zero count, the state of a default-constructed object, so
// LoadFromStream can start over or return early from here.
void NiSkinData::FreeBones()
{
    NiDeleteArray(m_pkBoneData);  // each record frees its list
    m_pkBoneData = nullptr;
    m_uiBones = 0;
}

bool NiSkinData::SetBoneTransform(uint32_t bone, const NiTransform& skinToBone, const NiBound& bound)
{
    if (bone >= m_uiBones) {
        return false;
    }
    m_pkBoneData[bone].m_kSkinToBone = skinToBone;
    m_pkBoneData[bone].m_kBound = bound;
    return true;
}

// The old list is dropped before the new one is allocated, so `entries` must not point into this
// bone's own list. If the allocation fails the result is false and the bone has no list and a zero
// count.
bool NiSkinData::SetBoneVertData(uint32_t bone, uint16_t count, const BoneVertData* entries)
{
    if (bone >= m_uiBones) {
        return false;
    }
    BoneData& data = m_pkBoneData[bone];
    NiMemFree(data.m_pkBoneVertData);
    data.m_pkBoneVertData = nullptr;
    data.m_usVerts = 0;
    if (count == 0 || !entries) {
        return true;
    }
    data.m_pkBoneVertData = static_cast<BoneVertData*>(NiMemAlloc(sizeof(BoneVertData) * count));
    if (!data.m_pkBoneVertData) {
        return false;
    }
    std::memcpy(data.m_pkBoneVertData, entries, sizeof(BoneVertData) * count);
    data.m_usVerts = count;
    return true;
}

void NiSkinData::FreeBoneVertData()
{
    for (uint32_t i = 0; i < m_uiBones; ++i) {
        NiMemFree(m_pkBoneData[i].m_pkBoneVertData);
        // Nulling the pointer keeps ~BoneData from freeing the same list again.
        m_pkBoneData[i].m_pkBoneVertData = nullptr;
    }
}

// The local pointer holds a reference while the member is cleared, so the partition survives the
// handover. A second call returns null.
NiSkinPartitionPtr NiSkinData::TakeSkinPartition()
{
    NiSkinPartitionPtr partition = m_spSkinPartition;
    m_spSkinPartition = nullptr;
    return partition;
}

void NiSkinData::LoadFromStream(NifStream& stream)
{
    FreeBones();
    NiObject::LoadFromStream(stream);
    m_kRootParentToSkin.LoadBinary(stream);
    uint32_t bones = 0;
    // A bone needs at least 70 bytes in the file: 52 for the transform, 16 for the bound and 2 for
    // the vertex count.
    if (!stream.ReadCount(bones, BONE_RECORD_BYTES)) {
        return;
    }
    // The old link sits between the bone count and the weights flag, so it must be consumed here
    // for the flag to be read from the right place.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_101) {
        stream.ReadLinkId();  // skin partition
    }
    bool hasWeights = false;
    stream.Read(hasWeights);
    if (stream.HasReadError()) {
        return;
    }
    if (bones > 0) {
        m_pkBoneData = NiNewArray<BoneData>(bones);
        m_uiBones = bones;
    }
    for (uint32_t i = 0; i < bones && !stream.HasReadError(); ++i) {
        BoneData& bone = m_pkBoneData[i];
        bone.m_kSkinToBone.LoadBinary(stream);
        NiPoint3 center;
        center.LoadBinary(stream);
        float radius = 0.0f;
        stream.Read(radius);
        bone.m_kBound.SetCenterAndRadius(center, radius);
        stream.Read(bone.m_usVerts);
        // Without weights no pairs follow in the file. The count just read is kept beside a null
        // list, as after FreeBoneVertData.
        if (!hasWeights || bone.m_usVerts == 0 || stream.HasReadError()) {
            continue;
        }
        // Checked before allocating, so a false count cannot ask for memory the block could not
        // fill: 100 vertices need 600 bytes left.
        if (uint64_t{BONE_VERT_BYTES} * bone.m_usVerts > stream.GetReadBytesLeft()) {
            stream.SetReadError("a bone's vertex weights reach past their block.");
            return;
        }
        bone.m_pkBoneVertData = static_cast<BoneVertData*>(NiMemAlloc(sizeof(BoneVertData) * bone.m_usVerts));
        if (!bone.m_pkBoneVertData) {
            stream.SetReadError("out of memory for a bone's vertex weights.");
            return;
        }
        // Read field by field because a pair is 6 bytes in the file, while the struct in memory
        // may have padding between its members.
        for (uint16_t j = 0; j < bone.m_usVerts; ++j) {
            stream.Read(bone.m_pkBoneVertData[j].m_usVert);
            stream.Read(bone.m_pkBoneVertData[j].m_fWeight);
        }
    }
}

void NiSkinData::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    // Must use the same version test as LoadFromStream; taking a link that was not read there
    // would shift the links of what follows.
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_101 || stream.HasReadError()) {
        return;
    }
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOf(NiSkinPartition::ms_kRTTI, linked)) {
        stream.SetReadError("a skin data's partition link names an object that is not a skin partition.");
        return;
    }
    m_spSkinPartition = static_cast<NiSkinPartition*>(linked);
}

void NiSkinData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    m_kRootParentToSkin.SaveBinary(stream);
    stream.Write(m_uiBones);
    // The first bone's list decides the flag for the whole object, since the file holds one flag
    // ahead of the bones.
    const bool hasWeights = m_uiBones > 0 && m_pkBoneData[0].m_pkBoneVertData != nullptr;
    stream.Write(hasWeights);
    for (uint32_t i = 0; i < m_uiBones; ++i) {
        BoneData& bone = m_pkBoneData[i];
        bone.m_kSkinToBone.SaveBinary(stream);
        bone.m_kBound.GetCenter().SaveBinary(stream);
        stream.Write(bone.m_kBound.GetRadius());
        // With the flag off the loader expects no pairs, so the stored count can be written as it
        // is, even for a freed list.
        if (!hasWeights) {
            stream.Write(bone.m_usVerts);
            continue;
        }
        // The pairs must follow their count: a bone whose list was freed has none to write.
        const uint16_t verts = bone.m_pkBoneVertData ? bone.m_usVerts : uint16_t{0};
        stream.Write(verts);
        for (uint16_t j = 0; j < verts; ++j) {
            stream.Write(bone.m_pkBoneVertData[j].m_usVert);
            stream.Write(bone.m_pkBoneVertData[j].m_fWeight);
        }
    }
}

// Weights and transforms must match exactly, with no tolerance, and vertex pairs must be in the
// same order. The partition reference takes no part.
bool NiSkinData::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* data = static_cast<const NiSkinData*>(other);
    if (m_kRootParentToSkin != data->m_kRootParentToSkin || m_uiBones != data->m_uiBones) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiBones; ++i) {
        const BoneData& a = m_pkBoneData[i];
        const BoneData& b = data->m_pkBoneData[i];
        if (a.m_kSkinToBone != b.m_kSkinToBone || a.m_kBound != b.m_kBound || a.m_usVerts != b.m_usVerts) {
            return false;
        }
        // Data whose lists were freed differs from data that still has them, even with equal
        // counts. This also lets the loop below test just one of the two pointers.
        if ((a.m_pkBoneVertData == nullptr) != (b.m_pkBoneVertData == nullptr)) {
            return false;
        }
        for (uint16_t j = 0; a.m_pkBoneVertData && j < a.m_usVerts; ++j) {
            if (a.m_pkBoneVertData[j].m_usVert != b.m_pkBoneVertData[j].m_usVert ||
                a.m_pkBoneVertData[j].m_fWeight != b.m_pkBoneVertData[j].m_fWeight) {
                return false;
            }
        }
    }
    return true;
}
