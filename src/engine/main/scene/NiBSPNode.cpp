/*
 * Keeps a dividing plane in step with its node and uses it to choose the order in which two
 * children are culled. The model plane is the stored one; UpdateWorldData derives the world plane
 * from it, and OnVisible reads only that, so an update must come before culling. Streaming,
 * cloning and comparison deal with the model plane alone.
 */
#include "engine/main/scene/NiBSPNode.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBSPNode, NiNode);

NiBSPNode::NiBSPNode() : NiNode(2) {}

void NiBSPNode::ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft)
{
    // The plane moves with the transform the children receive.
    NiMat3 m = rotation;
    NiPoint3 t = translation;
    // A transform applied on the left acts in the parent's space. Wrapping it between the node's
    // own transform and its inverse gives the equivalent in the children's space, where the model
    // plane lies.
    if (onLeft) {
        const NiMat3& r = GetRotate();
        const NiPoint3& own = GetTranslate();
        m = r.TransposeTimes(rotation * r);
        t = r.TransposeMulVec((rotation * own + translation) - own) * (1.0f / GetScale());
    }
    NiMat3 inverse;
    // A matrix without an inverse leaves the plane as it was.
    if (m.Inverse(inverse)) {
        // Normals go by the inverse transpose, which keeps them perpendicular to the plane even if
        // m is not a pure rotation.
        const NiPoint3 normal = inverse.TransposeMulVec(m_kModelPlane.GetNormal());
        // The constant is the normal's dot product with a point on the plane. With normal (1,0,0),
        // constant 2 and t (3,0,0), it becomes 5.
        m_kModelPlane = NiPlane(normal, m_kModelPlane.GetConstant() + normal.Dot(t));
    }
    NiNode::ApplyTransform(rotation, translation, onLeft);
}

void NiBSPNode::UpdateWorldData()
{
    NiNode::UpdateWorldData();
    const NiPoint3 normal = GetWorldRotate() * m_kModelPlane.GetNormal();
    // Scale stretches the distance and the translation shifts it: constant 2, scale 3 and a
    // translation of 4 along the normal give 4 + 6 = 10.
    m_kWorldPlane = NiPlane(normal, normal.Dot(GetWorldTranslate()) + m_kModelPlane.GetConstant() * GetWorldScale());
}

void NiBSPNode::OnVisible(NiCullingProcess& culler)
{
    int side = 0;
    if (const NiCamera* camera = culler.GetCamera()) {
        side = m_kWorldPlane.WhichSide(camera->GetWorldTranslate());
        if (side == 0) {
            side = m_kWorldPlane.WhichSide(camera->GetWorldDirection());
        }
    }
    // Without a camera side stays 0, so slot 0 goes first.
    const unsigned int first = side == NiPlane::NEGATIVE_SIDE ? 1 : 0;
    for (unsigned int i : {first, 1 - first}) {
        if (NiAVObject* child = GetAt(i)) {
            child->Cull(culler);
        }
    }
}

void NiBSPNode::LoadFromStream(NifStream& stream)
{
    NiNode::LoadFromStream(stream);
    float values[4] = {};
    stream.ReadArray(values, 4);
    m_kModelPlane = NiPlane(NiPoint3(values[0], values[1], values[2]), values[3]);
}

void NiBSPNode::SaveToStream(NifStream& stream)
{
    NiNode::SaveToStream(stream);
    const NiPoint3& n = m_kModelPlane.GetNormal();
    const float values[4] = {n.x, n.y, n.z, m_kModelPlane.GetConstant()};
    stream.WriteArray(values, 4);
}

bool NiBSPNode::IsEqualTo(const NiObject* other) const
{
    // The cast is reached only once the base comparison has succeeded. The world plane is left out
    // because it is derived.
    return NiNode::IsEqualTo(other) && m_kModelPlane == static_cast<const NiBSPNode*>(other)->m_kModelPlane;
}

NiObject* NiBSPNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSPNode();
    CopyMembers(copy, context);
    return copy;
}

void NiBSPNode::CopyMembers(NiBSPNode* copy, NiCloneContext& context)
{
    NiNode::CopyMembers(copy, context);
    // The copy's world plane is not set here; it follows from the copy's next UpdateWorldData.
    copy->m_kModelPlane = m_kModelPlane;
}

void NiBSPNode::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiNode::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiBSPNode::ms_kRTTI.GetName()));
    strings.Add(m_kModelPlane.DebugString());
    strings.Add(m_kWorldPlane.DebugString());
}
