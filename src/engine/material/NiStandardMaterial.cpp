// The standard material: construction, its pass (one vertex and one pixel program descriptor from
// the material descriptor), texture-coordinate outputs, the shader and its declaration. The
// descriptor of a geometry is computed in NiStandardMaterial_descriptor.cpp, the fallbacks are in
// NiStandardMaterial_fallbacks.cpp.
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <algorithm>

// Turns a material descriptor into a single rendering pass made of a vertex and a pixel program
// descriptor. GeneratePassDescriptors copies the shared fields, then decides where lighting and
// environment mapping run, switching on vertex outputs together with the pixel inputs that read
// them. AssignTexCoords then pairs each map with a vertex UV output, and CollectPassMaps reads
// that pairing back from a finished pass, relying on the same map order. The remaining methods
// create the shader, declare its vertex inputs from the same material fields and report missing
// programs.
NI_IMPLEMENT_RTTI(NiStandardMaterial, NiFragmentMaterial);

namespace {

using M = NiStandardMaterialDescriptor;
using V = NiStandardVertexProgramDescriptor;
using P = NiStandardPixelProgramDescriptor;
using BitField = NiMaterialDescriptor::BitField;

// Pairs a field of a program descriptor with the material field that feeds it. The layouts differ,
// so a value has to be moved field by field.
struct FieldCopy {
    // The target comes first; both members have the same type, so swapped entries would still
    // compile.
    BitField m_kTo;
    BitField m_kFrom;
};

// Material fields the pixel program takes unchanged.
constexpr FieldCopy kPixelCopies[] = {
    {P::APPLYMODE, M::APPLYMODE},
    {P::NORMALMAPTYPE, M::NORMALMAPTYPE},
    {P::PARALLAXMAPCOUNT, M::PARALLAXMAPCOUNT},
    {P::BASEMAPCOUNT, M::BASEMAPCOUNT},
    {P::NORMALMAPCOUNT, M::NORMALMAPCOUNT},
    {P::DARKMAPCOUNT, M::DARKMAPCOUNT},
    {P::DETAILMAPCOUNT, M::DETAILMAPCOUNT},
    {P::BUMPMAPCOUNT, M::BUMPMAPCOUNT},
    {P::GLOSSMAPCOUNT, M::GLOSSMAPCOUNT},
    {P::GLOWMAPCOUNT, M::GLOWMAPCOUNT},
    {P::CUSTOMMAP00COUNT, M::CUSTOMMAP00COUNT},
    {P::CUSTOMMAP01COUNT, M::CUSTOMMAP01COUNT},
    {P::CUSTOMMAP02COUNT, M::CUSTOMMAP02COUNT},
    {P::CUSTOMMAP03COUNT, M::CUSTOMMAP03COUNT},
    {P::CUSTOMMAP04COUNT, M::CUSTOMMAP04COUNT},
    {P::DECALMAPCOUNT, M::DECALMAPCOUNT},
    {P::PROJLIGHTMAPCOUNT, M::PROJLIGHTMAPCOUNT},
    {P::PROJLIGHTMAPTYPES, M::PROJLIGHTMAPTYPES},
    {P::PROJLIGHTMAPCLIPPED, M::PROJLIGHTMAPCLIPPED},
    {P::PROJSHADOWMAPCOUNT, M::PROJSHADOWMAPCOUNT},
    {P::PROJSHADOWMAPTYPES, M::PROJSHADOWMAPTYPES},
    {P::PROJSHADOWMAPCLIPPED, M::PROJSHADOWMAPCLIPPED},
    {P::PERVERTEXLIGHTING, M::PERVERTEXLIGHTING},
    {P::SPECULAR, M::SPECULAR},
    {P::AMBDIFFEMISSIVE, M::AMBDIFFEMISSIVE},
    {P::LIGHTINGMODE, M::LIGHTINGMODE},
    {P::ALPHATEST, M::ALPHATEST},
};

// Material fields the vertex program takes unchanged.
constexpr FieldCopy kVertexCopies[] = {
    {V::TRANSFORM, M::TRANSFORM},
    {V::NORMAL, M::NORMAL},
    {V::FOGTYPE, M::FOGTYPE},
    {V::VERTEXCOLORS, M::VERTEXCOLORS},
    {V::PROJLIGHTMAPCOUNT, M::PROJLIGHTMAPCOUNT},
    {V::PROJSHADOWMAPCOUNT, M::PROJSHADOWMAPCOUNT},
    {V::AMBDIFFEMISSIVE, M::AMBDIFFEMISSIVE},
    {V::LIGHTINGMODE, M::LIGHTINGMODE},
    {V::APPLYMODE, M::APPLYMODE},
};

// Works on the base descriptor type, so one loop serves both program kinds; the table passed in
// must belong to the target's kind.
void CopyFields(NiMaterialDescriptor& to, const NiMaterialDescriptor& from, const FieldCopy* copies, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        to.SetField(copies[i].m_kTo, from.GetField(copies[i].m_kFrom));
    }
}

// The one-bit presence fields of the pixel descriptor, by map kind up to the decals.
constexpr BitField kPixelMapCounts[] = {
    P::PARALLAXMAPCOUNT, P::BASEMAPCOUNT,     P::NORMALMAPCOUNT,   P::DARKMAPCOUNT,     P::DETAILMAPCOUNT,
    P::BUMPMAPCOUNT,     P::GLOSSMAPCOUNT,    P::GLOWMAPCOUNT,     P::CUSTOMMAP00COUNT, P::CUSTOMMAP01COUNT,
    P::CUSTOMMAP02COUNT, P::CUSTOMMAP03COUNT, P::CUSTOMMAP04COUNT,
};
// CollectPassMaps uses the map kind as index into this table, so there must be one entry for each
// kind below MAP_DECAL0. The check covers the number of entries, not their order.
static_assert(std::size(kPixelMapCounts) == NiStandardMaterial::MAP_DECAL0);

// Decals take the kinds from MAP_DECAL0 up to MAX_MAPS - 1.
constexpr uint32_t MAX_DECALS = NiStandardMaterial::MAX_MAPS - NiStandardMaterial::MAP_DECAL0;

} // namespace

// Sets the descriptor name that GeneratePassDescriptors later compares with. The body registers no
// fallbacks; InstallStandardFallbacks is a separate step.
NiStandardMaterial::NiStandardMaterial(NiFragmentLibrary* library, bool createProgramCaches)
    : NiFragmentMaterial(library, NiSharedString("NiStandardMaterial"), VERTEX_PROGRAM_VERSION,
                         GEOMETRY_PROGRAM_VERSION, PIXEL_PROGRAM_VERSION, createProgramCaches),
      m_kDescriptorName("NiStandardMaterialDescriptor")
{
}

NiStandardMaterial::~NiStandardMaterial() = default;

// Adds the fallback functions in a fixed order, with the combined forms after the single ones they
// are named for.
void NiStandardMaterial::InstallStandardFallbacks()
{
    AddFallbackFunction(&FallbackSplitPixelLights);
    AddFallbackFunction(&FallbackNoShadows);
    AddFallbackFunction(&FallbackNoShadowsSplitPixelLights);
    AddFallbackFunction(&FallbackSplitVertexLights);
    AddFallbackFunction(&FallbackSplitMaps);
    AddFallbackFunction(&FallbackNoShadowsSplitMaps);
    AddFallbackFunction(&FallbackNoParallax);
    AddFallbackFunction(&FallbackNoParallaxSplitPixelLights);
    AddFallbackFunction(&FallbackNoShadowsNoParallaxSplitPixelLights);
}

// There is no geometry stage: null is the normal result here, which is why GetFailureFlags does
// not look at the geometry program.
NiGPUProgramPtr NiStandardMaterial::GetGeometryProgram(const NiMaterialDescriptor&, NiGPUProgramCache::UniformList&)
{
    return nullptr;
}

// --- the pass ---------------------------------------------------------------------------------

uint32_t NiStandardMaterial::GeneratePassDescriptors(const NiMaterialDescriptor& descriptor, PassRecord* passes,
                                                     uint32_t maxPasses, uint32_t& passCount)
{
    // Cleared first, so a caller sees no passes when the method returns early.
    passCount = 0;
    // The fields below are read by the standard material's layout, so a descriptor of another kind
    // must be turned away before any read. Having no room for a pass gives the same failure code.
    if (descriptor.GetIdentifier() != m_kDescriptorName || maxPasses == 0) {
        return FAIL_DESCRIPTOR_KIND;
    }
    const NiMaterialDescriptor& m = descriptor;
    V vertex;
    P pixel;
    CopyFields(pixel, m, kPixelCopies, std::size(kPixelCopies));
    // The pixel program only needs to know whether there is fog: fog type 3 becomes 1 here, while
    // the vertex program receives the type itself.
    pixel.SetField(P::FOGENABLED, m.GetField(M::FOGTYPE) != 0);
    CopyFields(vertex, m, kVertexCopies, std::size(kVertexCopies));

    const NiShadowManager* shadows = NiShadowManager::GetShadowManager();
    if (shadows && shadows->GetActive()) {
        pixel.SetField(P::SHADOWMAPFORLIGHT, m.GetField(M::SHADOWMAPFORLIGHT));
        // The manager translates the material's technique value into an id, and the pixel
        // descriptor stores that id.
        pixel.SetField(P::SHADOWTECHNIQUE, shadows->GetTechniqueId(m.GetField(M::SHADOWTECHNIQUE)));
    }

    // Lighting: none with "replace", in the vertex program or in the pixel program.
    const uint32_t point = m.GetField(M::POINTLIGHTCOUNT);
    const uint32_t spot = m.GetField(M::SPOTLIGHTCOUNT);
    const uint32_t directional = m.GetField(M::DIRLIGHTCOUNT);
    // An apply mode of 0 is "replace": the light counts go to neither program, even if the
    // material has lights.
    if (!m.GetField(M::APPLYMODE)) {
        vertex.SetField(V::VERTEXLIGHTSONLY, 1);
    } else if (m.GetField(M::PERVERTEXLIGHTING)) {
        // The light counts go to the vertex program alone, so no light is added a second time per
        // pixel.
        vertex.SetField(V::POINTLIGHTCOUNT, point);
        vertex.SetField(V::SPOTLIGHTCOUNT, spot);
        vertex.SetField(V::DIRLIGHTCOUNT, directional);
        vertex.SetField(V::SPECULAR, m.GetField(M::SPECULAR));
        vertex.SetField(V::VERTEXLIGHTSONLY, 1);
    } else {
        pixel.SetField(P::POINTLIGHTCOUNT, point);
        pixel.SetField(P::SPOTLIGHTCOUNT, spot);
        pixel.SetField(P::DIRLIGHTCOUNT, directional);
        pixel.SetField(P::SHADOWMAPFORLIGHT, m.GetField(M::SHADOWMAPFORLIGHT));
        pixel.SetField(P::APPLYAMBIENT, 1);
        pixel.SetField(P::APPLYEMISSIVE, 1);
        if (m.GetField(M::SPECULAR)) {
            // Specular light needs the view vector. The vertex output and the pixel input are set
            // as a pair; one without the other would leave the programs' interfaces different.
            vertex.SetField(V::OUTPUTWORLDVIEW, 1);
            pixel.SetField(P::WORLDVIEW, 1);
        }
        // World position and normal are only passed on when a light uses them; with all three
        // counts at 0 this branch requests neither.
        if (point + spot + directional > 0) {
            vertex.SetField(V::OUTPUTWORLDPOS, 1);
            vertex.SetField(V::OUTPUTWORLDNBT, 1);
            pixel.SetField(P::WORLDPOSITION, 1);
            pixel.SetField(P::WORLDNORMAL, 1);
        }
        // VERTEXLIGHTSONLY stays clear even without lights: the pixel program computes the material
        // colours itself and reads no DiffuseAccum, so a vertex program writing one would move
        // every later TEXCOORD output (the UV sets) off the slots the pixel program reads, and
        // would not pass the vertex colours that the pixel program reads.
    }

    // Environment map; with a normal map it is looked up per pixel.
    const uint32_t environment = m.GetField(M::ENVMAPTYPE);
    pixel.SetField(P::ENVMAPTYPE, environment);
    // With a normal map the normal varies per pixel, so the vertex program's ENVMAPTYPE is left
    // unset and the tangent frame is passed on instead.
    if (m.GetField(M::NORMALMAPCOUNT)) {
        vertex.SetField(V::OUTPUTWORLDNBT, 1);
        pixel.SetField(P::WORLDNBT, 1);
        // These two lookups depend on the viewing direction as well as the normal, so they also
        // need the view vector. It may already be on for specular light; setting it again changes
        // nothing.
        if (environment == M::ENVMAP_SPHERE || environment == M::ENVMAP_SPECULAR_CUBE) {
            vertex.SetField(V::OUTPUTWORLDVIEW, 1);
            pixel.SetField(P::WORLDVIEW, 1);
        }
    } else {
        vertex.SetField(V::ENVMAPTYPE, environment);
    }
    if (m.GetField(M::PARALLAXMAPCOUNT)) {
        // Parallax shifts coordinates along the tangent-space view direction. On the pixel side
        // the copied PARALLAXMAPCOUNT already tells of the map, so only the world frame is set
        // there.
        vertex.SetField(V::OUTPUTTANGENTVIEW, 1);
        vertex.SetField(V::OUTPUTWORLDNBT, 1);
        pixel.SetField(P::WORLDNBT, 1);
    }
    // Clipping projected maps compares the world position with a plane, so the position is needed
    // even when no light asked for it.
    if (m.GetField(M::PROJLIGHTMAPCLIPPED) || m.GetField(M::PROJSHADOWMAPCLIPPED)) {
        vertex.SetField(V::OUTPUTWORLDPOS, 1);
        pixel.SetField(P::WORLDPOSITION, 1);
    }

    // Texture coordinates of the present maps, from the material's slots.
    NiStandardMaterialDescriptor material;
    // The texture slots are read through methods of the typed descriptor, hence the copy from the
    // base type.
    material.CopyFrom(m);
    // The limit keeps the loop inside the fixed-size maps array.
    const uint32_t mapCount = std::min(material.GetTextureCount(), M::TEXTURE_SLOT_COUNT);
    MapUV maps[M::TEXTURE_SLOT_COUNT];
    for (uint32_t i = 0; i < mapCount; ++i) {
        material.GetTextureUsage(i, maps[i].m_uiSet, maps[i].m_bTransformed);
    }
    // Must come before the descriptors are copied into the pass, since it still writes to both.
    AssignTexCoords(maps, mapCount, vertex, pixel);

    PassRecord& pass = passes[0];
    pass.m_kVertexDesc.CopyFrom(vertex);
    // An empty descriptor, in line with GetGeometryProgram returning null.
    pass.m_kGeometryDesc = NiMaterialDescriptor();
    pass.m_kPixelDesc.CopyFrom(pixel);
    pass.m_kObjectOffsets.clear();
    pass.m_bConfigurationFlag = true;
    pass.m_bFirstPassOfGroup = true;
    // The count is set only once the record is filled; a return value of 0 means no failure flag.
    passCount = 1;
    return 0;
}

// Maps that use the same untransformed UV set share one output, and each transformed map gets its
// own after those. Take four maps: set 1, set 1, set 0 transformed, set 0. Sets 0 and 1 pass
// through as outputs 0 and 1, the transformed map gets output 2, and the maps read outputs 1, 1, 2
// and 0, three outputs in all.
void NiStandardMaterial::AssignTexCoords(const MapUV* maps, uint32_t mapCount, V& vertex, P& pixel)
{
    mapCount = std::min(mapCount, P::MAP_COUNT);
    // Every output and map entry is reset first, so unused ones hold fixed values and do not make
    // otherwise equal descriptors differ.
    for (uint32_t i = 0; i < V::UV_OUTPUT_COUNT; ++i) {
        vertex.SetOutputUV(i, 0, false);
    }
    for (uint32_t i = 0; i < P::MAP_COUNT; ++i) {
        pixel.SetMapTexCoordSet(i, 0);
    }

    // Untransformed sets pass through, numbered in ascending set order.
    constexpr uint32_t SET_COUNT = 8;
    bool passedThrough[SET_COUNT] = {};
    for (uint32_t i = 0; i < mapCount; ++i) {
        if (!maps[i].m_bTransformed) {
            // The remainder keeps the index within the eight flags; the second loop must reduce
            // the set in the same way to find its output.
            passedThrough[maps[i].m_uiSet % SET_COUNT] = true;
        }
    }
    uint32_t passThroughOutput[SET_COUNT] = {};
    uint32_t nextOutput = 0;
    // Numbers are given out by set, not by map, so the order in which maps use the sets does not
    // change the numbering.
    for (uint32_t set = 0; set < SET_COUNT; ++set) {
        if (passedThrough[set]) {
            passThroughOutput[set] = nextOutput++;
        }
    }

    uint32_t outputCount = 0;
    for (uint32_t i = 0; i < mapCount; ++i) {
        const uint32_t set = maps[i].m_uiSet % SET_COUNT;
        // A transformed map cannot share an output even with another map on the same set, because
        // its coordinates are changed by its own transform.
        const uint32_t output = maps[i].m_bTransformed ? nextOutput++ : passThroughOutput[set];
        pixel.SetMapTexCoordSet(i, output);
        vertex.SetOutputUV(output, set, maps[i].m_bTransformed);
        // Maps do not arrive in output order, so the highest output seen decides the count.
        // Without maps it stays 0.
        outputCount = std::max(outputCount, output + 1);
    }
    vertex.SetField(V::OUTPUTUVCOUNT, outputCount);
}

// Rebuilds the list of maps from a pass: the presence fields give the kinds, and the position in
// the list finds the UV output. This works only while maps are visited in the order of the
// material's texture slots. The caller's array must have room for MAX_MAPS entries, the most that
// the plain kinds and the limited decals can give.
uint32_t NiStandardMaterial::CollectPassMaps(const PassRecord& pass, MapUV* maps)
{
    P pixel;
    pixel.CopyFrom(pass.m_kPixelDesc);
    V vertex;
    vertex.CopyFrom(pass.m_kVertexDesc);

    uint32_t count = 0;
    auto add = [&](uint32_t kind) {
        MapUV& map = maps[count];
        map.m_uiKind = kind;
        map.m_uiSet = 0;
        map.m_bTransformed = false;
        // The running count is both the place in the result and the map's entry in the pixel
        // descriptor, so it may only advance after this lookup.
        const int32_t output = pixel.GetMapTexCoordSet(count);  // -1 past the twelve entries
        // A map without an entry keeps set 0, untransformed, as filled in above.
        if (output >= 0) {
            vertex.GetOutputUV(static_cast<uint32_t>(output), map.m_uiSet, map.m_bTransformed);
        }
        ++count;
    };
    for (uint32_t kind = 0; kind < MAP_DECAL0; ++kind) {
        if (pixel.GetField(kPixelMapCounts[kind])) {
            add(kind);
        }
    }
    // Keeps decal kinds below MAX_MAPS and the result within the caller's array.
    const uint32_t decals = std::min(pixel.GetField(P::DECALMAPCOUNT), MAX_DECALS);
    for (uint32_t decal = 0; decal < decals; ++decal) {
        add(MAP_DECAL0 + decal);
    }
    return count;
}

// Both flags can be set at once, and 0 means that both required programs exist.
uint32_t NiStandardMaterial::GetFailureFlags(NiGPUProgram* vertexProgram, NiGPUProgram*, NiGPUProgram* pixelProgram)
{
    uint32_t flags = 0;
    if (!vertexProgram) {
        flags |= FAIL_VERTEX_PROGRAM;
    }
    if (!pixelProgram) {
        flags |= FAIL_PIXEL_PROGRAM;
    }
    return flags;
}

// --- the shader -------------------------------------------------------------------------------

NiShaderPtr NiStandardMaterial::CreateShader(const NiMaterialDescriptor& descriptor)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    // Without a current renderer there is nothing to create the shader, so callers must be ready
    // for null.
    if (!renderer) {
        return nullptr;
    }
    // The shader keeps a copy.
    NiFragmentShaderInstanceDescriptor instance(descriptor);
    return renderer->CreateFragmentShader(&instance);
}

bool NiStandardMaterial::SetupShaderDeclaration(NiShader* shader, const NiMaterialDescriptor& descriptor,
                                                const PassRecord*, uint32_t)
{
    using Decl = NiShaderDeclaration;
    // The definitions below add up to 15 with eight UV sets: position, two for blending, normal,
    // colour, eight coordinates, binormal and tangent. A null shader takes the same failure path
    // as a failed creation.
    NiShaderDeclaration* declaration = shader ? shader->CreateDeclaration(15, 1) : nullptr;
    if (!declaration) {
        return false;
    }
    uint32_t entry = 0;
    // Entries are numbered as they are defined, so skipping an optional one leaves no gap.
    auto define = [&](int32_t parameter, uint32_t type) { declaration->DefineEntry(entry++, parameter, type, 0); };

    define(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3);
    const uint32_t transform = descriptor.GetField(M::TRANSFORM);
    // Transform 1 takes blend weights and indices from the vertex; transform 2 takes the weights
    // alone.
    if (transform == 1 || transform == 2) {
        define(Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT4);
        if (transform == 1) {
            define(Decl::SHADERPARAM_BLENDINDICES, Decl::SPTYPE_UBYTE4);
        }
    }
    const uint32_t normal = descriptor.GetField(M::NORMAL);
    // Any nonzero value brings a normal; the value 2 also brings the binormal and tangent, defined
    // after the UV sets.
    if (normal != 0) {
        define(Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3);
    }
    if (descriptor.GetField(M::VERTEXCOLORS)) {
        define(Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR);
    }
    const uint32_t sets = descriptor.GetField(M::INPUTUVCOUNT);
    for (uint32_t set = 0; set < sets; ++set) {
        // Relies on the TEXCOORD parameters having consecutive values: set 2 becomes
        // SHADERPARAM_TEXCOORD0 + 2.
        define(Decl::SHADERPARAM_TEXCOORD0 + static_cast<int32_t>(set), Decl::SPTYPE_FLOAT2);
    }
    if (normal == 2) {
        define(Decl::SHADERPARAM_BINORMAL, Decl::SPTYPE_FLOAT3);
        define(Decl::SHADERPARAM_TANGENT, Decl::SPTYPE_FLOAT3);
    }
    return true;
}

NiMaterialResource* NiStandardMaterial::AddPredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId,
                                                             uint32_t matrixRows, uint32_t count, uint32_t index)
{
    // Only the last argument is decided here; the rest is passed through unchanged.
    return CreatePredefinedUniform(uniforms, mappingId, matrixRows, count, index, true);
}

// The inputs come from the geometry alone, and the caller provides the entries array to be filled.
// The result is true in every case, so it says nothing about what was found.
bool NiStandardMaterial::ListVertexInputs(NiGeometry* geometry, uint32_t, NiVertexInputEntry* entries)
{
    NiShaderDeclaration::GetGeometryInputs(entries, geometry);
    return true;
}
