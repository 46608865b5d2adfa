#pragma once
// A node with two children ordered by a plane: the child on the far side of the plane from the
// camera is culled first, so that simple back-to-front drawing needs no depth sort. Slot 0 is the
// positive side's child, slot 1 the negative side's.

#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiPlane.h"

class NiBSPNode : public NiNode {
    NI_DECLARE_STREAMABLE(NiBSPNode)

public:
    NiBSPNode();

    const NiPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane& plane) { m_kModelPlane = plane; }
    const NiPlane& GetWorldPlane() const { return m_kWorldPlane; }

    void ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft) override;
    void UpdateWorldData() override;  // the world transform, then the world plane
    // Camera on the negative side (WhichSide 2): child 1 first. On the plane the viewing direction
    // decides. The node's own radius is not tested.
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // model plane: normal, constant
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBSPNode* copy, NiCloneContext& context);

    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};

using NiBSPNodePtr = NiPointer<NiBSPNode>;
