/*
 * Turns a node's children toward the camera at culling time. The update passes record their time
 * and widen the bound to hold under any turn. OnVisible then rotates the node's world matrix,
 * updates the children again with the recorded time so that they inherit the turn, and hands over
 * to the normal node culling. The bound therefore has to be right before the camera is known.
 */
#include "engine/main/scene/NiBillboardNode.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/object/NifStream.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiBillboardNode, NiNode);

NiBillboardNode::NiBillboardNode() = default;

void NiBillboardNode::SetMode(FaceMode mode)
{
    // Only the mode bits change: setting RIGID_FACE_CAMERA on the default 0x0009 gives 0x000A,
    // with the controllers bit kept.
    m_uBillboardFlags = static_cast<uint16_t>((m_uBillboardFlags & ~MODE_MASK) | (mode & MODE_MASK));
}

bool NiBillboardNode::HasChild() const
{
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (GetAt(i)) {
            return true;
        }
    }
    return false;
}

// --- updates -----------------------------------------------------------------------------------

void NiBillboardNode::UpdateSubtree(float time, bool runControllers)
{
    m_uBillboardFlags |= UPDATE_CONTROLLERS_MASK;
    // OnVisible has no time of its own and repeats the children's update with this one.
    m_fLastUpdateTime = time;
    NiNode::UpdateSubtree(time, runControllers);
    // Runs after the children are merged into the bound. Repeating it is harmless, because a
    // sphere already centred on the node gives a shift of 0.
    UpdateWorldBound();
}

void NiBillboardNode::UpdateSubtreeSelected(float time)
{
    m_fLastUpdateTime = time;
    NiNode::UpdateSubtreeSelected(time);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateSubtreeRigid(float time)
{
    m_fLastUpdateTime = time;
    NiNode::UpdateSubtreeRigid(time);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateWorldBound()
{
    // Without children there is nothing to turn, so the bound stays as it is.
    if (!HasChild()) {
        return;
    }
    // Whatever way the subtree turns, it stays inside this sphere about the node's position.
    NiBound& bound = WorldBound();
    // The old sphere reaches at most its radius plus the distance to its centre. A radius of 2
    // with its centre 3 away from the node gives a radius of 5.
    const float shift = (bound.GetCenter() - GetWorldTranslate()).Length();
    bound.SetCenterAndRadius(GetWorldTranslate(), bound.GetRadius() + shift);
}

// --- facing the camera -------------------------------------------------------------------------

bool NiBillboardNode::FaceCenterBasis(const NiCamera& camera, const NiPoint3& centre, NiPoint3& a, NiPoint3& b,
                                      NiPoint3& c)
{
    NiPoint3 dir = camera.GetWorldTranslate() - centre;
    // The squared length is tested, so the limit is a distance of about 0.03. Any closer and the
    // direction would be unreliable, and the caller leaves the node unturned.
    if (dir.SqrLength() < 0.001f) {
        return false;
    }
    dir.Normalize();
    a = -camera.GetWorldDirection();
    b = camera.GetWorldUpVector();
    c = camera.GetWorldRightVector();
    const float cosine = a.Dot(dir);
    // When the two directions nearly agree their cross product is close to zero and gives no
    // usable axis, so the camera's own axes are kept.
    if (cosine < 0.999999f) {
        NiMat3 turn;
        // The same turn is applied to up and right so that the three axes stay perpendicular; a
        // then takes the exact direction.
        turn.MakeRotation(std::acos(cosine), dir.UnitCross(a));
        b = turn * b;
        c = turn * c;
        a = dir;
    }
    return true;
}

void NiBillboardNode::RotateToCamera(const NiCamera& camera)
{
    // Restores the unturned world rotation from the parent and local transforms. Without it, the
    // turn from an earlier cull would be built upon.
    UpdateWorldData();
    const NiMat3 world = GetWorldRotate();
    NiMat3 m = NiMat3::IDENTITY;
    const FaceMode mode = GetMode();

    NiPoint3 a = -camera.GetWorldDirection();
    NiPoint3 b = camera.GetWorldUpVector();
    NiPoint3 c = camera.GetWorldRightVector();
    bool haveBasis = true;
    if (mode == ALWAYS_FACE_CENTER || mode == RIGID_FACE_CENTER) {
        haveBasis = FaceCenterBasis(camera, GetWorldTranslate(), a, b, c);
    }
    switch (mode) {
    case ALWAYS_FACE_CAMERA:
    case ALWAYS_FACE_CENTER:
        if (haveBasis) {
            // The axes are brought into the node's own space because m is multiplied onto the
            // world rotation from the right at the end.
            a = world.TransposeMulVec(a);
            b = world.TransposeMulVec(b);
            c = world.TransposeMulVec(c);
            // l is the length of the node's y axis as seen in the camera's up and right plane. It
            // vanishes when that axis points along the view, where no upright direction can be
            // found.
            const float l = std::sqrt(c.y * c.y + b.y * b.y);
            if (l <= 1e-06f) {
                m = NiMat3(-c, -b, a);
            } else {
                const float s = b.y / l;
                const float t = -c.y / l;
                // The second axis is the node's y axis projected into the view plane and
                // normalised; the first is perpendicular to it. With b.y 1 and c.y 0 the result is
                // simply c, b, a.
                m = NiMat3(t * b + s * c, s * b - t * c, a);
            }
        }
        break;
    case ROTATE_ABOUT_UP: {
        // The camera's position in the node's space. For (3, 5, 4) h is 5, x is 0.6 and z is 0.8,
        // the sine and cosine of the turn about y; the height plays no part.
        const NiPoint3 v = world.TransposeMulVec(camera.GetWorldTranslate() - GetWorldTranslate()) * (1.0f / GetWorldScale());
        const float h = std::sqrt(v.x * v.x + v.z * v.z);
        // A camera straight above or below gives no heading, so m stays the identity.
        if (h >= 1e-12f) {
            const float x = v.x / h;
            const float z = v.z / h;
            m = NiMat3(z, 0.0f, x, 0.0f, 1.0f, 0.0f, -x, 0.0f, z);
        }
        break;
    }
    case RIGID_FACE_CAMERA:
    case RIGID_FACE_CENTER:
        if (haveBasis) {
            m = NiMat3(world.TransposeMulVec(c), world.TransposeMulVec(b), world.TransposeMulVec(a));
        }
        break;
    }
    WorldTransform().m_Rotate = world * m;
}

void NiBillboardNode::OnVisible(NiCullingProcess& culler)
{
    if (const NiCamera* camera = culler.GetCamera()) {
        RotateToCamera(*camera);
        const bool runControllers = (m_uBillboardFlags & UPDATE_CONTROLLERS_MASK) != 0;
        for (unsigned int i = 0; i < GetArrayCount(); ++i) {
            if (NiAVObject* child = GetAt(i)) {
                // The children's world data still rests on the unturned rotation, so they are
                // updated again before the base class culls them.
                child->UpdateSubtree(m_fLastUpdateTime, runControllers);
            }
        }
    }
    NiNode::OnVisible(culler);
}

// --- stream, equality, cloning, debug ----------------------------------------------------------

void NiBillboardNode::LoadFromStream(NifStream& stream)
{
    NiNode::LoadFromStream(stream);
    stream.Read(m_uBillboardFlags);
    m_uBillboardFlags |= UPDATE_CONTROLLERS_MASK;
}

void NiBillboardNode::SaveToStream(NifStream& stream)
{
    NiNode::SaveToStream(stream);
    stream.Write(m_uBillboardFlags);
}

bool NiBillboardNode::IsEqualTo(const NiObject* other) const
{
    return NiNode::IsEqualTo(other) && GetMode() == static_cast<const NiBillboardNode*>(other)->GetMode();
}

NiObject* NiBillboardNode::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBillboardNode();
    CopyMembers(copy, context);
    return copy;
}

void NiBillboardNode::CopyMembers(NiBillboardNode* copy, NiCloneContext& context)
{
    NiNode::CopyMembers(copy, context);
    // The last update time is not copied; a clone starts from 0 until its own first update.
    copy->m_uBillboardFlags = m_uBillboardFlags;
}

void NiBillboardNode::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiNode::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(NiBillboardNode::ms_kRTTI.GetName()));
    static const char* const NAMES[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                        "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
    const unsigned int mode = GetMode();
    // Three bits can also hold 5 to 7, which have no name here and no case in RotateToCamera,
    // where they leave the node unturned.
    strings.Add(DebugStringText("m_eMode", mode < 5 ? NAMES[mode] : "UNKNOWN"));
}
