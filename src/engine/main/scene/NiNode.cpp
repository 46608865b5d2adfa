// NiNode: construction, the child array and the effect list. The update passes are in
// NiNode_update.cpp; stream, equality, debug listing and cloning in NiNode_stream.cpp.
#include "engine/main/scene/NiNode.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/render/NiRenderer.h"

#include <limits>

NI_IMPLEMENT_RTTI(NiNode, NiAVObject);

NiNode::NiNode(unsigned int childCapacity) : m_kChildren(childCapacity, 1)
{
    SetBit(IS_NODE_MASK, true);
}

NiNode::~NiNode()
{
    // Effects are told about the nodes they affect, so they must be told to let go before this
    // node is gone.
    RemoveAllEffects();
    const unsigned int size = m_kChildren.GetSize();
    // Detaching may shrink the array, but the size taken beforehand still works as a bound because
    // DetachChildAtIndex ignores an index past the end. Children that something else still
    // references live on with a null parent.
    for (unsigned int i = 0; i < size; ++i) {
        DetachChildAtIndex(i);
    }
}

NiAVObject* NiNode::GetAt(unsigned int index) const
{
    // Null means either an empty slot or an index past the end.
    return index < m_kChildren.GetSize() ? m_kChildren.GetAt(index).Get() : nullptr;
}

// --- children --------------------------------------------------------------------------------------

void NiNode::AttachChild(NiAVObject* child, bool useFirstEmptySlot)
{
    if (!child) {
        return;
    }
    // Leaving the old parent may drop the child's last other reference.
    NiAVObjectPtr keep(child);
    // Comes before the child is stored: if it already sits in this node, its old slot is emptied
    // first and the new entry is left alone.
    child->SetParentNode(this);
    if (useFirstEmptySlot) {
        m_kChildren.AddFirstEmpty(keep);
    } else {
        m_kChildren.Add(keep);
    }
}

NiAVObjectPtr NiNode::DetachChild(NiAVObject* child)
{
    if (!child) {
        return nullptr;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (m_kChildren.GetAt(i) == child) {
            // Only the first slot holding the child is emptied. The returned pointer carries a
            // reference, so a caller that ignores it may destroy the child.
            child->m_pkParent = nullptr;
            return m_kChildren.RemoveAt(i);
        }
    }
    return nullptr;
}

NiAVObjectPtr NiNode::DetachChildAtIndex(unsigned int index)
{
    if (index >= m_kChildren.GetSize()) {
        return nullptr;
    }
    NiAVObject* child = m_kChildren.GetAt(index);
    if (!child) {
        return nullptr;
    }
    child->m_pkParent = nullptr;
    return m_kChildren.RemoveAt(index);
}

NiAVObjectPtr NiNode::SetChildAt(unsigned int index, NiAVObject* child)
{
    // 65535 slots at most, so the highest usable index is 65534.
    constexpr unsigned int MAX_SLOTS = std::numeric_limits<uint16_t>::max();
    if (index >= MAX_SLOTS) {
        return nullptr;  // the 16-bit array cannot hold it
    }
    NiAVObjectPtr keep(child);
    if (index < m_kChildren.GetSize()) {
        // Holds the old child so that it survives the replacement and can be returned. If it is
        // the same as `child`, it loses its parent here and gets this node back below.
        NiAVObjectPtr previous = m_kChildren.GetAt(index);
        if (previous) {
            previous->m_pkParent = nullptr;
        }
        if (child) {
            child->SetParentNode(this);  // may empty another slot of this node
        }
        m_kChildren.SetAt(index, keep);
        return previous;
    }
    if (child) {
        child->SetParentNode(this);
    }
    if (index >= m_kChildren.GetAllocatedSize()) {
        // The step is at least 1 because a capacity equal to `index` would not include it. Index 5
        // with step 1 asks for 6 slots; index 65534 with step 4 gives 65538, cut to 65535, which
        // still covers it.
        const unsigned int growBy = m_kChildren.GetGrowBy() ? m_kChildren.GetGrowBy() : 1;
        unsigned int capacity = index + growBy;
        if (capacity > MAX_SLOTS) {
            capacity = MAX_SLOTS;
        }
        m_kChildren.SetSize(capacity);
        if (index >= m_kChildren.GetAllocatedSize()) {
            return nullptr;  // out of memory: the array kept its old storage
        }
    }
    m_kChildren.SetAt(index, keep);
    return nullptr;
}

// --- effects ---------------------------------------------------------------------------------------

void NiNode::AddEffect(NiDynamicEffect* effect)
{
    // Refusing duplicates keeps one list entry here for each attach call made to the effect, so a
    // single detach undoes it.
    if (!effect || m_kEffectList.FindPos(effect)) {
        return;
    }
    m_kEffectList.AddHead(effect);
    effect->AttachAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* effect)
{
    NiTListIterator pos = m_kEffectList.FindPos(effect);
    if (!effect || !pos) {
        return;
    }
    m_kEffectList.RemovePos(pos);
    effect->DetachAffectedNode(this);
}

void NiNode::RemoveAllEffects()
{
    // Takes the head off before calling the effect, so no list position is held across the call;
    // null entries are simply dropped.
    while (!m_kEffectList.IsEmpty()) {
        NiDynamicEffect* effect = m_kEffectList.RemoveHead();
        if (effect) {
            effect->DetachAffectedNode(this);
        }
    }
}

// --- what every child receives ---------------------------------------------------------------------

void NiNode::RunAllControllers(float time)
{
    RunControllers(time, true);
    // The node's own controllers have run by now. The size is read again on each pass, so the loop
    // follows an array that changes while controllers run.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->RunAllControllers(time);
        }
    }
}

void NiNode::ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft)
{
    // A change on the right of this node's transform is the same as one on the left of each
    // child's, so it is handed down unaltered. The node's own transform stays as it is in both
    // cases.
    if (!onLeft) {
        for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
            if (NiAVObject* child = m_kChildren.GetAt(i)) {
                child->ApplyTransform(rotation, translation, true);
            }
        }
        return;
    }
    // The same change expressed in the children's space: B = R^T (M R), T' = (1/s) R^T ((M t + T) - t).
    const NiMat3& r = GetRotate();
    const NiPoint3& t = GetTranslate();
    // The transpose stands in for the inverse, so the node's rotation must be orthonormal, and its
    // scale must not be zero. With no rotation, t = (10, 0, 0), scale 2 and T = (4, 0, 0), the
    // children move by (14 - 10) / 2 = 2, which this node's scale turns back into 4.
    const NiMat3 childRotation = r.TransposeTimes(rotation * r);
    const NiPoint3 childTranslation = r.TransposeMulVec((rotation * t + translation) - t) * (1.0f / GetScale());
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->ApplyTransform(childRotation, childTranslation, true);
        }
    }
}

void NiNode::SetMaterialNeedsUpdate(bool needsUpdate)
{
    // The node stores nothing of the value, so a child attached later does not receive it.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->SetMaterialNeedsUpdate(needsUpdate);
        }
    }
}

void NiNode::SetDefaultMaterialNeedsUpdateFlag(bool needsUpdate)
{
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->SetDefaultMaterialNeedsUpdateFlag(needsUpdate);
        }
    }
}

NiAVObject* NiNode::FindByName(const NiSharedString& name)
{
    if (NiAVObject* found = NiAVObject::FindByName(name)) {
        return found;
    }
    // A null name is tried on this node alone and never searched for below it.
    if (name.IsNull()) {
        return nullptr;
    }
    // Depth first in slot order: the whole branch of one child is searched before the next, and
    // the first match wins.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            if (NiAVObject* found = child->FindByName(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

void NiNode::OnVisible(NiCullingProcess& culler)
{
    // A zero radius skips the whole branch, so the world bound must be up to date before culling
    // or the children are left out.
    if (GetWorldBound().GetRadius() == 0.0f) {
        return;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->Cull(culler);
        }
    }
}

void NiNode::PurgeRendererData(NiRenderer* renderer)
{
    NiAVObject::PurgeRendererData(renderer);
    // A null renderer skips only the effects; the base class and the children still receive it.
    if (renderer) {
        // GetNext moves `pos` on, so the loop has no step of its own. An effect listed on several
        // nodes of a branch reaches PurgeEffect once from each.
        for (NiTListIterator pos = m_kEffectList.GetHeadPos(); pos;) {
            if (NiDynamicEffect* effect = m_kEffectList.GetNext(pos)) {
                renderer->PurgeEffect(effect);
            }
        }
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->PurgeRendererData(renderer);
        }
    }
}
