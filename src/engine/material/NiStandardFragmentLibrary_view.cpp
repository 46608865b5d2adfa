// Standard fragments that depend on where the camera or a plane is: the fog factor, the view and
// reflection vectors and the clipping-plane test.
#include "engine/material/NiStandardFragmentData.h"

namespace {

// Holds shader texts for results that depend on the camera or on a plane, and registers them for
// both vertex and pixel programs. Each text is joined in AppendViewFragments with the inputs and
// outputs it names, so the names and types on both sides must agree. The view vector runs from the
// surface to the camera, and the reflection text relies on that direction when it negates the
// vector. Inputs with a default still have a value when nothing is linked to them.
constexpr const char* CALCULATE_FOG = R"(
    float fDistance;
    if (FogRange)
    {
        // The distance to the camera. Only x, y and z count: the w of a position (1) is no
        // distance.
        fDistance = length(ViewPosition.xyz);
    }
    else
    {
        // The depth along the view direction.
        fDistance = ViewPosition.z;
    }

    if (FogType == 0)
    {
        // No fog.
        FogOut = 1.0;
    }
    else if (FogType == 1)
    {
        // Exponential.
        FogOut = 1.0 / exp(fDistance * FogDensity);
    }
    else if (FogType == 2)
    {
        // Squared exponential.
        FogOut = 1.0 / exp(pow(fDistance * FogDensity, 2));
    }
    else
    {
        // Linear: 1 at the start of the range, 0 at its end and beyond.
        FogOut = saturate((FogStartEnd.y - fDistance) / (FogStartEnd.y - FogStartEnd.x));
    }
    )";

// With the normal (0, 0, 1) and the view vector (1, 0, 1), reflect() gets (-1, 0, -1) and returns
// (-1, 0, 1), the mirror image on the same side of the surface. The view vector is not normalised,
// so with a unit normal the result keeps its length.
constexpr const char* WORLD_REFLECT = R"(
    if (NormalizeNormal)
    {
        WorldNrm = normalize(WorldNrm);
    }
    // reflect() expects the vector towards the surface: the view vector points away from it.
    WorldReflect = reflect(-WorldViewVector, WorldNrm);
    )";

// A camera at (0, 0, 10) and a surface point at (0, 0, 4) give (0, 0, 6); the position's w is left
// out.
constexpr const char* CALCULATE_VIEW_VECTOR = R"(
    // From the surface to the camera; not normalised.
    WorldViewVector = CameraPos - WorldPos.xyz;
    )";

// For the plane (0, 1, 0, 2), a point at y = 5 has distance 3 and gives 1.0, and a point at y = 2
// has distance 0 and gives 0.0. InvertClip flips both, so a point on the plane then gives 1.0. The
// distance is in world units only if the normal has unit length, but its sign holds for any
// length.
constexpr const char* CLIPPING_PLANE_TEST = R"(
    // The plane holds the points X with dot(X, normal) = constant.
    float fDistance = dot(WorldClipPlane.xyz, WorldPos.xyz) - WorldClipPlane.w;
    // A point on the plane counts as behind it.
    float fInFront = (fDistance > 0.0) ? 1.0 : 0.0;
    Scalar = InvertClip ? (1.0 - fInFront) : fInFront;
    )";

} // namespace

void AppendViewFragments(NiStandardFragmentDataList& fragments)
{
    // Distance 2 with density 0.5 gives 1 / e, about 0.37, for type 1; with density 1 type 2 gives
    // 1 / e^4, about 0.02. Linear fog from 10 to 50 gives (50 - 20) / 40 = 0.75 at distance 20,
    // and the clamp holds it at 1 before the start. Any type other than 0, 1 or 2 takes the linear
    // branch.
    fragments.push_back({"Vertex/Pixel",
                     "CalculateFog",
                     R"(
    This fragment computes the fog factor (1 means no fog). Fog types:
        0 - none
        1 - exponential
        2 - squared exponential
        3 - linear
    With FogRange the distance is the range from the camera, otherwise the depth.
    )",
                     {{"FogType", "int", "FogType"},
                      {"FogDensity", "float", "FogDensity", nullptr, "(1.0)"},
                      // Four components, like the input: the standard material always links it, but
                      // a program that does not still compiles.
                      {"ViewPosition", "float4", "Position", "View", "(0.0, 0.0, 0.0, 1.0)"},
                      {"FogRange", "bool", "FogRange", nullptr, "(false)"},
                      {"FogStartEnd", "float2", "FogStartEnd", nullptr, "(0.0, 1.0)"}},
                     {{"FogOut", "float", "Fog"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, CALCULATE_FOG}}});

    // NormalizeNormal is on by default because reflect() only mirrors correctly about a unit
    // normal; switch it off when the normal already has unit length.
    fragments.push_back({"Vertex/Pixel",
                     "WorldReflect",
                     R"(
    This fragment computes the reflection vector of the view vector about the normal. The view
    vector is negated because the reflection intrinsic expects the vector towards the surface.
    )",
                     {{"WorldNrm", "float3", "Normal", "World"},
                      {"WorldViewVector", "float3", "ViewVector", "World"},
                      {"NormalizeNormal", "bool", "NormalizeNormal", nullptr, "(true)"}},
                     {{"WorldReflect", "float3"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, WORLD_REFLECT}}});

    fragments.push_back({"Vertex/Pixel",
                     "CalculateViewVector",
                     R"(
    This fragment computes the camera view vector, from the surface to the camera.
    )",
                     {{"WorldPos", "float4", "Position", "World"},
                      {"CameraPos", "float3", "CameraPosition", "World", "(0.0, 0.0, 0.0)"}},
                     {{"WorldViewVector", "float3", "ViewVector", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, CALCULATE_VIEW_VECTOR}}});

    // The fragment gives out a factor and discards nothing itself; what is multiplied by it goes
    // to zero on the clipped side.
    fragments.push_back({"Vertex/Pixel",
                     "ClippingPlaneTest",
                     R"(
    This fragment tests on which side of a clipping plane the position lies: 1.0 in front of the
    plane, 0.0 on or behind it, the other way round with InvertClip. The plane is
    (normal.x, normal.y, normal.z, constant), the points X with X * normal = constant.
    )",
                     {{"WorldPos", "float4", "Position", "World"},
                      {"WorldClipPlane", "float4", "ClippingPlane", "World", "(1.0, 0.0, 0.0, 0.0)"},
                      {"InvertClip", "bool", "InvertClip", nullptr, "(false)"}},
                     {{"Scalar", "float", "Scale", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, CLIPPING_PLANE_TEST}}});
}
