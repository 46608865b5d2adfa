// NiNode: NIF stream, equality, debug listing and cloning.
#include "engine/main/scene/NiNode.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"

#include <limits>

namespace {

// True when `object` is `node` or one of its ancestors: making it a child would close a loop.
bool IsSelfOrAncestor(const NiAVObject* object, const NiNode* node)
{
    // The walk starts at the node itself, so a node offered as its own child is caught on the
    // first step. It ends with false once the root's null parent is reached.
    for (const NiAVObject* walk = node; walk; walk = walk->GetParent()) {
        if (walk == object) {
            return true;
        }
    }
    return false;
}

} // namespace

void NiNode::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    // Set after the base part has been read, so the node bit is on whatever that part did to the
    // flags.
    SetBit(IS_NODE_MASK, true);
    // The two link arrays are queued in this order, and ResolveLinks must take them back in the
    // same order: child count, child links, effect count, effect links.
    stream.ReadLinkIdArray();  // children, holes as the null link
    stream.ReadLinkIdArray();  // effects, tail first
}

void NiNode::ResolveLinks(NifStream& stream)
{
    NiAVObject::ResolveLinks(stream);
    // After an error the remaining link ids can no longer be matched to their meaning, so nothing
    // more is taken from the queue.
    if (stream.HasReadError()) {
        return;
    }
    const uint32_t childCount = stream.GetNextLinkId();
    // The array counts slots in 16 bits: 65535 children are accepted, 65536 are an error. The test
    // comes before SetSize so that a bad count never reaches the array.
    if (childCount > std::numeric_limits<uint16_t>::max()) {
        stream.SetReadError("a node has more children than its array can hold.");
        return;
    }
    if (childCount > 0) {
        m_kChildren.SetSize(childCount);
    }
    for (uint32_t i = 0; i < childCount && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        auto* child = NiTypeCastTo<NiAVObject>(linked);
        // A null link is a legal hole. Only a link to an object that fails the cast is an error.
        if (linked && !child) {
            stream.SetReadError("a child link names an object that is not a scene object.");
            return;
        }
        // A loop would make the recursive passes run without end. If A lists B and B lists A,
        // attaching B gives it the parent A, so resolving B finds A among its ancestors and stops.
        // Children attached before the error stay attached.
        if (child && IsSelfOrAncestor(child, this)) {
            stream.SetReadError("a child link names the node itself or one of its ancestors.");
            return;
        }
        SetChildAt(i, child);  // null too: the slot stays empty and the size counts it
    }
    if (stream.HasReadError()) {
        return;
    }

    const uint32_t effectCount = stream.GetNextLinkId();
    for (uint32_t i = 0; i < effectCount && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        if (!linked) {
            continue;
        }
        auto* effect = NiTypeCastTo<NiDynamicEffect>(linked);
        if (!effect) {
            stream.SetReadError("an effect link names an object that is not a dynamic effect.");
            return;
        }
        // A file that lists an effect twice would leave a second entry that the effect does not
        // know about, and that dangles once the effect goes.
        if (m_kEffectList.FindPos(effect)) {
            continue;
        }
        m_kEffectList.AddHead(effect);
        // The effect must know this node too, so that it can take itself off the list if it goes
        // first.
        effect->AttachAffectedNode(this);
    }
}

bool NiNode::RegisterForSave(NifStream& stream)
{
    // When the base reports false the walk ends here, so children and effects are visited only on
    // a call that the base accepts. The results of the calls below are not passed on.
    if (!NiAVObject::RegisterForSave(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->RegisterForSave(stream);
        }
    }
    for (NiTListIterator pos = m_kEffectList.GetHeadPos(); pos;) {
        if (NiDynamicEffect* effect = m_kEffectList.GetNext(pos)) {
            effect->RegisterForSave(stream);
        }
    }
    return true;
}

void NiNode::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    const unsigned int size = m_kChildren.GetSize();
    // The count includes holes, and each hole is written as a null link, so indices survive the
    // round trip: slots A, empty, B are saved as 3, A, null, B.
    stream.Write(static_cast<uint32_t>(size));
    for (unsigned int i = 0; i < size; ++i) {
        stream.WriteLinkId(m_kChildren.GetAt(i));
    }
    // Tail first: the loader adds each at the head, which restores this order.
    stream.Write(static_cast<uint32_t>(m_kEffectList.GetSize()));
    for (NiTListIterator pos = m_kEffectList.GetTailPos(); pos; pos = m_kEffectList.GetPrevPos(pos)) {
        stream.WriteLinkId(m_kEffectList.Get(pos));
    }
}

bool NiNode::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    // The cast has no check of its own. It relies on the base comparison having rejected objects
    // of another class.
    const auto* node = static_cast<const NiNode*>(other);
    if (m_kChildren.GetSize() != node->m_kChildren.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const NiAVObject* mine = m_kChildren.GetAt(i);
        const NiAVObject* theirs = node->m_kChildren.GetAt(i);
        if (!mine || !theirs) {
            // Two holes match; a hole against a child does not. Equal children in different slots
            // therefore make the nodes unequal.
            if (mine != theirs) {
                return false;
            }
        } else if (!mine->IsEqualTo(theirs)) {
            return false;
        }
    }
    if (m_kEffectList.GetSize() != node->m_kEffectList.GetSize()) {
        return false;
    }
    NiTListIterator theirs = node->m_kEffectList.GetHeadPos();
    // The sizes are already known to match, so both iterators run out together. Order matters: the
    // same effects listed in another order compare as unequal.
    for (NiTListIterator mine = m_kEffectList.GetHeadPos(); mine && theirs;) {
        const NiDynamicEffect* a = m_kEffectList.GetNext(mine);
        const NiDynamicEffect* b = node->m_kEffectList.GetNext(theirs);
        // A null entry on this side counts as a difference, even against another null.
        if (!a || !a->IsEqualTo(b)) {
            return false;
        }
    }
    return true;
}

void NiNode::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiAVObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    // This value is derived from the world bound, not read from a field: it is true when the
    // radius is not zero.
    strings.Add(DebugStringBool("m_bVisual", GetWorldBound().GetRadius() != 0.0f));
    int number = 0;
    for (NiTListIterator pos = m_kEffectList.GetHeadPos(); pos; ++number) {
        const NiDynamicEffect* effect = m_kEffectList.GetNext(pos);
        // The longest label takes 7 characters, 10 digits, a bracket and the terminator, 19 in
        // all, so 32 are enough.
        char label[32];
        SafeFormat(label, sizeof(label), "effect[%d]", number);
        strings.Add(DebugStringPointer(label, effect));
    }
}

NiObject* NiNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiNode(0);
    CopyMembers(copy, context);
    return copy;
}

void NiNode::CopyMembers(NiNode* copy, NiCloneContext& context)
{
    NiAVObject::CopyMembers(copy, context);
    // Holes are skipped rather than copied. SetChildAt grows the new array to the index it is
    // given, so a child in slot 2 lands in slot 2 even when slot 1 is empty.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            copy->SetChildAt(i, static_cast<NiAVObject*>(child->CreateClone(context)));
        }
    }
}

void NiNode::CloneFixup(NiCloneContext& context)
{
    NiAVObject::CloneFixup(context);
    // This runs as a second pass, after the whole tree has been cloned. An effect may sit anywhere
    // in the tree, so its clone can be looked up reliably only then.
    auto* copy = static_cast<NiNode*>(context.FindClone(this));
    const uint32_t mode = context.m_uiEffectRelationMode;
    if (copy && mode != NiCloneContext::EFFECTS_NONE) {
        // Tail first, each added at the head: the copy's list keeps this order.
        for (NiTListIterator pos = m_kEffectList.GetTailPos(); pos; pos = m_kEffectList.GetPrevPos(pos)) {
            NiDynamicEffect* effect = m_kEffectList.Get(pos);
            if (!effect) {
                continue;
            }
            // An effect that was cloned too is replaced by its clone. One that was not cloned is
            // shared: the original also lights the copy, unless the mode admits clones only.
            if (NiObject* effectCopy = context.FindClone(effect)) {
                copy->AddEffect(static_cast<NiDynamicEffect*>(effectCopy));
            } else if (mode != NiCloneContext::EFFECTS_CLONED_ONLY) {
                copy->AddEffect(effect);
            }
        }
    }
    // The recursion follows the original's children, because each object looks up its own clone.
    // It also runs when this node has no clone or the mode leaves effects out.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->CloneFixup(context);
        }
    }
}
