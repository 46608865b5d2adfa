/*
 * Sends picks and two plain calls down the quadtree in one pattern: an inner node calls the method
 * of the same name on its non-null children. The picker and the ray are handed on by reference, so
 * the whole walk works with one picker, and a node that PickWalks turns down ends the walk for its
 * subtree.
 */
#include "client/map/CsGBTerrainNode.h"

void CsGBTerrainNode::ForwardSpare1()
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->ForwardSpare1();
}

void CsGBTerrainNode::ForwardSpare2()
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->ForwardSpare2();
}

// Each pick of an inner node enters its children when the node qualifies; the leaves do the picking.
#define ORV_TERRAIN_PICK_FORWARD(Name, bNeedContent)                                                        \
    void CsGBTerrainNode::Name(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)            \
    {                                                                                                      \
        if (!PickWalks(bNeedContent))                                                                      \
            return;                                                                                        \
        for (CsGBTerrainNode* pChild : m_pChild)                                                           \
            if (pChild)                                                                                    \
                pChild->Name(kPicker, kOrigin, kDir);                                                      \
    }

// The flag goes to PickWalks at each inner node on the way down; PickPickableOnce is the one pick
// here that passes false.
ORV_TERRAIN_PICK_FORWARD(PickTerrainAndPickable, true)
ORV_TERRAIN_PICK_FORWARD(PickPickableOnce, false)
ORV_TERRAIN_PICK_FORWARD(PickAll, true)
ORV_TERRAIN_PICK_FORWARD(PickGeometry, true)
ORV_TERRAIN_PICK_FORWARD(PickForCamera, true)
ORV_TERRAIN_PICK_FORWARD(PickForGround, true)

#undef ORV_TERRAIN_PICK_FORWARD
