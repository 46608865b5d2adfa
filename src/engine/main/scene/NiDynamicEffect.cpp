/*
 * Maintains the links between an effect and the nodes it affects or skips, and between an effect
 * and its shadow generator. All these links are plain pointers, so each change to an affected node
 * or a generator must update both ends, and the destructor undoes them. Unaffected nodes are
 * recorded on this side only. Loading restores just the unaffected list, in ResolveLinks, while
 * cloning rebuilds both lists in CloneFixup, after the copies of the nodes have been registered.
 */
#include "engine/main/scene/NiDynamicEffect.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/render/NiShadowGenerator.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/system/EngineServices.h"

NI_IMPLEMENT_RTTI(NiDynamicEffect, NiAVObject);

namespace {

constexpr uint32_t NIF_VERSION_EFFECT_SWITCH = NifPackVersion(10, 1, 0, 102);

} // namespace

std::atomic<int32_t> NiDynamicEffect::ms_iNextIndex{1};

// fetch_add returns the old value: the first effect reads 1 and takes 2, the next reads 2 and
// takes 3. The atomic step keeps indices distinct when effects are constructed on several threads.
NiDynamicEffect::NiDynamicEffect() : m_iIndex(ms_iNextIndex.fetch_add(1) + 1)
{
}

NiDynamicEffect::~NiDynamicEffect()
{
    // The generator's pointer back is cleared first, or it would name a destroyed effect; the
    // affected nodes are told for the same reason.
    if (m_pkShadowGenerator) {
        m_pkShadowGenerator->m_pkEffect = nullptr;
    }
    DetachAllAffectedNodes();
    DetachAllUnaffectedNodes();
}

// --- affected and unaffected nodes -----------------------------------------------------------------

void NiDynamicEffect::AttachAffectedNode(NiNode* node)
{
    if (!node || m_kAffectedNodes.FindPos(node)) {
        return;
    }
    // Listed before the node is told, so a call back into this method for the same node finds it
    // and returns.
    m_kAffectedNodes.AddHead(node);
    node->AddEffect(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* node)
{
    NiTListIterator pos = m_kAffectedNodes.FindPos(node);
    if (!node || !pos) {
        return;
    }
    // Removed before the node is told, so a nested detach for the same node finds nothing left to
    // do.
    m_kAffectedNodes.RemovePos(pos);
    node->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    while (!m_kAffectedNodes.IsEmpty()) {
        // Taking the head off before calling the node shortens the list on each pass and keeps no
        // iterator across a call that may change it.
        NiNode* node = m_kAffectedNodes.RemoveHead();
        if (node) {
            node->DetachEffect(this);
        }
    }
}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* node)
{
    if (node && !m_kUnaffectedNodes.FindPos(node)) {
        m_kUnaffectedNodes.AddHead(node);
    }
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* node)
{
    m_kUnaffectedNodes.Remove(node);
}

void NiDynamicEffect::DetachAllUnaffectedNodes()
{
    m_kUnaffectedNodes.RemoveAll();
}

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* node) const
{
    return node && m_kUnaffectedNodes.FindPos(const_cast<NiNode*>(node)) != nullptr;
}

// --- shadows --------------------------------------------------------------------------------------

namespace {

// 5 - 2 = 3. One offset serves all three lights because both groups list them in the same order: 2
// to 5, 3 to 6, 4 to 7.
constexpr uint8_t SHADOW_TYPE_OFFSET = NiDynamicEffect::SHADOW_POINT_LIGHT - NiDynamicEffect::POINT_LIGHT;

} // namespace

void NiDynamicEffect::SetShadowGenerator(NiShadowGenerator* generator)
{
    // The link is kept mutual: the generator this effect drops forgets it, and the effect the
    // generator had before forgets the generator (and casts no shadows any more).
    if (generator != m_pkShadowGenerator) {
        if (m_pkShadowGenerator) {
            m_pkShadowGenerator->m_pkEffect = nullptr;
        }
        m_pkShadowGenerator = nullptr;
        if (generator) {
            if (NiDynamicEffect* previous = generator->m_pkEffect) {
                // Cleared directly, since the generator's own link is overwritten just below.
                previous->m_pkShadowGenerator = nullptr;
                previous->SetShadowCastingType(false);
            }
            generator->m_pkEffect = this;
        }
        m_pkShadowGenerator = generator;
    }
    // Runs even when the generator is unchanged, which brings the type into line if SetEffectType
    // altered it in between.
    SetShadowCastingType(generator != nullptr);
}

// The range checks make repeated calls harmless: a point light (2) becomes 5 on the first true,
// and a second true finds 5 outside 2 to 4 and leaves it.
void NiDynamicEffect::SetShadowCastingType(bool castsShadows)
{
    // Only the three shadow-capable lights move: an ambient light (0) would otherwise become a
    // directional one (3) and a texture effect (8) a spot light that casts shadows (5).
    if (castsShadows && m_ucEffectType >= POINT_LIGHT && m_ucEffectType <= SPOT_LIGHT) {
        m_ucEffectType = static_cast<uint8_t>(m_ucEffectType + SHADOW_TYPE_OFFSET);
    } else if (!castsShadows && m_ucEffectType >= SHADOW_POINT_LIGHT && m_ucEffectType <= SHADOW_SPOT_LIGHT) {
        m_ucEffectType = static_cast<uint8_t>(m_ucEffectType - SHADOW_TYPE_OFFSET);
    }
}

// --- stream ----------------------------------------------------------------------------------------

void NiDynamicEffect::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    // Older files have no switch byte; reading one would shift everything after it. The effect
    // then keeps its current switch, which is on after construction.
    if (stream.GetFileVersion() >= NIF_VERSION_EFFECT_SWITCH) {
        stream.Read(m_bOn);
    }
    stream.ReadLinkIdArray();  // unaffected nodes
}

void NiDynamicEffect::ResolveLinks(NifStream& stream)
{
    NiAVObject::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    // The array's length comes back through the link ID queue ahead of its links, so it must be
    // taken first.
    const uint32_t count = stream.GetNextLinkId();
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextPlainLinkedObject();
        // A null link is skipped but still uses up its place in the count.
        if (!linked) {
            continue;
        }
        auto* node = NiTypeCastTo<NiNode>(linked);
        if (!node) {
            stream.SetReadError("an unaffected-node link names an object that is not a node.");
            return;
        }
        // In file order at the head: the list is reversed until a save reverses it back.
        AttachUnaffectedNode(node);
    }
}

void NiDynamicEffect::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    stream.Write(m_bOn);
    stream.Write(static_cast<uint32_t>(m_kUnaffectedNodes.GetSize()));
    // Nodes A, B in a file end up as B, A in the list; walking from the tail writes A, B again.
    for (NiTListIterator pos = m_kUnaffectedNodes.GetTailPos(); pos; pos = m_kUnaffectedNodes.GetPrevPos(pos)) {
        stream.WriteLinkId(m_kUnaffectedNodes.Get(pos));
    }
}

// --- equality, debug listing, cloning --------------------------------------------------------------

bool NiDynamicEffect::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    const auto* effect = static_cast<const NiDynamicEffect*>(other);
    // Only the sizes are compared, so effects attached to different nodes can be equal.
    return m_kAffectedNodes.GetSize() == effect->m_kAffectedNodes.GetSize() &&
           m_kUnaffectedNodes.GetSize() == effect->m_kUnaffectedNodes.GetSize();
}

void NiDynamicEffect::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiAVObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_kAffectedNodes.IsEmpty()) {
        return;
    }
    // One counter runs on across both lists.
    int number = 0;
    // The longest label, "unaffected node[" with an 11-character number, "]" and the terminator,
    // needs 29 bytes.
    char label[40];
    for (NiTListIterator pos = m_kAffectedNodes.GetHeadPos(); pos; ++number) {
        const NiNode* node = m_kAffectedNodes.GetNext(pos);
        SafeFormat(label, sizeof(label), "affected node[%d]", number);
        strings.Add(DebugStringPointer(label, node));
    }
    for (NiTListIterator pos = m_kUnaffectedNodes.GetHeadPos(); pos; ++number) {
        const NiNode* node = m_kUnaffectedNodes.GetNext(pos);
        SafeFormat(label, sizeof(label), "unaffected node[%d]", number);
        strings.Add(DebugStringPointer(label, node));
    }
}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* copy, NiCloneContext& context)
{
    NiAVObject::CopyMembers(copy, context);
    // The node lists are left to CloneFixup, because the nodes may not have been cloned yet.
    copy->m_uiPushCount = m_uiPushCount;
    copy->m_uiRevID = m_uiRevID;
    copy->m_bOn = m_bOn;
}

void NiDynamicEffect::CloneFixup(NiCloneContext& context)
{
    NiAVObject::CloneFixup(context);
    auto* copy = static_cast<NiDynamicEffect*>(context.FindClone(this));
    const uint32_t mode = context.m_uiAffectedNodeRelationMode;
    // With EFFECTS_NONE the copy starts with both lists empty.
    if (!copy || mode == NiCloneContext::EFFECTS_NONE) {
        return;
    }
    // Tail first, each added at the head: the copy's lists keep this order.
    for (NiTListIterator pos = m_kAffectedNodes.GetTailPos(); pos; pos = m_kAffectedNodes.GetPrevPos(pos)) {
        NiNode* node = m_kAffectedNodes.Get(pos);
        if (auto* nodeCopy = static_cast<NiNode*>(context.FindClone(node))) {
            copy->AttachAffectedNode(nodeCopy);
        } else if (mode != NiCloneContext::EFFECTS_CLONED_ONLY) {
            // Falls back to the original node, which then lists the copy as well as this effect.
            // EFFECTS_CLONED_ONLY avoids that by dropping nodes outside the cloned set.
            copy->AttachAffectedNode(node);
        }
    }
    for (NiTListIterator pos = m_kUnaffectedNodes.GetTailPos(); pos; pos = m_kUnaffectedNodes.GetPrevPos(pos)) {
        NiNode* node = m_kUnaffectedNodes.Get(pos);
        if (auto* nodeCopy = static_cast<NiNode*>(context.FindClone(node))) {
            copy->AttachUnaffectedNode(nodeCopy);
        } else if (mode != NiCloneContext::EFFECTS_CLONED_ONLY) {
            // The same fallback changes only the copy here, since unaffected nodes are not told.
            copy->AttachUnaffectedNode(node);
        }
    }
}
