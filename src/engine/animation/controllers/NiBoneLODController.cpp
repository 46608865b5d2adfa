/*
 * Turns a level number into flags on bones and geometry; Update, CompleteLoad and CloneFixup all
 * end up in SetBoneLOD for this. Loading takes three steps: LoadFromStream queues counts and link
 * ids, ResolveLinks takes them back in exactly that order to build the groups, and CompleteLoad
 * applies the stored level. Cloning is split the same way, with CreateClone copying the numbers
 * and CloneFixup filling the groups. The groups hold plain pointers to bones and geometry, so they
 * must be dropped before those objects go.
 */
#include "engine/animation/controllers/NiBoneLODController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBoneLODController, NiTimeController);

std::atomic<int32_t> NiBoneLODController::ms_iGlobalBoneLOD{-1};

NiBoneLODController::NiBoneLODController() = default;

NiBoneLODController::~NiBoneLODController()
{
    RemoveAllGroups();
}

void NiBoneLODController::SetGlobalBoneLOD(int32_t level)
{
    // Relaxed order is enough because the level is a lone number: no other data is published along
    // with it.
    ms_iGlobalBoneLOD.store(level, std::memory_order_relaxed);
}

int32_t NiBoneLODController::GetGlobalBoneLOD()
{
    return ms_iGlobalBoneLOD.load(std::memory_order_relaxed);
}

// --- levels --------------------------------------------------------------------------------------

bool NiBoneLODController::SetBoneLOD(int32_t level)
{
    // With 3 levels, -1, 0, 1 and 2 can pass, while 3 and -2 are refused. The sign is tested
    // before the cast, which would turn a negative level into a huge unsigned one.
    if (m_uiNumLODs == 0 || level == m_iLOD ||
        (level != -1 && (level < 0 || static_cast<uint32_t>(level) >= m_uiNumLODs))) {
        return false;
    }
    for (size_t i = 0; i < m_kBoneGroups.size(); ++i) {
        if (!m_kBoneGroups[i]) {
            continue;
        }
        // At level 1 with three groups, group 0 loses the flag and groups 1 and 2 get it. A bone
        // listed in several groups ends up with the setting of the last one.
        const bool updated = level != -1 && i >= static_cast<size_t>(level);
        for (NiNode* bone : *m_kBoneGroups[i]) {
            bone->SetFlags(updated ? (bone->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK)
                                   : (bone->GetFlags() & ~NiAVObject::SELECTIVE_UPDATE_MASK));
        }
    }
    // Hiding has to come before showing, since a geometry is normally in this list and in a skin
    // group too. A geometry that is in a skin group but not in this list is not hidden again when
    // the level changes.
    for (NiGeometry* geometry : m_kManagedGeometry) {
        geometry->SetFlags(static_cast<uint16_t>((geometry->GetFlags() & ~NiAVObject::SELECTIVE_UPDATE_MASK) |
                                                 NiAVObject::APP_CULLED_MASK));
    }
    // The skin group array may be shorter than the level count or hold null entries; at such a
    // level all managed geometry stays culled.
    if (level != -1 && static_cast<size_t>(level) < m_kSkinGroups.size() && m_kSkinGroups[level]) {
        for (const SkinPair& pair : *m_kSkinGroups[level]) {
            pair.m_pkGeometry->SetFlags(static_cast<uint16_t>(
                (pair.m_pkGeometry->GetFlags() & ~NiAVObject::APP_CULLED_MASK) | NiAVObject::SELECTIVE_UPDATE_MASK));
            pair.m_pkGeometry->SetSkinInstance(pair.m_spSkinInstance);
        }
    }
    m_iLOD = level;
    return true;
}

// SetBoneLOD refuses the level that is already current, so a stored level has to be set aside
// before it can be applied. A stored 2 is reset to -1 and then set as a change. A stored -1 is
// refused as current and no flag is touched. A stored 5 with 3 levels is refused too, and the
// controller stays at -1.
void NiBoneLODController::ApplyStoredLevel()
{
    const int32_t remembered = m_iLOD;
    m_iLOD = -1;
    SetBoneLOD(remembered);
}

void NiBoneLODController::Update(float)
{
    int32_t level = GetGlobalBoneLOD();
    if (level == -1 || level == m_iLOD) {
        return;
    }
    // A setting of 7 with 3 levels becomes 2. With no levels it becomes -1, which SetBoneLOD
    // refuses.
    if (level >= 0 && static_cast<uint32_t>(level) >= m_uiNumLODs) {
        level = static_cast<int32_t>(m_uiNumLODs) - 1;
    }
    // Clamping may have produced the current level, as it does on each update while the setting
    // stays past the end.
    if (level != m_iLOD) {
        SetBoneLOD(level);
    }
}

bool NiBoneLODController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiNode::ms_kRTTI, target);
}

void NiBoneLODController::OnTargetDestroyed()
{
    NiTimeController::OnTargetDestroyed();
    // The level and the level count survive this; just the pointers and the skin instance
    // references go.
    RemoveAllGroups();
}

// --- building ------------------------------------------------------------------------------------

void NiBoneLODController::SetBoneGroup(uint32_t index, const BoneGroup& bones)
{
    // Growing leaves null entries in the gap: index 3 in an empty array makes 0 to 2 null. Code
    // that walks the groups must therefore test each entry. The level count is not raised here.
    if (index >= m_kBoneGroups.size()) {
        m_kBoneGroups.resize(index + 1);
    }
    // Stores a copy of the list and replaces a group already at this index, unlike AddSkinPair,
    // which appends.
    m_kBoneGroups[index] = std::make_unique<BoneGroup>(bones);
}

void NiBoneLODController::AddSkinPair(uint32_t group, NiGeometry* geometry, NiSkinInstance* skin)
{
    // SetBoneLOD uses a pair's geometry without a null test, so null is turned away here, before
    // the arrays grow.
    if (!geometry) {
        return;
    }
    if (group >= m_kSkinGroups.size()) {
        m_kSkinGroups.resize(group + 1);
    }
    if (!m_kSkinGroups[group]) {
        m_kSkinGroups[group] = std::make_unique<SkinGroup>();
    }
    m_kSkinGroups[group]->push_back({geometry, skin});
}

void NiBoneLODController::AddManagedGeometry(NiGeometry* geometry)
{
    if (geometry) {
        m_kManagedGeometry.push_back(geometry);
    }
}

void NiBoneLODController::RemoveAllGroups()
{
    m_kBoneGroups.clear();
    m_kSkinGroups.clear();  // releases the skin instances
    m_kManagedGeometry.clear();
}

const NiBoneLODController::BoneGroup* NiBoneLODController::GetBoneGroup(uint32_t index) const
{
    return index < m_kBoneGroups.size() ? m_kBoneGroups[index].get() : nullptr;
}

const NiBoneLODController::SkinGroup* NiBoneLODController::GetSkinGroup(uint32_t index) const
{
    return index < m_kSkinGroups.size() ? m_kSkinGroups[index].get() : nullptr;
}

// --- cloning -------------------------------------------------------------------------------------

NiObject* NiBoneLODController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBoneLODController();
    CopyMembers(copy, context);
    // Set directly, not through SetBoneLOD: the copy has no groups yet for the level to act on.
    copy->m_iLOD = m_iLOD;
    copy->m_uiNumLODs = m_uiNumLODs;
    return copy;
}

// Runs on the source object and fills the groups of its copy, which it finds through the context.
// It needs the copies of bones and geometry to exist already, because an object without one is
// taken to be outside the cloned part and stays shared.
void NiBoneLODController::CloneFixup(NiCloneContext& context)
{
    NiTimeController::CloneFixup(context);
    auto* copy = static_cast<NiBoneLODController*>(context.FindClone(this));
    if (!copy || copy == this) {
        return;
    }
    auto mapped = [&context](auto* object) {
        NiObject* clone = context.FindClone(object);
        return clone ? static_cast<decltype(object)>(clone) : object;
    };
    // Starting from empty groups keeps a repeated run from adding the managed geometry twice.
    copy->RemoveAllGroups();
    copy->m_kBoneGroups.resize(m_kBoneGroups.size());
    for (size_t i = 0; i < m_kBoneGroups.size(); ++i) {
        if (!m_kBoneGroups[i]) {
            continue;
        }
        copy->m_kBoneGroups[i] = std::make_unique<BoneGroup>();
        for (NiNode* bone : *m_kBoneGroups[i]) {
            copy->m_kBoneGroups[i]->push_back(mapped(bone));
        }
    }
    copy->m_kSkinGroups.resize(m_kSkinGroups.size());
    for (size_t i = 0; i < m_kSkinGroups.size(); ++i) {
        if (!m_kSkinGroups[i]) {
            continue;
        }
        copy->m_kSkinGroups[i] = std::make_unique<SkinGroup>();
        for (const SkinPair& pair : *m_kSkinGroups[i]) {
            NiSkinInstance* skin = nullptr;
            // Bones and geometry are just looked up, but a skin instance is reached through the
            // pair, so it is cloned and fixed up right here.
            if (pair.m_spSkinInstance) {
                skin = static_cast<NiSkinInstance*>(pair.m_spSkinInstance->CreateSharedClone(context));
                pair.m_spSkinInstance->CloneFixup(context);
            }
            copy->m_kSkinGroups[i]->push_back({mapped(pair.m_pkGeometry), skin});
        }
    }
    for (NiGeometry* geometry : m_kManagedGeometry) {
        copy->m_kManagedGeometry.push_back(mapped(geometry));
    }
    // Has to be last, since it sets flags on the bones and geometry that were just added.
    copy->ApplyStoredLevel();
}

// --- NIF stream ----------------------------------------------------------------------------------

void NiBoneLODController::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    stream.Read(m_iLOD);
    stream.Read(m_uiNumLODs);

    // Counts go into the same queue as the link ids so that ResolveLinks can rebuild the nesting.
    // Two groups with 3 bones and 1 bone queue up as 2, then 3 and three ids, then 1 and one id.
    uint32_t groups = 0;
    // The 4 matches the count that each group begins with, its smallest possible size; the 8
    // further down matches the two link ids of a pair.
    stream.ReadCount(groups, 4);
    stream.PushLinkCount(groups);
    for (uint32_t g = 0; g < groups && !stream.HasReadError(); ++g) {
        stream.ReadLinkIdArray();
    }

    stream.ReadCount(groups, 4);
    stream.PushLinkCount(groups);
    for (uint32_t g = 0; g < groups && !stream.HasReadError(); ++g) {
        uint32_t pairs = 0;
        stream.ReadCount(pairs, 8);
        stream.PushLinkCount(pairs);
        for (uint32_t p = 0; p < pairs && !stream.HasReadError(); ++p) {
            stream.ReadLinkId();
            stream.ReadLinkId();
        }
    }

    stream.ReadLinkIdArray();  // managed geometry
}

void NiBoneLODController::ResolveLinks(NifStream& stream)
{
    NiTimeController::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    // The groups are rebuilt from nothing, so pointers from before the load cannot mix with the
    // new ones.
    RemoveAllGroups();

    const uint32_t boneGroups = stream.GetNextLinkId();
    m_kBoneGroups.resize(boneGroups);
    for (uint32_t g = 0; g < boneGroups && !stream.HasReadError(); ++g) {
        m_kBoneGroups[g] = std::make_unique<BoneGroup>();
        const uint32_t bones = stream.GetNextLinkId();
        for (uint32_t b = 0; b < bones && !stream.HasReadError(); ++b) {
            // Bones and geometry come through the plain call because the groups do not count
            // references to them; the skin instance below uses the other call, since its pair
            // holds a reference.
            NiObject* linked = stream.GetNextPlainLinkedObject();
            if (linked && !NiIsKindOf(NiNode::ms_kRTTI, linked)) {
                stream.SetReadError("a bone LOD controller's bone is not a node.");
                return;
            }
            // An empty link is left out, so a group can end up shorter than its count in the file.
            // SetBoneLOD relies on finding no null bones.
            if (linked) {
                m_kBoneGroups[g]->push_back(static_cast<NiNode*>(linked));
            }
        }
    }

    const uint32_t skinGroups = stream.GetNextLinkId();
    m_kSkinGroups.resize(skinGroups);
    for (uint32_t g = 0; g < skinGroups && !stream.HasReadError(); ++g) {
        m_kSkinGroups[g] = std::make_unique<SkinGroup>();
        const uint32_t pairs = stream.GetNextLinkId();
        for (uint32_t p = 0; p < pairs && !stream.HasReadError(); ++p) {
            // Both links are taken before either is checked. A pair without geometry is dropped,
            // yet its skin link must still leave the queue or all later links would be off by one.
            NiObject* geometry = stream.GetNextPlainLinkedObject();
            NiObject* skin = stream.GetNextLinkedObject();
            if (geometry && !NiIsKindOf(NiGeometry::ms_kRTTI, geometry)) {
                stream.SetReadError("a bone LOD controller's skinned geometry is not a geometry.");
                return;
            }
            if (skin && !NiIsKindOf(NiSkinInstance::ms_kRTTI, skin)) {
                stream.SetReadError("a bone LOD controller's skin instance is not a skin instance.");
                return;
            }
            if (geometry) {
                m_kSkinGroups[g]->push_back({static_cast<NiGeometry*>(geometry), static_cast<NiSkinInstance*>(skin)});
            }
        }
    }

    const uint32_t managed = stream.GetNextLinkId();
    for (uint32_t m = 0; m < managed && !stream.HasReadError(); ++m) {
        NiObject* geometry = stream.GetNextPlainLinkedObject();
        if (geometry && !NiIsKindOf(NiGeometry::ms_kRTTI, geometry)) {
            stream.SetReadError("a bone LOD controller's managed geometry is not a geometry.");
            return;
        }
        if (geometry) {
            m_kManagedGeometry.push_back(static_cast<NiGeometry*>(geometry));
        }
    }
}

void NiBoneLODController::CompleteLoad(NifStream& stream)
{
    NiTimeController::CompleteLoad(stream);
    // After a read error the groups may be half built, so no flags are changed.
    if (!stream.HasReadError()) {
        ApplyStoredLevel();
    }
}

bool NiBoneLODController::RegisterForSave(NifStream& stream)
{
    if (!NiTimeController::RegisterForSave(stream)) {
        return false;
    }
    // Just the skin instances are registered here. Bones and geometry belong to the scene graph,
    // and the links written for them count on it being saved as well.
    for (const auto& group : m_kSkinGroups) {
        if (!group) {
            continue;
        }
        for (const SkinPair& pair : *group) {
            if (pair.m_spSkinInstance) {
                pair.m_spSkinInstance->RegisterForSave(stream);
            }
        }
    }
    return true;
}

// Writes the fields in the order LoadFromStream reads them, with each count ahead of its items; a
// change to one needs the same change in the other. A null group is written as count 0 and comes
// back from a load as an empty group.
void NiBoneLODController::SaveToStream(NifStream& stream)
{
    NiTimeController::SaveToStream(stream);
    stream.Write(m_iLOD);
    stream.Write(m_uiNumLODs);
    stream.Write(static_cast<uint32_t>(m_kBoneGroups.size()));
    for (const auto& group : m_kBoneGroups) {
        stream.Write(group ? static_cast<uint32_t>(group->size()) : 0u);
        if (group) {
            for (NiNode* bone : *group) {
                stream.WriteLinkId(bone);
            }
        }
    }
    stream.Write(static_cast<uint32_t>(m_kSkinGroups.size()));
    for (const auto& group : m_kSkinGroups) {
        stream.Write(group ? static_cast<uint32_t>(group->size()) : 0u);
        if (group) {
            for (const SkinPair& pair : *group) {
                stream.WriteLinkId(pair.m_pkGeometry);
                stream.WriteLinkId(pair.m_spSkinInstance);
            }
        }
    }
    stream.Write(static_cast<uint32_t>(m_kManagedGeometry.size()));
    for (NiGeometry* geometry : m_kManagedGeometry) {
        stream.WriteLinkId(geometry);
    }
}

// --- comparing and listing -----------------------------------------------------------------------

namespace {

bool SameObject(const NiObject* a, const NiObject* b)
{
    if (!a || !b) {
        return a == b;
    }
    // Testing identity first spares a deep comparison when both sides share the object.
    return a == b || a->IsEqualTo(b);
}

} // namespace

bool NiBoneLODController::IsEqualTo(const NiObject* other) const
{
    // Comparing a bone can lead through its subtree back to this controller. Answering true ends
    // that loop, and the outer call still decides the result from the remaining members.
    if (m_bComparing) {
        return true;  // this comparison is already under way further up
    }
    if (!NiTimeController::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base test above having refused objects of another type.
    const auto* controller = static_cast<const NiBoneLODController*>(other);
    // Equal array sizes are settled here, so the loops below can index both controllers with one
    // counter.
    if (m_iLOD != controller->m_iLOD || m_uiNumLODs != controller->m_uiNumLODs ||
        m_kBoneGroups.size() != controller->m_kBoneGroups.size() ||
        m_kSkinGroups.size() != controller->m_kSkinGroups.size() ||
        m_kManagedGeometry.size() != controller->m_kManagedGeometry.size()) {
        return false;
    }
    // From here on there must be no early return: a flag left set would make all later comparisons
    // answer true. The loops stop through equal instead.
    m_bComparing = true;
    bool equal = true;
    for (size_t i = 0; equal && i < m_kBoneGroups.size(); ++i) {
        const BoneGroup* a = m_kBoneGroups[i].get();
        const BoneGroup* b = controller->m_kBoneGroups[i].get();
        if (!a || !b) {
            // A null group matches another null group but not an empty one.
            equal = a == b;
            continue;
        }
        equal = a->size() == b->size();
        for (size_t j = 0; equal && j < a->size(); ++j) {
            equal = SameObject((*a)[j], (*b)[j]);
        }
    }
    for (size_t i = 0; equal && i < m_kSkinGroups.size(); ++i) {
        const SkinGroup* a = m_kSkinGroups[i].get();
        const SkinGroup* b = controller->m_kSkinGroups[i].get();
        if (!a || !b) {
            equal = a == b;
            continue;
        }
        equal = a->size() == b->size();
        for (size_t j = 0; equal && j < a->size(); ++j) {
            equal = SameObject((*a)[j].m_pkGeometry, (*b)[j].m_pkGeometry) &&
                    SameObject((*a)[j].m_spSkinInstance, (*b)[j].m_spSkinInstance);
        }
    }
    for (size_t i = 0; equal && i < m_kManagedGeometry.size(); ++i) {
        equal = SameObject(m_kManagedGeometry[i], controller->m_kManagedGeometry[i]);
    }
    m_bComparing = false;
    return equal;
}

void NiBoneLODController::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringInt("m_iLOD", m_iLOD));
    strings.Add(DebugStringUInt("m_uiNumLODs", m_uiNumLODs));
}
