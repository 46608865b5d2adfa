/*
 * Turns the packed key of a vertex program into text, and packs and unpacks its texture-coordinate
 * outputs. Three helpers compute where an output's bits lie. The field table uses the two narrow
 * ones, so the dump shows set and flag apart, while the setter and getter work on the whole
 * four-bit group. The bit access and the formatting are left to the base class.
 */
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include "engine/main/object/NiTextString.h"

#include <iterator>

namespace {

using Descriptor = NiStandardVertexProgramDescriptor;

constexpr uint32_t FIRST_OUTPUT_KEY_BIT = 28;
constexpr uint32_t OUTPUT_BITS = 4;

// The whole group of one output. Output 1 starts at 28 + 4 * 1 = key bit 32, which is word 1 bit
// 0; output 11 starts at key bit 72, word 2 bit 8, and ends just below POINTLIGHTCOUNT. As 28 is a
// multiple of four, no group straddles two words.
constexpr Descriptor::BitField Output(uint32_t output)
{
    return Descriptor::FieldAt(FIRST_OUTPUT_KEY_BIT + OUTPUT_BITS * output, OUTPUT_BITS);
}
constexpr Descriptor::BitField OutputSet(uint32_t output)
{
    return Descriptor::FieldAt(FIRST_OUTPUT_KEY_BIT + OUTPUT_BITS * output, 3);
}
// The flag sits above the three set bits: for output 0 at 28 + 3 = key bit 31, the top bit of word
// 0.
constexpr Descriptor::BitField OutputTransformed(uint32_t output)
{
    return Descriptor::FieldAt(FIRST_OUTPUT_KEY_BIT + OUTPUT_BITS * output + 3, 1);
}

// The dump, in key order.
constexpr NiMaterialDescriptor::NamedField kFields[] = {
    {"TRANSFORM", Descriptor::TRANSFORM},
    {"OUTPUTWORLDPOS", Descriptor::OUTPUTWORLDPOS},
    {"OUTPUTWORLDNBT", Descriptor::OUTPUTWORLDNBT},
    {"OUTPUTWORLDVIEW", Descriptor::OUTPUTWORLDVIEW},
    {"OUTPUTTANGENTVIEW", Descriptor::OUTPUTTANGENTVIEW},
    {"NORMAL", Descriptor::NORMAL},
    {"SPECULAR", Descriptor::SPECULAR},
    {"FOGTYPE", Descriptor::FOGTYPE},
    {"ENVMAPTYPE", Descriptor::ENVMAPTYPE},
    {"PROJLIGHTMAPCOUNT", Descriptor::PROJLIGHTMAPCOUNT},
    {"PROJLIGHTMAPTYPES", Descriptor::PROJLIGHTMAPTYPES},
    {"PROJSHADOWMAPCOUNT", Descriptor::PROJSHADOWMAPCOUNT},
    {"PROJSHADOWMAPTYPES", Descriptor::PROJSHADOWMAPTYPES},
    {"OUTPUTUVCOUNT", Descriptor::OUTPUTUVCOUNT},
    {"UVSET00", OutputSet(0)},
    {"UVSET00TEXOUTPUT", OutputTransformed(0)},
    {"UVSET01", OutputSet(1)},
    {"UVSET01TEXOUTPUT", OutputTransformed(1)},
    {"UVSET02", OutputSet(2)},
    {"UVSET02TEXOUTPUT", OutputTransformed(2)},
    {"UVSET03", OutputSet(3)},
    {"UVSET03TEXOUTPUT", OutputTransformed(3)},
    {"UVSET04", OutputSet(4)},
    {"UVSET04TEXOUTPUT", OutputTransformed(4)},
    {"UVSET05", OutputSet(5)},
    {"UVSET05TEXOUTPUT", OutputTransformed(5)},
    {"UVSET06", OutputSet(6)},
    {"UVSET06TEXOUTPUT", OutputTransformed(6)},
    {"UVSET07", OutputSet(7)},
    {"UVSET07TEXOUTPUT", OutputTransformed(7)},
    {"UVSET08", OutputSet(8)},
    {"UVSET08TEXOUTPUT", OutputTransformed(8)},
    {"UVSET09", OutputSet(9)},
    {"UVSET09TEXOUTPUT", OutputTransformed(9)},
    {"UVSET10", OutputSet(10)},
    {"UVSET10TEXOUTPUT", OutputTransformed(10)},
    {"UVSET11", OutputSet(11)},
    {"UVSET11TEXOUTPUT", OutputTransformed(11)},
    {"POINTLIGHTCOUNT", Descriptor::POINTLIGHTCOUNT},
    {"SPOTLIGHTCOUNT", Descriptor::SPOTLIGHTCOUNT},
    {"DIRLIGHTCOUNT", Descriptor::DIRLIGHTCOUNT},
    {"VERTEXCOLORS", Descriptor::VERTEXCOLORS},
    {"VERTEXLIGHTSONLY", Descriptor::VERTEXLIGHTSONLY},
    {"AMBDIFFEMISSIVE", Descriptor::AMBDIFFEMISSIVE},
    {"LIGHTINGMODE", Descriptor::LIGHTINGMODE},
    {"APPLYMODE", Descriptor::APPLYMODE},
};
// 14 fields before the texture-coordinate groups, 12 * 2 in them and 8 after. A new field needs a
// row above and a new total here.
static_assert(std::size(kFields) == 46);
static_assert(Descriptor::InKeyOrder(kFields, std::size(kFields)), "fields overlap or are out of order");

} // namespace

NiStandardVertexProgramDescriptor::NiStandardVertexProgramDescriptor()
    : NiMaterialDescriptor(NiSharedString("NiStandardVertexProgramDescriptor"))
{
}

void NiStandardVertexProgramDescriptor::ToString(NiTextString& out) const
{
    DumpFields(out, kFields, std::size(kFields));
}

// SetOutputUV(2, 5, true) fills the group at key bit 36, so the dump shows UVSET02 = 5 and
// UVSET02TEXOUTPUT = 1. OUTPUTUVCOUNT is not touched; the caller sets it separately.
void NiStandardVertexProgramDescriptor::SetOutputUV(uint32_t output, uint32_t set, bool transformed)
{
    if (output < UV_OUTPUT_COUNT) {
        SetTexCoordSlot(Output(output), set, transformed);
    }
}

// Callers that may pass an index out of range must initialise both results first.
void NiStandardVertexProgramDescriptor::GetOutputUV(uint32_t output, uint32_t& set, bool& transformed) const
{
    if (output < UV_OUTPUT_COUNT) {
        GetTexCoordSlot(Output(output), set, transformed);
    }
}
