// NiBoxTreeNode: the inner node's side of the pair and ray queries, and the contact reports.
#include "engine/collision/NiBoxTreeNode.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiTreeContact.h"
#include "engine/main/scene/NiAVObject.h"

#include <utility>

namespace {

// The callback of a side: that of the collision data attached to the object, or, when the object
// has none, to the geometry. Nothing for a null object or a collision object of another class.
NiCollisionData* CallbackOwner(NiAVObject* object, NiAVObject* geometry)
{
    // Returning here also skips the geometry, so a contact without an object on this side reaches
    // no callback even when its geometry has one.
    if (!object) {
        return nullptr;
    }
    NiCollisionObject* collision = object->GetCollisionObject();
    // The geometry is consulted only when the object has no collision object at all. An object
    // whose collision object is of another class, or has no callback set, does not fall back to
    // the geometry.
    if (!collision && geometry) {
        collision = geometry->GetCollisionObject();
    }
    auto* data = NiTypeCastTo<NiCollisionData>(collision);
    return data && data->GetCollideCallback() ? data : nullptr;
}

} // namespace

// Shared first step of TestPair and FindPair. Both world boxes are refreshed before they are
// compared, and ReportBoxContact later reads the same boxes without refreshing them, so it must
// run after this.
bool NiBoxTreeNode::EnterPair(NiBoxTreeNode& other, NiAVObject* geometryA, NiAVObject* geometryB, uint32_t revisionA,
                              uint32_t revisionB)
{
    UpdateWorldBoxFor(geometryA, revisionA);
    other.UpdateWorldBoxFor(geometryB, revisionB);
    return BoxesOverlap(other);
}

// Yes-or-no descent that reaches no callback: a pair whose boxes miss prunes everything below it,
// and the first overlapping pair that cannot be taken further answers true for the whole query.
bool NiBoxTreeNode::TestPair(NiBoxTreeNode* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB,
                             uint32_t revisionA, uint32_t revisionB)
{
    if (!other || !EnterPair(*other, geometryA, geometryB, revisionA, revisionB)) {
        return false;
    }
    // A node that was not split ends the descent on its side, against any node.
    if (depthA == 0 || depthB == 0 || !HasChild()) {
        return true;
    }
    const int nextA = Deeper(depthA);
    // A leaf on the other side stays whole while this node's two children are tried against it, so
    // only depthA takes a step. The second child is visited only if the first one fails.
    if (other->IsLeaf()) {
        return m_apkChild[0]->TestPair(other, geometryA, geometryB, nextA, depthB, revisionA, revisionB) ||
               m_apkChild[1]->TestPair(other, geometryA, geometryB, nextA, depthB, revisionA, revisionB);
    }
    if (!other->HasChild()) {
        return true;
    }
    const int nextB = Deeper(depthB);
    // Up to four child pairs are tried, in the order (0,0), (0,1), (1,0), (1,1), and the first hit
    // ends the loop.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (m_apkChild[i]->TestPair(other->GetChild(j), geometryA, geometryB, nextA, nextB, revisionA, revisionB)) {
                return true;
            }
        }
    }
    return false;
}

// The return value carries the callbacks' verdict, not whether there was a contact; that is what
// `found` is for. It is only ever set to true here, so the caller has to clear it before the
// query.
int NiBoxTreeNode::FindPair(NiBoxTreeNode* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                            NiAVObject* geometryB, int depthA, int depthB, uint32_t revisionA, uint32_t revisionB,
                            bool& found)
{
    if (!other || !EnterPair(*other, geometryA, geometryB, revisionA, revisionB)) {
        return 0;
    }
    if (depthA == 0 || depthB == 0 || !HasChild()) {
        return ReportBoxContact(*other, objectA, objectB, geometryA, geometryB, found);
    }
    // This tree is descended first, whatever the other node is.
    for (int i = 0; i < 2; ++i) {
        const int result = m_apkChild[i]->FindPair(other, objectA, objectB, geometryA, geometryB, Deeper(depthA),
                                                   depthB, revisionA, revisionB, found);
        // A positive verdict ends the search and passes up through each level, leaving the second
        // child unvisited; zero or less moves on to the next child.
        if (result > 0) {
            return result;
        }
    }
    return 0;
}

// A ray that misses this box skips the whole subtree. This node records no hit of its own:
// `picker` and `hit` are handed down, and a node without children returns 0 even when the ray
// meets its box.
int NiBoxTreeNode::PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit,
                           NiAVObject* geometry, uint32_t revision)
{
    UpdateWorldBoxFor(geometry, revision);
    if (!RayHitsBox(origin, direction)) {
        return 0;
    }
    for (NiBoxTreeNode* child : m_apkChild) {
        if (child) {
            const int result = child->PickRay(origin, direction, picker, hit, geometry, revision);
            if (result >= 1) {
                return result;
            }
        }
    }
    return 0;
}

int NiBoxTreeNode::ReportBoxContact(const NiBoxTreeNode& other, NiAVObject* objectA, NiAVObject* objectB,
                                    NiAVObject* geometryA, NiAVObject* geometryB, bool& found) const
{
    NiTreeContact contact;
    // With both trees at rest there is no time to solve for, and EnterPair has already shown the
    // overlap, so the midpoint of the box centres serves: centres (0, 0, 0) and (4, 2, 0) give (2,
    // 1, 0). If either tree moves, FindBoxContact must supply time and point, or nothing is
    // reported.
    if (m_pkTree->GetVelocity() == NiPoint3::ZERO && other.m_pkTree->GetVelocity() == NiPoint3::ZERO) {
        contact.m_fTime = 0.0f;
        contact.m_kPoint = (m_kWorldBox.GetCenter() + other.m_kWorldBox.GetCenter()) * 0.5f;
    } else if (!FindBoxContact(other, contact.m_fTime, contact.m_kPoint)) {
        return 0;
    }
    // Set before the callbacks run, so the contact counts even when neither side has a callback.
    found = true;
    contact.m_pkObjectA = objectA;
    contact.m_pkObjectB = objectB;
    contact.m_pkGeometryA = geometryA;
    contact.m_pkGeometryB = geometryB;
    contact.m_kNormalA = BoxNormalAt(contact.m_kPoint);
    contact.m_kNormalB = other.BoxNormalAt(contact.m_kPoint);
    return DispatchContact(contact);
}

// Both sides are called whatever the first one answers, and they share one contact object, so the
// second callback sees any change the first made to it.
int NiBoxTreeNode::DispatchContact(NiTreeContact& contact)
{
    int resultA = 0;
    if (NiCollisionData* owner = CallbackOwner(contact.m_pkObjectA, contact.m_pkGeometryA)) {
        resultA = owner->GetCollideCallback()(&contact, owner->GetCollideCallbackData());
    }
    int resultB = 0;
    // The owner has to be looked up before the swap below; afterwards m_pkObjectB holds the first
    // side's object.
    if (NiCollisionData* owner = CallbackOwner(contact.m_pkObjectB, contact.m_pkGeometryB)) {
        std::swap(contact.m_pkObjectA, contact.m_pkObjectB);
        std::swap(contact.m_kNormalA, contact.m_kNormalB);
        resultB = owner->GetCollideCallback()(&contact, owner->GetCollideCallbackData());
    }
    // Abort from either side outranks the other's answer; any other nonzero answer becomes a stop.
    // So 0 from A and TREE_CONTACT_ABORT from B give an abort.
    if (resultA == TREE_CONTACT_ABORT || resultB == TREE_CONTACT_ABORT) {
        return TREE_CONTACT_ABORT;
    }
    return resultA != 0 || resultB != 0 ? TREE_CONTACT_STOP : TREE_CONTACT_CONTINUE;
}
