/*
 * Chooses which child of a switch node is drawn, from the culling camera and the node's LOD data.
 * UpdateWorldData refreshes the data after the node's own world transform, and OnVisible later
 * asks that data for a level. The level goes into the switch index, which the base class then uses
 * to cull the child.
 */
#include "engine/main/geometry/NiLODNode.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

NI_IMPLEMENT_RTTI(NiLODNode, NiSwitchNode);

NiLODNode::NiLODNode()
{
    m_iIndex = 0;
}

void NiLODNode::UpdateWorldData()
{
    NiSwitchNode::UpdateWorldData();
    if (m_spLODData) {
        m_spLODData->UpdateWorldLODData(*this);
    }
}

void NiLODNode::OnVisible(NiCullingProcess& culler)
{
    // With LOD switched off, or without data or a camera, the index stays as it was, so a child
    // chosen by other means remains selected.
    if (m_bLODActive && m_spLODData && culler.GetCamera()) {
        m_iIndex = m_spLODData->GetLODLevel(*culler.GetCamera(), *this);
        // GetActiveChild follows m_iIndex, so each step tests the next lower slot. Level 3 with
        // slots 3 and 2 empty ends at 1; if all are empty it stops at -1.
        while (m_iIndex >= 0 && !GetActiveChild()) {
            --m_iIndex;
        }
    }
    NiSwitchNode::OnVisible(culler);
}

void NiLODNode::LoadFromStream(NifStream& stream)
{
    NiSwitchNode::LoadFromStream(stream);
    stream.ReadLinkId();
}

void NiLODNode::ResolveLinks(NifStream& stream)
{
    NiSwitchNode::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOf(NiLODData::ms_kRTTI, linked)) {
        stream.SetReadError("a LOD node's data link names an object that is not LOD data.");
        return;
    }
    m_spLODData = static_cast<NiLODData*>(linked);
}

bool NiLODNode::RegisterForSave(NifStream& stream)
{
    if (!NiSwitchNode::RegisterForSave(stream)) {
        return false;
    }
    if (m_spLODData) {
        m_spLODData->RegisterForSave(stream);
    }
    return true;
}

void NiLODNode::SaveToStream(NifStream& stream)
{
    NiSwitchNode::SaveToStream(stream);
    stream.WriteLinkId(m_spLODData);
}

bool NiLODNode::IsEqualTo(const NiObject* other) const
{
    if (!NiSwitchNode::IsEqualTo(other)) {
        return false;
    }
    const NiLODData* theirs = static_cast<const NiLODNode*>(other)->m_spLODData;
    if (!m_spLODData || !theirs) {
        return !m_spLODData && !theirs;
    }
    // The types are compared first because the base IsEqualTo accepts any object.
    return m_spLODData->GetType() == theirs->GetType() && m_spLODData->IsEqualTo(theirs);
}

NiObject* NiLODNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLODNode();
    CopyMembers(copy, context);
    return copy;
}

void NiLODNode::CopyMembers(NiLODNode* copy, NiCloneContext& context)
{
    NiSwitchNode::CopyMembers(copy, context);
    // Each node refreshes its data from its own world transform, so the copy needs separate data.
    copy->m_spLODData = m_spLODData ? m_spLODData->Duplicate() : nullptr;
}

void NiLODNode::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSwitchNode::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiLODNode::ms_kRTTI.GetName()));
    if (m_spLODData) {
        m_spLODData->CollectDebugStrings(strings);
    } else {
        constexpr char TEXT[] = "NULL LOD Data";
        // The list is given an allocated copy, not the constant; if the allocation fails, the line
        // is left out.
        if (char* line = static_cast<char*>(NiMemAlloc(sizeof(TEXT)))) {
            std::memcpy(line, TEXT, sizeof(TEXT));
            strings.Add(line);
        }
    }
}
