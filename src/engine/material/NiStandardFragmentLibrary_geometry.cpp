// Standard fragments that move positions, normals and tangent frames between spaces: the world
// transform, skinning and the view and projection transforms.
#include "engine/material/NiStandardFragmentData.h"

namespace {

// The cast keeps the upper left 3x3 part of the matrix. With row vectors the translation is in the
// fourth row, so it drops out and a normal is turned and scaled but not moved. A scale in World
// also changes the length of the result.
constexpr const char* TRANSFORM_NORMAL = R"(
    // No normalisation: interpolation across a triangle does not keep unit length, so the pixel
    // stage normalises.
    WorldNrm = mul(Normal, (float3x3)World);
    )";

// All three vectors go through the same 3x3 part, so the frame turns as one piece. If one of them
// were transformed differently, the tangent-space lookup built on the frame would no longer fit
// the surface.
constexpr const char* TRANSFORM_NBT = R"(
    // No normalisation, as for the normal alone.
    WorldNrm = mul(Normal, (float3x3)World);
    WorldBinormal = mul(Binormal, (float3x3)World);
    WorldTangent = mul(Tangent, (float3x3)World);
    )";

// The position comes in with three components, and the added w of 1 is what lets the translation
// row take effect: (1, 2, 3) under a pure translation by (10, 0, 0) gives (11, 2, 3). With a w of
// 0 the point would not be moved.
constexpr const char* TRANSFORM_POSITION = R"(
    // The world position only: the projection is a fragment of its own.
    WorldPos = mul(float4(Position, 1.0), World);
    )";

// The matrix is the first argument of mul here, so the vector is treated as a column and each
// output component is a dot product with one row. This is a true change of basis only if the three
// axes are perpendicular and of unit length. With the axes along x, y and z the vector comes out
// unchanged.
constexpr const char* WORLD_TO_TANGENT = R"(
    // The rows of the tangent frame: (dot(T, V), dot(B, V), dot(N, V)).
    float3x3 TangentFrame = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);
    VectorOut = mul(TangentFrame, VectorIn.xyz);
    )";

// The matrices are blended first and the position is transformed once by the sum. The fourth
// component of BlendWeights is never read: weights of 0.5, 0.3 and 0.1 leave 0.1 for the fourth
// bone. Since the total is thus held at one, the translations blend correctly; an unused influence
// needs a weight of zero. WorldPos.xyz serves as a temporary for the skinned position until the
// last line applies SkinToWorldTransform and sets all four components.
constexpr const char* TRANSFORM_SKINNED_POSITION = R"(
    // The fourth weight is implied: the four weights add up to one.
    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];

    float4x3 ShortSkinBoneTransform;
    ShortSkinBoneTransform = Bones[BlendIndices[0]] * BlendWeights[0];
    ShortSkinBoneTransform += Bones[BlendIndices[1]] * BlendWeights[1];
    ShortSkinBoneTransform += Bones[BlendIndices[2]] * BlendWeights[2];
    ShortSkinBoneTransform += Bones[BlendIndices[3]] * fWeight3;

    // The blended bone transform, widened to 4x4, is the world matrix of the normals.
    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,
        ShortSkinBoneTransform[1], 0.0,
        ShortSkinBoneTransform[2], 0.0,
        ShortSkinBoneTransform[3], 1.0);

    WorldPos.xyz = mul(float4(Position, 1.0), ShortSkinBoneTransform);
    WorldPos = mul(float4(WorldPos.xyz, 1.0), SkinToWorldTransform);
    )";

// The same blend as in the indexed form, with fixed palette entries, so a change to the weights or
// to the widening of the matrix belongs in both texts. The caller has to load the bones so that
// entry 0 goes with the first weight, entry 1 with the second, and so on.
constexpr const char* TRANSFORM_SKINNED_POSITION_NO_INDICES = R"(
    // The fourth weight is implied: the four weights add up to one.
    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];

    // Without blend indices the four bones are always the first four of the palette.
    float4x3 ShortSkinBoneTransform;
    ShortSkinBoneTransform = Bones[0] * BlendWeights[0];
    ShortSkinBoneTransform += Bones[1] * BlendWeights[1];
    ShortSkinBoneTransform += Bones[2] * BlendWeights[2];
    ShortSkinBoneTransform += Bones[3] * fWeight3;

    // The blended bone transform, widened to 4x4, is the world matrix of the normals.
    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,
        ShortSkinBoneTransform[1], 0.0,
        ShortSkinBoneTransform[2], 0.0,
        ShortSkinBoneTransform[3], 1.0);

    WorldPos.xyz = mul(float4(Position, 1.0), ShortSkinBoneTransform);
    WorldPos = mul(float4(WorldPos.xyz, 1.0), SkinToWorldTransform);
    )";

// One multiplication by the combined matrix, for programs that have no use for the view-space
// position. The perspective divide is not done here, so ProjPos keeps its w.
constexpr const char* PROJECT_WORLD_TO_PROJ = R"(
    ProjPos = mul(WorldPosition, ViewProjection);
    )";

// The order is fixed: the projection takes the view position just computed. The outcome equals a
// single multiplication by the product of both matrices, at the price of a second one, and in
// return the view position is available to later fragments.
constexpr const char* PROJECT_WORLD_TO_VIEW_TO_PROJ = R"(
    ViewPos = mul(WorldPosition, ViewTransform);
    ProjPos = mul(ViewPos, ProjTransform);
    )";

} // namespace

// Appends the eight descriptions of this group. In each of them the variable names in the input
// and output lists must be exactly those used by the HLSL text, since the text itself declares
// neither its inputs nor its outputs.
void AppendGeometryFragments(NiStandardFragmentDataList& fragments)
{
    // The normal goes in marked "Local" and comes out marked "World". The fragment takes the whole
    // 4x4 world matrix, although the text uses its 3x3 part alone, so it can share the matrix with
    // the position transform.
    fragments.push_back({"Vertex/Pixel",
                     "TransformNormal",
                     R"(
    This fragment applies the world transform to a vertex normal. The result is not normalised.
    )",
                     {{"Normal", "float3", "Normal", "Local"}, {"World", "float4x4", "WorldMatrix"}},
                     {{"WorldNrm", "float3", "Normal", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, TRANSFORM_NORMAL}}});

    // The three outputs have the same type and the same "Normal" and "World" strings, so their
    // variable names are what tells them apart.
    fragments.push_back({"Vertex/Pixel",
                     "TransformNBT",
                     R"(
    This fragment applies the world transform to the normal, binormal and tangent of a vertex.
    The results are not normalised.
    )",
                     {{"Normal", "float3", "Normal", "Local"},
                      {"Binormal", "float3", "Binormal", "Local"},
                      {"Tangent", "float3", "Tangent", "Local"},
                      {"World", "float4x4", "WorldMatrix"}},
                     {{"WorldNrm", "float3", "Normal", "World"},
                      {"WorldBinormal", "float3", "Normal", "World"},
                      {"WorldTangent", "float3", "Normal", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, TRANSFORM_NBT}}});

    // The input is a float3 and the output a float4, which is the type that both projection
    // fragments take as WorldPosition.
    fragments.push_back({"Vertex/Pixel",
                     "TransformPosition",
                     R"(
    This fragment applies the world and the view-projection transforms to the input position.
    It gives the world position; the projection is left to ProjectPositionWorldToProj or
    ProjectPositionWorldToViewToProj.
    )",
                     {{"Position", "float3", "Position", "Local"}, {"World", "float4x4", "WorldMatrix"}},
                     {{"WorldPos", "float4", "Position", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, TRANSFORM_POSITION}}});

    // VectorIn and VectorOut have nullptr where the frame vectors have "Normal", "Binormal" or
    // "Tangent", because the fragment takes a direction of any kind. The frame must be in world
    // space like the vector itself.
    fragments.push_back({"Vertex/Pixel",
                     "WorldToTangent",
                     R"(
    This fragment transforms a vector from world space into tangent space.
    )",
                     {{"VectorIn", "float3", nullptr, "World"},
                      {"WorldNormalIn", "float3", "Normal", "World"},
                      {"WorldBinormalIn", "float3", "Binormal", "World"},
                      {"WorldTangentIn", "float3", "Tangent", "World"}},
                     {{"VectorOut", "float3", nullptr, "Tangent"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, WORLD_TO_TANGENT}}});

    // The palette length of 30 limits the blend indices to 0 to 29; geometry that uses more bones
    // has to be split or drawn with another palette. BlendWeights is declared as a float4 although
    // three of its components are read.
    fragments.push_back({"Vertex/Pixel",
                     "TransformSkinnedPosition",
                     R"(
    This fragment skins the position with up to four bone matrices chosen by the blend indices
    and then applies the skin-to-world transform. It also gives the blended bone transform, which
    serves as the world matrix of the normals. The palette holds 30 bones.
    )",
                     {{"Position", "float3", "Position", "Local"},
                      {"BlendIndices", "int4", "BlendIndices"},
                      {"BlendWeights", "float4", "BlendWeight", "Local"},
                      {"Bones", "float4x3", "SkinBoneMatrix", "World", nullptr, 30},
                      {"SkinToWorldTransform", "float4x4", "WorldMatrix"}},
                     {{"WorldPos", "float4", "Position", "World"}, {"SkinBoneTransform", "float4x4", "WorldMatrix"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, TRANSFORM_SKINNED_POSITION}}});

    // The palette length is 4 because the text reads the entries 0 to 3 and no others. Apart from
    // the missing BlendIndices, the inputs and outputs match the indexed form, so a program
    // builder can use either in the same place.
    fragments.push_back({"Vertex/Pixel",
                     "TransformSkinnedPositionNoIndices",
                     R"(
    This fragment skins the position of geometry without blend indices: the four bones are always
    the palette entries 0 to 3. Then it applies the skin-to-world transform and gives the blended
    bone transform as the world matrix of the normals.
    )",
                     {{"Position", "float3", "Position", "Local"},
                      {"BlendWeights", "float4", "BlendWeight", "Local"},
                      {"Bones", "float4x3", "SkinBoneMatrix", "World", nullptr, 4},
                      {"SkinToWorldTransform", "float4x4", "WorldMatrix"}},
                     {{"WorldPos", "float4", "Position", "World"}, {"SkinBoneTransform", "float4x4", "WorldMatrix"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS,
                       TRANSFORM_SKINNED_POSITION_NO_INDICES}}});

    // Takes one combined matrix, which the caller must have multiplied in the order view, then
    // projection, to suit the row vectors of the text.
    fragments.push_back({"Vertex/Pixel",
                     "ProjectPositionWorldToProj",
                     R"(
    This fragment applies the view-projection transform to a world position.
    )",
                     {{"WorldPosition", "float4", "Position", "World"}, {"ViewProjection", "float4x4", "ViewProjMatrix"}},
                     {{"ProjPos", "float4", "Position", "Proj"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, PROJECT_WORLD_TO_PROJ}}});

    // Takes the two matrices separately, which makes the extra ViewPos output possible. Both
    // outputs are float4 positions, told apart by "View" and "Proj".
    fragments.push_back({"Vertex/Pixel",
                     "ProjectPositionWorldToViewToProj",
                     R"(
    This fragment applies the view transform and then the projection transform to a world
    position, and gives both the view and the projected position.
    )",
                     {{"WorldPosition", "float4", "Position", "World"},
                      {"ViewTransform", "float4x4", "ViewMatrix"},
                      {"ProjTransform", "float4x4", "ProjMatrix"}},
                     {{"ViewPos", "float4", "Position", "View"}, {"ProjPos", "float4", "Position", "Proj"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, PROJECT_WORLD_TO_VIEW_TO_PROJ}}});
}
