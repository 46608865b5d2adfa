/*
 * Shows one child and can put off updating the hidden ones until they are needed. Each update of
 * the active child alone raises the node's serial and stamps it on that child, so a child with a
 * different stamp is known to be out of date. Culling and model bound refreshes compare the stamps
 * and update such a child first, using the time and controller setting remembered here. Stamps are
 * kept by slot index, apart from the child array, and the list grows on demand.
 */
#include "engine/main/scene/NiSwitchNode.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiSwitchNode, NiNode);

NiSwitchNode::NiSwitchNode() = default;

NiAVObject* NiSwitchNode::GetActiveChild() const
{
    // Tested before the cast, since -1 as unsigned would become a huge index.
    if (m_iIndex < 0) {
        return nullptr;
    }
    return GetAt(static_cast<unsigned int>(m_iIndex));
}

void NiSwitchNode::SetUpdateOnlyActiveChild(bool on)
{
    m_uSwitchFlags = on ? (m_uSwitchFlags | UPDATE_ONLY_ACTIVE_MASK) : (m_uSwitchFlags & ~UPDATE_ONLY_ACTIVE_MASK);
}

uint32_t NiSwitchNode::GetChildUpdateSerial(unsigned int index) const
{
    return index < m_kChildUpdateSerial.size() ? m_kChildUpdateSerial[index] : 0;
}

// --- children ----------------------------------------------------------------------------------

void NiSwitchNode::AttachChild(NiAVObject* child, bool useFirstEmptySlot)
{
    m_uiUpdateSerial = 1;
    NiNode::AttachChild(child, useFirstEmptySlot);
    // A stamp of 0 differs from the restarted serial of 1 and so means not yet updated.
    m_kChildUpdateSerial.push_back(0);
}

NiAVObjectPtr NiSwitchNode::DetachChild(NiAVObject* child)
{
    m_uiUpdateSerial = 1;
    // The slot has to be found before the base call removes the child. A null child matches
    // nothing, and the search ends at the first match.
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (child && GetAt(i) == child && i < m_kChildUpdateSerial.size()) {
            m_kChildUpdateSerial[i] = 0;
            break;
        }
    }
    NiAVObjectPtr detached = NiNode::DetachChild(child);
    // Must follow the base call, because it looks at whether the active slot still holds a child.
    AfterDetach();
    return detached;
}

NiAVObjectPtr NiSwitchNode::DetachChildAtIndex(unsigned int index)
{
    m_uiUpdateSerial = 1;
    if (index < m_kChildUpdateSerial.size()) {
        m_kChildUpdateSerial[index] = 0;
    }
    NiAVObjectPtr detached = NiNode::DetachChildAtIndex(index);
    AfterDetach();
    return detached;
}

NiAVObjectPtr NiSwitchNode::SetChildAt(unsigned int index, NiAVObject* child)
{
    m_uiUpdateSerial = 1;
    // Setting slot 4 with two stamps present grows the list to five, with zeros in the gap.
    if (index >= m_kChildUpdateSerial.size()) {
        m_kChildUpdateSerial.resize(index + 1, 0);
    }
    m_kChildUpdateSerial[index] = 0;
    // The index stays as it is, so putting null in the active slot leaves the node showing nothing
    // until that slot is filled again.
    return NiNode::SetChildAt(index, child);
}

void NiSwitchNode::AfterDetach()
{
    if (m_iIndex >= 0 && !GetActiveChild()) {
        m_iIndex = -1;
    }
}

// --- updates -----------------------------------------------------------------------------------

void NiSwitchNode::BringUpToDate(unsigned int index, NiAVObject* child)
{
    if (index >= m_kChildUpdateSerial.size()) {
        m_kChildUpdateSerial.resize(index + 1, 0);
    }
    // With the serial at 7 and a stamp of 4 the child is updated and stamped 7; a second call then
    // does nothing until the serial changes.
    if (m_kChildUpdateSerial[index] != m_uiUpdateSerial) {
        m_kChildUpdateSerial[index] = m_uiUpdateSerial;
        child->UpdateSubtree(m_fLastUpdateTime, (m_uSwitchFlags & UPDATE_CONTROLLERS_MASK) != 0);
    }
}

void NiSwitchNode::UpdateSubtree(float time, bool runControllers)
{
    // Remembered so that a hidden child updated later gets the same controller setting and time as
    // this pass.
    m_uSwitchFlags = runControllers ? (m_uSwitchFlags | UPDATE_CONTROLLERS_MASK)
                                    : (m_uSwitchFlags & ~UPDATE_CONTROLLERS_MASK);
    m_fLastUpdateTime = time;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateSubtree(time, runControllers);
        return;
    }
    // Raising the serial leaves the hidden children's stamps behind without visiting them.
    ++m_uiUpdateSerial;
    if (runControllers) {
        RunControllers(time, true);
    }
    // The node's own world data must be current before the child derives its own from it.
    UpdateWorldData();
    // Without an active child the bound keeps its previous value.
    if (NiAVObject* child = GetActiveChild()) {
        const auto index = static_cast<unsigned int>(m_iIndex);
        child->UpdateSubtree(time, runControllers);
        if (index >= m_kChildUpdateSerial.size()) {
            m_kChildUpdateSerial.resize(index + 1, 0);
        }
        // Stamped after its update, so that culling does not update the active child a second
        // time.
        m_kChildUpdateSerial[index] = m_uiUpdateSerial;
        SetWorldBound(child->GetWorldBound());
    }
}

// Shared by the selected and rigid updates, which differ only in how dispatch treats the child.
// The child is stamped and its bound taken over even if dispatch skips it. The controller bit is
// left as the last full update set it.
template <class Dispatch>
void NiSwitchNode::UpdateActiveSelected(float time, Dispatch dispatch)
{
    m_fLastUpdateTime = time;
    ++m_uiUpdateSerial;
    RunControllers(time, GetSelectiveUpdatePropertyControllers());
    UpdateWorldData();
    if (NiAVObject* child = GetActiveChild()) {
        const auto index = static_cast<unsigned int>(m_iIndex);
        dispatch(child);
        if (index >= m_kChildUpdateSerial.size()) {
            m_kChildUpdateSerial.resize(index + 1, 0);
        }
        m_kChildUpdateSerial[index] = m_uiUpdateSerial;
        SetWorldBound(child->GetWorldBound());
    }
}

void NiSwitchNode::UpdateSubtreeSelected(float time)
{
    if (!GetUpdateOnlyActiveChild()) {
        m_fLastUpdateTime = time;
        NiNode::UpdateSubtreeSelected(time);
        return;
    }
    UpdateActiveSelected(time, [time](NiAVObject* child) { child->UpdateSelectedByFlags(time); });
}

void NiSwitchNode::UpdateSubtreeRigid(float time)
{
    if (!GetUpdateOnlyActiveChild()) {
        m_fLastUpdateTime = time;
        NiNode::UpdateSubtreeRigid(time);
        return;
    }
    UpdateActiveSelected(time, [time](NiAVObject* child) {
        // A child without selective update is left alone here.
        if (child->GetSelectiveUpdate()) {
            child->UpdateSubtreeRigid(time);
        }
    });
}

void NiSwitchNode::RunAllControllers(float time)
{
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::RunAllControllers(time);
        return;
    }
    // A negative index also stops the node's own controllers, while an index naming an empty slot
    // still lets them run.
    if (m_iIndex < 0) {
        return;
    }
    RunControllers(time, true);
    if (NiAVObject* child = GetActiveChild()) {
        child->RunAllControllers(time);
    }
}

void NiSwitchNode::UpdateWorldBound()
{
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateWorldBound();
        return;
    }
    if (NiAVObject* child = GetActiveChild()) {
        SetWorldBound(child->GetWorldBound());
    } else {
        // Only the radius is cleared; the centre keeps its last value.
        WorldBound().SetRadius(0.0f);
    }
}

void NiSwitchNode::UpdateStaleChildren()
{
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        // Empty slots are skipped, and children with a current stamp cost only a comparison.
        if (NiAVObject* child = GetAt(i)) {
            BringUpToDate(i, child);
        }
    }
}

void NiSwitchNode::UpdateModelBound()
{
    UpdateStaleChildren();
    NiNode::UpdateModelBound();
}

void NiSwitchNode::OnVisible(NiCullingProcess& culler)
{
    NiAVObject* child = GetActiveChild();
    if (!child) {
        return;
    }
    // Changing the index updates nothing by itself. After a switch from child 0 to child 2 between
    // updates, child 2 is caught up here, before it is culled with old transforms.
    BringUpToDate(static_cast<unsigned int>(m_iIndex), child);
    child->Cull(culler);
}

// --- stream, equality, cloning, debug ----------------------------------------------------------

void NiSwitchNode::LoadFromStream(NifStream& stream)
{
    NiNode::LoadFromStream(stream);
    stream.Read(m_uSwitchFlags);
    stream.Read(m_iIndex);
    // A stored 0x0001 becomes 0x0003, so lazy updates run controllers until an UpdateSubtree call
    // says otherwise.
    m_uSwitchFlags |= UPDATE_CONTROLLERS_MASK;
}

void NiSwitchNode::SaveToStream(NifStream& stream)
{
    NiNode::SaveToStream(stream);
    stream.Write(m_uSwitchFlags);
    stream.Write(m_iIndex);
}

bool NiSwitchNode::IsEqualTo(const NiObject* other) const
{
    if (!NiNode::IsEqualTo(other)) {
        return false;
    }
    const auto* node = static_cast<const NiSwitchNode*>(other);
    // The controller bit is left out, since it records the last update and not a setting of the
    // node.
    return m_iIndex == node->m_iIndex && GetUpdateOnlyActiveChild() == node->GetUpdateOnlyActiveChild();
}

NiObject* NiSwitchNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSwitchNode();
    CopyMembers(copy, context);
    return copy;
}

void NiSwitchNode::CopyMembers(NiSwitchNode* copy, NiCloneContext& context)
{
    NiNode::CopyMembers(copy, context);
    // The stamps, the serial and the last update time are not copied here, as they describe this
    // node's own update history.
    copy->m_uSwitchFlags = m_uSwitchFlags;
    copy->m_iIndex = m_iIndex;
}

void NiSwitchNode::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiNode::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiSwitchNode::ms_kRTTI.GetName()));
    strings.Add(DebugStringInt("m_iIndex", m_iIndex));
    strings.Add(DebugStringBool("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}
