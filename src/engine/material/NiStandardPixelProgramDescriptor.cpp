/*
 * Describes a pixel program as small integer fields packed into a material key, and answers
 * questions about the textures and coordinates that the program uses. One ordered table names the
 * fields and drives the text dump, while the accessors read and write the same key bits directly.
 * Each map index has its own 4-bit entry holding a texture coordinate set. The texture map count,
 * summed from the per-kind counts, decides how many of those entries matter when the number of
 * coordinate inputs is worked out.
 */
#include "engine/material/NiStandardPixelProgramDescriptor.h"

#include "engine/main/object/NiTextString.h"

#include <algorithm>
#include <iterator>

namespace {

using Descriptor = NiStandardPixelProgramDescriptor;

constexpr uint32_t FIRST_MAP_KEY_BIT = 44;
// Four bits per map hold a set number from 0 to 15.
constexpr uint32_t SET_BITS = 4;

// Map k's set lies at key bits 44 + 4k: maps 0-4 in word 1 from bit 12, maps 5-11 in word 2 from bit 0.
constexpr Descriptor::BitField MapSet(uint32_t map)
{
    return Descriptor::FieldAt(FIRST_MAP_KEY_BIT + SET_BITS * map, SET_BITS);
}

// The dump, in key order.
constexpr NiMaterialDescriptor::NamedField kFields[] = {
    {"APPLYMODE", Descriptor::APPLYMODE},
    {"WORLDPOSITION", Descriptor::WORLDPOSITION},
    {"WORLDNORMAL", Descriptor::WORLDNORMAL},
    {"WORLDNBT", Descriptor::WORLDNBT},
    {"WORLDVIEW", Descriptor::WORLDVIEW},
    {"NORMALMAPTYPE", Descriptor::NORMALMAPTYPE},
    {"PARALLAXMAPCOUNT", Descriptor::PARALLAXMAPCOUNT},
    {"BASEMAPCOUNT", Descriptor::BASEMAPCOUNT},
    {"NORMALMAPCOUNT", Descriptor::NORMALMAPCOUNT},
    {"DARKMAPCOUNT", Descriptor::DARKMAPCOUNT},
    {"DETAILMAPCOUNT", Descriptor::DETAILMAPCOUNT},
    {"BUMPMAPCOUNT", Descriptor::BUMPMAPCOUNT},
    {"GLOSSMAPCOUNT", Descriptor::GLOSSMAPCOUNT},
    {"GLOWMAPCOUNT", Descriptor::GLOWMAPCOUNT},
    {"CUSTOMMAP00COUNT", Descriptor::CUSTOMMAP00COUNT},
    {"CUSTOMMAP01COUNT", Descriptor::CUSTOMMAP01COUNT},
    {"CUSTOMMAP02COUNT", Descriptor::CUSTOMMAP02COUNT},
    {"CUSTOMMAP03COUNT", Descriptor::CUSTOMMAP03COUNT},
    {"CUSTOMMAP04COUNT", Descriptor::CUSTOMMAP04COUNT},
    {"DECALMAPCOUNT", Descriptor::DECALMAPCOUNT},
    {"FOGENABLED", Descriptor::FOGENABLED},
    {"ENVMAPTYPE", Descriptor::ENVMAPTYPE},
    {"PROJLIGHTMAPCOUNT", Descriptor::PROJLIGHTMAPCOUNT},
    {"PROJLIGHTMAPTYPES", Descriptor::PROJLIGHTMAPTYPES},
    {"PROJLIGHTMAPCLIPPED", Descriptor::PROJLIGHTMAPCLIPPED},
    {"PROJSHADOWMAPCOUNT", Descriptor::PROJSHADOWMAPCOUNT},
    {"PROJSHADOWMAPTYPES", Descriptor::PROJSHADOWMAPTYPES},
    {"PROJSHADOWMAPCLIPPED", Descriptor::PROJSHADOWMAPCLIPPED},
    {"PERVERTEXLIGHTING", Descriptor::PERVERTEXLIGHTING},
    {"UVSETFORMAP00", MapSet(0)},
    {"UVSETFORMAP01", MapSet(1)},
    {"UVSETFORMAP02", MapSet(2)},
    {"UVSETFORMAP03", MapSet(3)},
    {"UVSETFORMAP04", MapSet(4)},
    {"UVSETFORMAP05", MapSet(5)},
    {"UVSETFORMAP06", MapSet(6)},
    {"UVSETFORMAP07", MapSet(7)},
    {"UVSETFORMAP08", MapSet(8)},
    {"UVSETFORMAP09", MapSet(9)},
    {"UVSETFORMAP10", MapSet(10)},
    {"UVSETFORMAP11", MapSet(11)},
    {"POINTLIGHTCOUNT", Descriptor::POINTLIGHTCOUNT},
    {"SPOTLIGHTCOUNT", Descriptor::SPOTLIGHTCOUNT},
    {"DIRLIGHTCOUNT", Descriptor::DIRLIGHTCOUNT},
    {"SHADOWMAPFORLIGHT", Descriptor::SHADOWMAPFORLIGHT},
    {"SPECULAR", Descriptor::SPECULAR},
    {"AMBDIFFEMISSIVE", Descriptor::AMBDIFFEMISSIVE},
    {"LIGHTINGMODE", Descriptor::LIGHTINGMODE},
    {"APPLYAMBIENT", Descriptor::APPLYAMBIENT},
    {"BASEMAPALPHAONLY", Descriptor::BASEMAPALPHAONLY},
    {"APPLYEMISSIVE", Descriptor::APPLYEMISSIVE},
    {"SHADOWTECHNIQUE", Descriptor::SHADOWTECHNIQUE},
    {"ALPHATEST", Descriptor::ALPHATEST},
};
// Adding or removing a table row must be matched here, or the build stops.
static_assert(std::size(kFields) == 53);
static_assert(Descriptor::InKeyOrder(kFields, std::size(kFields)), "fields overlap or are out of order");

} // namespace

NiStandardPixelProgramDescriptor::NiStandardPixelProgramDescriptor()
    : NiMaterialDescriptor(NiSharedString("NiStandardPixelProgramDescriptor"))
{
}

// The table supplies both the names and the order of the output, so a field missing from it would
// not appear in the dump.
void NiStandardPixelProgramDescriptor::ToString(NiTextString& out) const
{
    DumpFields(out, kFields, std::size(kFields));
}

int32_t NiStandardPixelProgramDescriptor::GetMapTexCoordSet(uint32_t map) const
{
    // An index outside the range gives -1, which stays distinct from the valid set 0 and lets
    // callers take a maximum without a separate range check.
    return map < MAP_COUNT ? static_cast<int32_t>(GetField(MapSet(map))) : -1;
}

void NiStandardPixelProgramDescriptor::SetMapTexCoordSet(uint32_t map, uint32_t set)
{
    // An index outside the range leaves the key untouched; without this test, the computed
    // position would run past the last map's entry.
    if (map < MAP_COUNT) {
        SetField(MapSet(map), set);
    }
}

uint32_t NiStandardPixelProgramDescriptor::GetTextureMapCount() const
{
    // Environment, projected light and projected shadow maps have their own key fields and are not
    // part of this sum.
    return SumFields({DECALMAPCOUNT, PARALLAXMAPCOUNT, BASEMAPCOUNT, NORMALMAPCOUNT, DARKMAPCOUNT, DETAILMAPCOUNT,
                      BUMPMAPCOUNT, GLOSSMAPCOUNT, GLOWMAPCOUNT, CUSTOMMAP00COUNT, CUSTOMMAP01COUNT, CUSTOMMAP02COUNT,
                      CUSTOMMAP03COUNT, CUSTOMMAP04COUNT});
}

uint32_t NiStandardPixelProgramDescriptor::GetTexCoordInputCount() const
{
    // Only entries below this count are read, so set numbers stored for higher maps do not affect
    // the result.
    const uint32_t maps = GetTextureMapCount();
    int32_t largest = -1;
    for (uint32_t map = 0; map < maps; ++map) {
        largest = std::max(largest, GetMapTexCoordSet(map));
    }
    // Sets are numbered from 0, so the count is the highest one plus one, gaps included: two maps
    // using sets 0 and 2 give 3. With no maps, largest stays -1 and the result is 0.
    return static_cast<uint32_t>(largest + 1);
}
