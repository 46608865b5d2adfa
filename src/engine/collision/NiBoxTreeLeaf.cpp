// NiBoxTreeLeaf: the box of one triangle and the leaf's side of the queries.
#include "engine/collision/NiBoxTreeLeaf.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiPickRecord.h"
#include "engine/collision/NiPicker.h"
#include "engine/collision/NiTreeContact.h"
#include "engine/collision/NiTriangleFirstContact.h"

// Fits a flat box to one triangle and answers the pair and ray queries that reach it. The box
// comes from model vertices while the three stored pointers lead to world vertices, so box tests
// and triangle tests read separate data that must describe the same placement. Pair queries go
// through EnterPair first, which refreshes both boxes, and then walk down the other node's
// children alone. A contact goes to the callbacks, and a non-zero code from them unwinds the whole
// walk.
NiBoxTreeLeaf::NiBoxTreeLeaf(NiBoxTree* tree, const uint16_t* triangles, const NiPoint3* modelVertices,
                             NiPoint3* worldVertices, unsigned int triangle)
    : NiBoxTreeNode(tree)
{
    const uint16_t* corners = triangles + 3 * triangle;
    const NiPoint3& p0 = modelVertices[corners[0]];
    const NiPoint3& p1 = modelVertices[corners[1]];
    const NiPoint3& p2 = modelVertices[corners[2]];
    const NiPoint3 centroid = Centroid(p0, p1, p2);

    NiPoint3 axes[3];
    axes[0] = p1 - p0;
    axes[0].Normalize();
    const NiPoint3 second = p2 - p0;
    // Taking away the part of the second edge that runs along axis 0 leaves a perpendicular in the
    // triangle's plane. With axis 0 = (1,0,0) and second = (2,3,0) the dot product is 2, and
    // (0,3,0) remains, which normalises to (0,1,0).
    axes[1] = second - axes[0] * second.Dot(axes[0]);
    axes[1].Normalize();
    axes[2] = axes[0].Cross(axes[1]);

    Spread spread;
    for (const NiPoint3* p : {&p0, &p1, &p2}) {
        spread.Add(*p - centroid, axes);
    }
    SetBox(centroid, axes, spread);
    for (int k = 0; k < 3; ++k) {
        m_apkVertex[k] = worldVertices + corners[k];
    }
}

bool NiBoxTreeLeaf::TestPair(NiBoxTreeNode* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB,
                             uint32_t revisionA, uint32_t revisionB)
{
    if (!other || !EnterPair(*other, geometryA, geometryB, revisionA, revisionB)) {
        return false;
    }
    if (other->IsLeaf() || depthB == 0 || !other->HasChild()) {
        return true;
    }
    // This side has no children, so depthA passes through unchanged and depthB alone counts down:
    // 2 becomes 1, then 0, where overlapping boxes are enough for true. A touch in child 0 skips
    // child 1.
    return TestPair(other->GetChild(0), geometryA, geometryB, depthA, Deeper(depthB), revisionA, revisionB) ||
           TestPair(other->GetChild(1), geometryA, geometryB, depthA, Deeper(depthB), revisionA, revisionB);
}

int NiBoxTreeLeaf::FindPair(NiBoxTreeNode* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                            NiAVObject* geometryB, int depthA, int depthB, uint32_t revisionA, uint32_t revisionB,
                            bool& found)
{
    if (!other || !EnterPair(*other, geometryA, geometryB, revisionA, revisionB)) {
        return 0;
    }
    if (other->IsLeaf()) {
        // The sign decides, not the levels left: a depth of 5 that is not used up here still gives
        // a box-level contact.
        if (depthA < 0 && depthB < 0) {
            return ReportTriangleContact(static_cast<const NiBoxTreeLeaf&>(*other), objectA, objectB, geometryA,
                                         geometryB, found);
        }
        return ReportBoxContact(*other, objectA, objectB, geometryA, geometryB, found);
    }
    if (depthB == 0 || !other->HasChild()) {
        return ReportBoxContact(*other, objectA, objectB, geometryA, geometryB, found);
    }
    for (int i = 0; i < 2; ++i) {
        const int result = FindPair(other->GetChild(i), objectA, objectB, geometryA, geometryB, depthA, Deeper(depthB),
                                    revisionA, revisionB, found);
        // A non-zero code must skip the sibling too. 0 covers both no contact and a contact whose
        // callbacks let the search go on, so `found` is what tells the two apart.
        if (result > 0) {
            return result;
        }
    }
    return 0;
}

int NiBoxTreeLeaf::PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit,
                           NiAVObject* geometry, uint32_t revision)
{
    // This refreshes the box and its revision, not the corners read below. Those are current only
    // if the world vertex array was updated before the ray is cast.
    UpdateWorldBoxFor(geometry, revision);
    const NiPoint3& p0 = *m_apkVertex[0];
    const NiPoint3& p1 = *m_apkVertex[1];
    const NiPoint3& p2 = *m_apkVertex[2];
    NiPicker::RayHit rayHit;
    if (!NiPicker::RayTriangleIntersect(origin, direction, p0, p1, p2, picker.m_bFrontOnly, rayHit)) {
        return 0;
    }
    hit = true;
    NiPickRecord* record = picker.AddRecord(geometry);
    record->m_fDistance = rayHit.t;
    record->m_kIntersection = rayHit.point;
    if (picker.m_bWantNormal) {
        // Corner order sets the side the normal points to: (0,0,0), (1,0,0), (0,1,0) give (0,0,1),
        // and swapping the last two reverses it.
        NiPoint3 normal = (p1 - p0).Cross(p2 - p0);
        normal.Normalize();
        record->m_kNormal = normal;
    }
    return 0;
}

int NiBoxTreeLeaf::ReportTriangleContact(const NiBoxTreeLeaf& other, NiAVObject* objectA, NiAVObject* objectB,
                                         NiAVObject* geometryA, NiAVObject* geometryB, bool& found) const
{
    NiTreeContact contact;
    if (!FindTriangleContact(*this, other, contact.m_fTime, contact.m_kPoint)) {
        return 0;
    }
    found = true;
    contact.m_pkObjectA = objectA;
    contact.m_pkObjectB = objectB;
    contact.m_pkGeometryA = geometryA;
    contact.m_pkGeometryB = geometryB;
    // Both normals are read from the world boxes, which FindPair has brought up to date through
    // EnterPair before calling here.
    contact.m_kNormalA = BoxNormalAt(contact.m_kPoint);
    contact.m_kNormalB = other.BoxNormalAt(contact.m_kPoint);
    contact.m_ppkTriangleA = m_apkVertex;
    contact.m_ppkTriangleB = other.m_apkVertex;
    return DispatchContact(contact);
}
