/*
 * Makes the nodes and boxes the demo's models are put together from. TexturedBox builds the
 * geometry with its chequered texture and its material; SkinnedBox takes such a box and binds all
 * of it to one bone. Nothing is attached to a scene here: each function returns a raw pointer to a
 * new object, which the caller has to attach to a parent or hold in an NiPointer.
 */
#include "support/install/models/DemoShapes.h"

#include "support/install/models/InstallFiles.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/system/NiMemObject.h"

#include <vector>

namespace demo {

namespace {

// The texture of every demo shape: 16 x 16 pixels in cells of 4.
constexpr uint32_t kTextureSize = 16;
constexpr uint32_t kTextureCell = 4;

// Splits 0xRRGGBB into channels from 0 to 1: 0x3070D0 gives 48/255, 112/255 and 208/255, about
// 0.19, 0.44 and 0.82. Bits above the lowest 24 are ignored.
NiColor ColourOf(uint32_t colour)
{
    return NiColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                   static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f);
}

} // namespace

NiNode* NamedNode(const char* name, const NiPoint3& position)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    node->SetTranslate(position);
    return node;
}

NiTriShape* TexturedBox(const char* name, const NiPoint3& low, const NiPoint3& high, uint32_t colour)
{
    // Six faces of four corners each, so that each face has its own normal and texture coordinates.
    const NiPoint3 corners[8] = {{low.x, low.y, low.z},    {high.x, low.y, low.z}, {high.x, high.y, low.z},
                                 {low.x, high.y, low.z},   {low.x, low.y, high.z}, {high.x, low.y, high.z},
                                 {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    // Counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    const NiPoint3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    // Goes with the corner order of the faces: on the four sides the first two corners are the low
    // ones, so the picture's bottom edge (v = 1) lies at the box's foot.
    const NiPoint2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // The shape takes over these four arrays, so they come from the engine's allocator and are not
    // freed here. They start out unfilled; the loop below writes each of the 24 vertices and 36
    // indices.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(24 * sizeof(NiPoint3)));
    auto* vertexNormals = static_cast<NiPoint3*>(NiMemAlloc(24 * sizeof(NiPoint3)));
    auto* textures = static_cast<NiPoint2*>(NiMemAlloc(24 * sizeof(NiPoint2)));
    auto* triangles = static_cast<uint16_t*>(NiMemAlloc(36 * sizeof(uint16_t)));
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            vertices[4 * face + corner] = corners[faces[face][corner]];
            vertexNormals[4 * face + corner] = normals[face];
            textures[4 * face + corner] = uv[corner];
        }
        const auto first = static_cast<uint16_t>(4 * face);
        // Two triangles share the diagonal from the face's first corner to its third and keep the
        // face's winding: face 1 starts at vertex 4 and gives 4, 5, 6 and 4, 6, 7.
        const uint16_t list[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                  first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        for (int i = 0; i < 6; ++i)
            triangles[6 * face + i] = list[i];
    }
    // No vertex colours, one set of texture coordinates, 12 triangles.
    auto* shape = new NiTriShape(24, vertices, vertexNormals, nullptr, textures, 1, 0, 12, triangles);
    shape->SetName(NiSharedString(name));
    shape->AddProperty(
        new NiTexturingProperty(test::CheckeredPixels(kTextureSize, kTextureSize, colour, kTextureCell)));
    // The demo marks look this property up by its type to make their boxes glow, so every box
    // needs one.
    auto* material = new NiMaterialProperty();
    material->SetAmbientColor(ColourOf(colour));
    material->SetDiffuseColor(ColourOf(colour));
    material->SetAlpha(1.0f);
    shape->AddProperty(material);
    return shape;
}

NiTriShape* SkinnedBox(const char* name, NiNode* root, NiNode* bone, const NiPoint3& low, const NiPoint3& high,
                       uint32_t colour)
{
    NiTriShape* shape = TexturedBox(name, low, high, colour);
    // One bone moves every vertex with its full weight: the box is drawn where the bone puts it (a
    // vertex no bone influences would be deformed to the origin). The bound lets the box be culled.
    NiTransform identity;
    // With identity transforms the corners count as measured from the bone: a box from z = 0 to 36
    // on the head bone starts at that bone, wherever the skeleton puts it.
    identity.MakeIdentity();
    auto* skin = new NiSkinData(1, identity);
    const NiPoint3 centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
    // The sphere round the box reaches from its centre to a corner: for (-18, -18, 0) to (18, 18,
    // 36) the centre is (0, 0, 18) and the radius about 31.2.
    skin->SetBoneTransform(0, identity, NiBound(centre, (high - centre).Length()));
    std::vector<NiSkinData::BoneVertData> weights(shape->GetModelData()->GetVertexCount());
    for (size_t v = 0; v < weights.size(); ++v)
        weights[v] = {static_cast<uint16_t>(v), 1.0f};
    skin->SetBoneVertData(0, static_cast<uint16_t>(weights.size()), weights.data());
    NiAVObject* bones[1] = {bone};
    // The shape only refers to the root and the bone by this; the caller still has to attach it
    // below the root for it to be saved with the model.
    shape->SetSkinInstance(new NiSkinInstance(skin, root, bones));
    return shape;
}

} // namespace demo
