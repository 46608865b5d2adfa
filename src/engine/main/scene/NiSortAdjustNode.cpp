/*
 * Culls its children as a plain node does, then goes over what they added to the culler's visible
 * set and marks that geometry as sorted or unsorted. The marking works on a range of the set, so
 * it relies on the traversal appending at the end. Loading and link resolving must agree on which
 * file versions carry an extra link.
 */
#include "engine/main/scene/NiSortAdjustNode.h"

#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiSortAdjustNode, NiNode);

namespace {
constexpr uint32_t kLastVersionWithAccumulatorLink = 0x14000003;
}

void NiSortAdjustNode::OnVisible(NiCullingProcess& culler)
{
    NiVisibleArray* visible = culler.GetVisibleSet();
    // With 10 entries before the traversal and 14 after it, only entries 10 to 13 are touched.
    // Without a visible set the children are still culled, but nothing is marked.
    const unsigned int before = visible ? visible->GetSize() : 0;
    NiNode::OnVisible(culler);
    if (!visible) {
        return;
    }
    for (unsigned int i = before; i < visible->GetSize(); ++i) {
        if (NiGeometry* geometry = visible->GetAt(i)) {
            geometry->SetNoSort(m_eSortingMode == SORTING_OFF);
        }
    }
}

void NiSortAdjustNode::LoadFromStream(NifStream& stream)
{
    NiNode::LoadFromStream(stream);
    int32_t mode = 0;
    stream.Read(mode);
    // Every value other than 1 becomes inherit, so the enum holds no unnamed value.
    m_eSortingMode = mode == SORTING_OFF ? SORTING_OFF : SORTING_INHERIT;
    if (stream.GetFileVersion() <= kLastVersionWithAccumulatorLink) {
        stream.ReadLinkId();
    }
}

void NiSortAdjustNode::ResolveLinks(NifStream& stream)
{
    NiNode::ResolveLinks(stream);
    // Takes the link read during loading under the same version test; leaving it would shift the
    // links of whatever resolves next.
    if (!stream.HasReadError() && stream.GetFileVersion() <= kLastVersionWithAccumulatorLink) {
        stream.GetNextLinkedObject();  // an accumulator that is no longer used
    }
}

void NiSortAdjustNode::SaveToStream(NifStream& stream)
{
    NiNode::SaveToStream(stream);
    stream.Write(static_cast<int32_t>(m_eSortingMode));
}

bool NiSortAdjustNode::IsEqualTo(const NiObject* other) const
{
    return NiNode::IsEqualTo(other) && m_eSortingMode == static_cast<const NiSortAdjustNode*>(other)->m_eSortingMode;
}

NiObject* NiSortAdjustNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSortAdjustNode();
    CopyMembers(copy, context);
    return copy;
}

void NiSortAdjustNode::CopyMembers(NiSortAdjustNode* copy, NiCloneContext& context)
{
    NiNode::CopyMembers(copy, context);
    copy->m_eSortingMode = m_eSortingMode;
}
