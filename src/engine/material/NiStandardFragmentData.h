#pragma once
// What the standard fragment library is built from: each fragment written down as plain data (its
// type, name, description, resources and code blocks), grouped by purpose in the files
// NiStandardFragmentLibrary_<group>.cpp. CreateStandardFragmentLibrary turns the descriptions into
// fragment nodes in the library's fixed order. Internal to the material library.
//
// Texts follow one layout: descriptions and code bodies start with a line break, indent their lines
// by four spaces and end with a line break and four spaces. A code body is the inside of an HLSL
// function whose parameters are the fragment's inputs followed by its outputs (written "out"), so it
// uses exactly the resource variables.

#include <cstdint>
#include <string>
#include <vector>

// One resource row. Null texts are empty fields (the null handle).
struct NiStandardResourceData {
    const char* variable;
    const char* type;
    const char* semantic = nullptr;
    const char* label = nullptr;
    const char* defaultValue = nullptr;
    int32_t count = 1;
};

struct NiStandardCodeBlockData {
    const char* platforms;
    const char* targets;
    std::string text;
};

struct NiStandardFragmentData {
    const char* type;  // "Vertex", "Pixel", "Vertex/Pixel" or "Pixel/Vertex"
    std::string name;
    std::string description;
    std::vector<NiStandardResourceData> inputs;
    std::vector<NiStandardResourceData> outputs;
    std::vector<NiStandardCodeBlockData> blocks;  // every block's language is "hlsl/Cg"
};

using NiStandardFragmentDataList = std::vector<NiStandardFragmentData>;

// The platform and target lists most fragments share.
constexpr const char* STANDARD_FRAGMENT_LANGUAGE = "hlsl/Cg";
constexpr const char* STANDARD_FRAGMENT_PLATFORMS = "D3D10/DX9/Xenon/PS3";
constexpr const char* STANDARD_VERTEX_PIXEL_TARGETS = "vs_1_1/ps_2_0/vs_4_0/ps_4_0";
constexpr const char* STANDARD_PIXEL_TARGETS = "ps_2_0/ps_4_0";

// The groups; each appends its fragments (in library order within the group).
void AppendGeometryFragments(NiStandardFragmentDataList& fragments);    // transforms, skinning, projection
void AppendTextureFragments(NiStandardFragmentDataList& fragments);     // normal/parallax/bump maps, UVs, sampling
void AppendViewFragments(NiStandardFragmentDataList& fragments);        // fog factor, view and reflection vectors, clipping
void AppendLightingFragments(NiStandardFragmentDataList& fragments);    // lights, shading, fog, alpha test, colours
void AppendArithmeticFragments(NiStandardFragmentDataList& fragments);  // arithmetic and width conversions
void AppendShadowFragments(NiStandardFragmentDataList& fragments);      // shadow-map factors
