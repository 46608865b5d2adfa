/*
 * Works out a look-at rotation in world space from three perpendicular axes, then turns it into
 * the parent's space. The load check climbs from an object to its root and searches the stream's
 * top objects for that root.
 */
#include "engine/animation/controllers/LookAtFrame.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

bool ComputeLookAtFrame(const NiAVObject& followed, const NiAVObject* parent, const NiPoint3& position,
                        uint16_t flags, NiMat3& frame)
{
    NiPoint3 world = position;
    NiMat3 parentRotation = NiMat3::IDENTITY;
    if (parent) {
        world = parent->GetWorldRotate() * position * parent->GetWorldScale() + parent->GetWorldTranslate();
        parentRotation = parent->GetWorldRotate();
    }
    NiPoint3 direction = followed.GetWorldTranslate() - world;
    // Compares squared lengths: a distance of 0.03 gives 0.0009 and is refused. This must precede
    // Normalize, which needs a length.
    if (direction.SqrLength() < 0.001f) {
        frame = NiMat3::IDENTITY;
        return false;
    }
    direction.Normalize();
    // Looking (almost) straight up or down: the world z axis cannot serve as "up".
    const bool vertical = (direction.z > 0.999f && direction.z < 1.001f) ||
                          (direction.z > -1.001f && direction.z < -0.999f);
    const NiPoint3 up = vertical ? NiPoint3::UNIT_Y : NiPoint3::UNIT_Z;
    // Removes the part of up that lies along the direction. For direction (0.6, 0, 0.8) this
    // leaves (-0.48, 0, 0.36), normalized to (-0.8, 0, 0.6).
    NiPoint3 upOrtho = up - direction * direction.Dot(up);
    upOrtho.Normalize();
    if ((flags & LookAtFlags::FLIP) == 0) {
        direction = -direction;
    }
    const NiPoint3 side = upOrtho.Cross(direction);
    // Flags 0x0005 give 4 >> 1 = 2, the z axis, with FLIP set. The minus signs keep each frame
    // right-handed.
    switch ((flags & LookAtFlags::AXIS_MASK) >> LookAtFlags::AXIS_POS) {
    case 0:
        frame = NiMat3(direction, upOrtho, -side);
        break;
    case 1:
        frame = NiMat3(side, direction, -upOrtho);
        break;
    default:
        frame = NiMat3(side, upOrtho, direction);
        break;
    }
    // The transpose of a rotation is its inverse, so this takes the world frame into the parent's
    // space.
    frame = parentRotation.TransposeTimes(frame);
    return true;
}

bool IsKeptByLoad(const NifStream& stream, const NiAVObject* object)
{
    if (!object) {
        return false;
    }
    const NiAVObject* root = object;
    while (root->GetParent()) {
        root = root->GetParent();
    }
    for (uint32_t i = 0; i < stream.GetTopObjectCount(); ++i) {
        if (stream.GetTopObjectAt(i) == root) {
            return true;
        }
    }
    return false;
}
