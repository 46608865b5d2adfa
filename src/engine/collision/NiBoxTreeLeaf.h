#pragma once
// A leaf of an oriented-box tree: the box of one triangle, with pointers to the triangle's three
// corners in the collision data's world vertex array (not copies: they move with the array's
// updates).
//
// The box is flat: axis 0 along the first edge, axis 1 in the triangle's plane, axis 2 their cross
// product (the triangle's normal), extent 2 zero up to rounding. A triangle whose first edge is
// 1e-6 long or shorter gets zero axes.

#include "engine/collision/NiBoxTreeNode.h"

class NiBoxTreeLeaf : public NiBoxTreeNode
{
public:
    // The leaf for triangle number `triangle` of the list (model vertices for the box, world vertices
    // for the corners).
    NiBoxTreeLeaf(NiBoxTree* tree, const uint16_t* triangles, const NiPoint3* modelVertices, NiPoint3* worldVertices,
                  unsigned int triangle);

    NiPoint3* const* GetVertices() const { return m_apkVertex; } // the three world corners

    // --- NiBoxTreeNode operations ---
    bool IsLeaf() const override { return true; }
    // Two leaves whose boxes overlap count as touching; triangles are never compared.
    bool TestPair(NiBoxTreeNode* other, NiAVObject* geometryA, NiAVObject* geometryB, int depthA, int depthB,
                  uint32_t revisionA, uint32_t revisionB) override;
    // Against a leaf: a triangle-level contact when both depths are negative, else a box-level one.
    int FindPair(NiBoxTreeNode* other, NiAVObject* objectA, NiAVObject* objectB, NiAVObject* geometryA,
                 NiAVObject* geometryB, int depthA, int depthB, uint32_t revisionA, uint32_t revisionB,
                 bool& found) override;
    // Tests the ray against the world triangle (the box is not tested) and records a hit; always 0.
    int PickRay(const NiPoint3& origin, const NiPoint3& direction, NiPicker& picker, bool& hit, NiAVObject* geometry,
                uint32_t revision) override;

private:
    // The two leaves' triangles moving with their trees (NiTriangleFirstContact.h), reported with
    // the leaf boxes' normals (the triangles' world normals).
    int ReportTriangleContact(const NiBoxTreeLeaf& other, NiAVObject* objectA, NiAVObject* objectB,
                              NiAVObject* geometryA, NiAVObject* geometryB, bool& found) const;

    NiPoint3* m_apkVertex[3];
};
