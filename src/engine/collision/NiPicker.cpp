// NiPicker: the pick, the walk through nodes and bounds, and the records.
#include "engine/collision/NiPicker.h"

#include "engine/collision/NiPickRecord.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiSwitchNode.h"
#include "engine/main/geometry/NiTriBasedGeom.h"

#include <utility>

NiPicker::NiPicker(unsigned int capacity, unsigned int growBy) : m_kRecords(capacity, growBy < 1 ? 1 : growBy)
{
}

NiPicker::~NiPicker()
{
    // Runs over the array's whole size, not the used count, because records left over from bigger
    // picks are still owned here.
    for (unsigned int i = 0; i < m_kRecords.GetSize(); ++i) {
        delete m_kRecords.GetAt(i);
    }
}

NiPickRecord* NiPicker::GetRecord(unsigned int index) const
{
    return index < m_uiUsedRecords ? m_kRecords.GetAt(index) : nullptr;
}

NiPickRecord* NiPicker::AddRecord(NiAVObject* object)
{
    NiPickRecord* record = nullptr;
    // Slots below the used count are live; those from there up to the array's size hold old
    // records ready for reuse.
    if (m_uiUsedRecords < m_kRecords.GetSize()) {
        record = m_kRecords.GetAt(m_uiUsedRecords);
    } else {
        record = new NiPickRecord();
        m_kRecords.Add(record);
    }
    ++m_uiUsedRecords;
    record->Reset(object);
    return record;
}

bool NiPicker::Pick(const NiPoint3& origin, const NiPoint3& direction, bool append)
{
    if (!append) {
        m_uiUsedRecords = 0;
    }
    if (!PickObject(m_spRoot, origin, direction) || m_uiUsedRecords == 0) {
        return false;
    }
    // Records made for a bound keep distance 0 from Reset, so in that mode the order of finding
    // stands, with no sorting and no cut to one.
    if (m_uiSortMode == NO_SORT || m_uiIntersectMode == INTERSECT_BOUND || m_uiUsedRecords == 1) {
        return true;
    }
    NiPickRecord** records = m_kRecords.GetBase();
    if (m_uiPickMode == PICK_ALL) {
        for (unsigned int i = 0; i < m_uiUsedRecords; ++i) {
            // Sorts the pointers in place: distances 5, 2, 9 become 2, 5, 9 at the first swap.
            // With append, the records of earlier picks are sorted in too.
            for (unsigned int j = i + 1; j < m_uiUsedRecords; ++j) {
                if (records[i]->m_fDistance > records[j]->m_fDistance) {
                    std::swap(records[i], records[j]);
                }
            }
        }
    } else {
        unsigned int closest = 0;
        for (unsigned int i = 1; i < m_uiUsedRecords; ++i) {
            if (records[i]->m_fDistance < records[closest]->m_fDistance) {
                closest = i;
            }
        }
        // Swapping instead of overwriting keeps the displaced record in the array, where later
        // picks reuse it and the destructor frees it. On equal distances the earliest found wins.
        std::swap(records[0], records[closest]);
        m_uiUsedRecords = 1;
    }
    return true;
}

bool NiPicker::PickObject(NiAVObject* object, const NiPoint3& origin, const NiPoint3& direction)
{
    // A culled node takes its whole subtree out of the pick.
    if (!object || (m_bSkipAppCulled && object->GetAppCulled())) {
        return false;
    }
    // The ray meets the world bounding sphere when it starts inside or heads towards a centre it
    // passes within the radius of.
    const NiBound& bound = object->GetWorldBound();
    const NiPoint3 fromCenter = origin - bound.GetCenter();
    const float outside = fromCenter.SqrLength() - bound.GetRadius() * bound.GetRadius();
    if (outside > 0.0f) {
        // Works for a direction of any nonzero length, since both sides grow with its square.
        // Origin 10 from the centre, radius 1, direction of length 2 straight at it: outside = 99,
        // along = -20, and 99 * 4 = 396 <= 400, a hit.
        const float along = fromCenter.Dot(direction);
        if (!(along < 0.0f && outside * direction.SqrLength() <= along * along)) {
            return false;
        }
    }
    if (object->IsNode()) {
        return PickNode(static_cast<NiNode*>(object), origin, direction);
    }
    if (auto* geometry = NiTypeCastTo<NiTriBasedGeom>(object)) {
        return PickGeometry(geometry, origin, direction);
    }
    return false;
}

bool NiPicker::PickNode(NiNode* node, const NiPoint3& origin, const NiPoint3& direction)
{
    if (m_uiIntersectMode == INTERSECT_BOUND && m_uiPickMode == PICK_FIRST) {
        AddRecord(node);
        return true;
    }
    if (auto* switchNode = NiTypeCastTo<NiSwitchNode>(node)) {
        const int index = switchNode->GetIndex();
        if (index < 0) {
            return false;
        }
        if (StopsAtFirstHit() && m_uiUsedRecords > 0) {
            return true;
        }
        if (static_cast<unsigned int>(index) < node->GetArrayCount()) {
            return PickObject(node->GetAt(static_cast<unsigned int>(index)), origin, direction);
        }
        return false;
    }
    bool hit = false;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        if (StopsAtFirstHit() && m_uiUsedRecords > 0) {
            return true;
        }
        if (NiAVObject* child = node->GetAt(i)) {
            // PickObject stands left of the || so that the remaining children are still visited
            // after a hit.
            hit = PickObject(child, origin, direction) || hit;
        }
    }
    return hit;
}
