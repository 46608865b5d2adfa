#pragma once
// What the find query of two oriented-box trees (NiBoxTree::FindCollisions) tells the collision
// callbacks about one contact, and the callbacks' type.
//
// The record is built on the stack for each contact: a callback must not keep it. Each side's
// callback comes from the NiCollisionData attached to that side's object (or, when the object has no
// collision object, to its geometry); side B's callback sees the record with objects and normals
// exchanged, so that "A" is always the callback's own side.

#include "engine/main/math/NiPoint3.h"

class NiAVObject;

struct NiTreeContact
{
    NiAVObject* m_pkObjectA = nullptr;   // the side whose callback runs
    NiAVObject* m_pkObjectB = nullptr;   // the other side
    NiAVObject* m_pkGeometryA = nullptr; // geometry of the tree the query ran on (never exchanged)
    NiAVObject* m_pkGeometryB = nullptr; // geometry of the other tree (never exchanged)
    float m_fTime = 0.0f;                // first contact within the interval; 0 when touching at its start
    NiPoint3 m_kPoint;                   // contact point, world space
    NiPoint3 m_kNormalA;                 // unit normal of A's box or triangle at the point (may be zero)
    NiPoint3 m_kNormalB;
    // The three world corners of the leaf triangles of a triangle-level contact (pointers into the
    // collision data's world vertices, tree A's and tree B's, never exchanged); null for a box-level
    // contact.
    NiPoint3* const* m_ppkTriangleA = nullptr;
    NiPoint3* const* m_ppkTriangleB = nullptr;
};

// The search's answer codes of a callback.
enum NiTreeContactResult : int {
    TREE_CONTACT_CONTINUE = 0, // go on with the search
    TREE_CONTACT_STOP = 1,     // any other non-zero value ends the search and is passed up as 1
    TREE_CONTACT_ABORT = 2,    // ends the search and is passed up unchanged
};

// A collision callback: the contact and the callback data stored beside it in the collision data.
using NiCollideCallback = int (*)(NiTreeContact* contact, void* data);
