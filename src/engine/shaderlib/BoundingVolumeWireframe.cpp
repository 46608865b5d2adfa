// The wireframe branch of a bounding volume: its node, properties and collision object, and the
// union step. The shapes themselves are in BoundingVolumeWireframe_shapes.cpp.
#include "engine/shaderlib/BoundingVolumeWireframe.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"

namespace {

// The shape of a sphere, box or capsule; null for every other kind.
NiTriShape* BuildSolidShape(const NiBoundingVolume& volume, float scale)
{
    switch (volume.GetType()) {
    case NiBoundingVolume::SPHERE_BV: {
        const auto& sphere = static_cast<const NiSphereBV&>(volume);
        return BuildSphereWireframe(sphere.GetCenter(), sphere.GetRadius(), scale);
    }
    case NiBoundingVolume::BOX_BV:
        return BuildBoxWireframe(static_cast<const NiBoxBV&>(volume), scale);
    case NiBoundingVolume::CAPSULE_BV: {
        const auto& capsule = static_cast<const NiCapsuleBV&>(volume);
        return BuildCapsuleWireframe(capsule.GetSegmentOrigin(), capsule.GetSegmentDirection(),
                                     capsule.GetRadius(), scale);
    }
    default:
        return nullptr;
    }
}

void AddWireframeProperties(NiNode& node, const NiColor& color)
{
    auto* wireframe = new NiWireframeProperty();
    wireframe->SetWireframe(true);
    node.AddProperty(wireframe);

    // Lines take the material's emissive colour alone: no lighting terms, no vertex colours.
    auto* vertexColor = new NiVertexColorProperty();
    vertexColor->SetFlags(static_cast<uint16_t>(
        vertexColor->GetFlags() & ~(NiVertexColorProperty::LIGHTING_MASK | NiVertexColorProperty::SOURCE_MASK)));
    node.AddProperty(vertexColor);

    auto* material = new NiMaterialProperty();
    material->SetEmittance(color);  // raises the revision by one
    node.AddProperty(material);
}

// Takes and drops the first reference of an object nobody holds yet, which destroys it.
void ReleaseUnreferenced(NiNode* node)
{
    NiNodePtr last = node;
}

} // namespace

NiNode* BuildBoundingVolumeWireframe(const NiBoundingVolume* volume, const NiColor& color, float scale,
                                     const float* sizeSource)
{
    if (!volume) {
        return nullptr;
    }
    // Held raw (reference count 0) because it goes to the caller unreferenced; a failure below
    // releases it through a smart pointer, which destroys it with the collision object it owns.
    auto* node = new NiNode(0);

    // Attaches itself to the node. Applying NOTEST marks no geometry to be kept.
    auto* collision = new NiCollisionData(node);
    collision->SetCollisionMode(NiCollisionData::NOTEST);
    collision->SetSceneGraphObject(node);
    collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);

    switch (volume->GetType()) {
    case NiBoundingVolume::SPHERE_BV:
    case NiBoundingVolume::BOX_BV:
    case NiBoundingVolume::CAPSULE_BV:
        node->AttachChild(BuildSolidShape(*volume, scale));
        break;
    case NiBoundingVolume::UNION_BV:
        AttachUnionWireframes(static_cast<const NiUnionBV&>(*volume), *node, scale);
        break;
    case NiBoundingVolume::HALFSPACE_BV: {
        const auto& halfSpace = static_cast<const NiHalfSpaceBV&>(*volume);
        NiTriShape* plate = BuildHalfSpaceWireframe(halfSpace.GetNormal(), halfSpace.GetCenter(), sizeSource, scale);
        if (!plate) {
            ReleaseUnreferenced(node);  // no size to draw it at
            return nullptr;
        }
        node->AttachChild(plate);
        break;
    }
    default:
        ReleaseUnreferenced(node);
        return nullptr;
    }

    AddWireframeProperties(*node, color);
    return node;
}

void AttachUnionWireframes(const NiUnionBV& volume, NiNode& parent, float scale)
{
    for (unsigned int i = 0; i < volume.GetChildCount(); ++i) {
        const NiBoundingVolume* child = volume.GetChild(i);
        if (!child) {
            continue;
        }
        if (child->GetType() == NiBoundingVolume::UNION_BV) {
            NiNodePtr branch = new NiNode(0);
            AttachUnionWireframes(static_cast<const NiUnionBV&>(*child), *branch, scale);
            parent.AttachChild(branch);
        } else {
            // Half-spaces and unknown kinds have no shape here and are skipped.
            parent.AttachChild(BuildSolidShape(*child, scale));
        }
    }
}
