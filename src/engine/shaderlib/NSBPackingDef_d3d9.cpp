// NSBPackingDef on Direct3D 9: the packing entries as a vertex declaration.
//
// Entries are numbered per stream in list order (streams 0, 1, 0 give entries 0, 0, 1), and the
// declaration has streams up to the highest one used, so that sparse stream numbers keep their
// entries. A data type Direct3D 9 has no declaration type for fails the conversion.
#include "engine/shaderlib/NSBPackingDef.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A separate sentinel is needed because 0 is a real declaration type, that of Float1.
constexpr uint32_t kNoType = 0xFFFFFFFF;

// By data type: the Direct3D 9 declaration type (kNoType where there is none), and the name.
struct TypeInfo {
    uint32_t declarationType;
    const char* name;
};
// The position is the packing data type and the number is the D3DDECLTYPE value, so rows can't be
// reordered. The two drift apart after the first gap: type 7 (Short2) gives 6, and type 20
// (NormUByte4) gives 8.
constexpr TypeInfo kTypes[] = {
    {0, "Float1"},         {1, "Float2"},        {2, "Float3"},       {3, "Float4"},
    {4, "UByteColor"},     {5, "UByte4"},        {kNoType, "Short1"}, {6, "Short2"},
    {kNoType, "Short3"},   {7, "Short4"},        {kNoType, "NormShort1"}, {9, "NormShort2"},
    {kNoType, "NormShort3"}, {10, "NormShort4"}, {kNoType, "NormPacked3"}, {kNoType, "PByte1"},
    {kNoType, "PByte2"},   {kNoType, "PByte3"},  {kNoType, "PByte4"}, {kNoType, "Float2H"},
    {8, "NormUByte4"},     {11, "NormUShort2"},  {12, "NormUShort4"}, {13, "UDec3"},
    {14, "NormDec3"},      {15, "Float16_2"},    {16, "Float16_4"},
};
static_assert(std::size(kTypes) == 27);

} // namespace

// Leaves declarationType untouched when it returns false. The range test comes first, since the
// type indexes the table directly.
bool NSBPackingDef::ToD3D9DataType(uint32_t type, uint32_t& declarationType)
{
    if (type >= std::size(kTypes) || kTypes[type].declarationType == kNoType) {
        return false;
    }
    declarationType = kTypes[type].declarationType;
    return true;
}

// First of two walks over the entries: it finds the size of the declaration and refuses
// unsupported types before anything is created. On failure entriesPerStream is not set, and
// streamCount covers just the entries seen so far.
bool NSBPackingDef::MeasureDeclaration(uint32_t& entriesPerStream, uint32_t& streamCount)
{
    std::array<uint32_t, MAX_STREAMS> perStream{};
    streamCount = 0;
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        // Skipped before the type is checked, so an entry on an out-of-range stream can't fail the
        // conversion. DefineEntries must skip the same entries, or its numbers would no longer fit
        // the measured size.
        if (entry->m_uiStream >= MAX_STREAMS) {
            continue;
        }
        ++perStream[entry->m_uiStream];
        streamCount = std::max(streamCount, entry->m_uiStream + 1);
        uint32_t declarationType = 0;
        if (!ToD3D9DataType(entry->m_uiType, declarationType)) {
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR: NSBPackingDef::BuildDeclaration\n"
                                          "    Packing definition %s: data type %s has no Direct3D 9 "
                                          "declaration type\n",
                                          GetName() ? GetName() : "",
                                          entry->m_uiType < std::size(kTypes) ? kTypes[entry->m_uiType].name
                                                                              : "UNKNOWN");
            return false;
        }
    }
    // One size serves every stream, so the fullest one decides: streams 0, 1, 0 count as 2 and 1
    // and give 2 entries for each of 2 streams. An empty list gives 0 and 0.
    entriesPerStream = *std::max_element(perStream.begin(), perStream.end());
    return true;
}

// Second walk, in the same list order. It relies on MeasureDeclaration having succeeded for the
// same entries.
void NSBPackingDef::DefineEntries(NiShaderDeclaration& declaration)
{
    std::array<uint32_t, MAX_STREAMS> next{};
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        if (entry->m_uiStream >= MAX_STREAMS) {
            continue;
        }
        const uint32_t number = next[entry->m_uiStream]++;
        uint32_t type = 0;
        // The result can be ignored because MeasureDeclaration has already refused types without a
        // mapping.
        ToD3D9DataType(entry->m_uiType, type);
        const auto parameter = static_cast<int32_t>(entry->m_uiInput);
        // With USAGE_FROM_INPUT the shorter overload is used, which gets no usage name, usage
        // index or tessellation value.
        if (entry->m_uiUsage == USAGE_FROM_INPUT) {
            declaration.DefineEntry(number, parameter, type, entry->m_uiStream);
        } else {
            declaration.DefineEntry(entry->m_uiStream, number, parameter, type,
                                    NiShaderDeclaration::GetUsageName(entry->m_uiUsage),
                                    static_cast<int32_t>(entry->m_uiUsageIndex), entry->m_uiTessellation);
        }
    }
}

// Returns null without a renderer, for an unsupported data type, or when the cast gives no
// Direct3D 9 declaration.
NiPointer<NiD3DShaderDeclaration> NSBPackingDef::BuildDeclaration(NiRenderer* renderer)
{
    uint32_t entriesPerStream = 0;
    uint32_t streamCount = 0;
    if (!renderer || !MeasureDeclaration(entriesPerStream, streamCount)) {
        return nullptr;
    }
    NiPointer<NiD3DShaderDeclaration> declaration =
        NiTypeCastTo<NiD3DShaderDeclaration>(renderer->CreateShaderDeclaration(entriesPerStream, streamCount));
    if (declaration) {
        DefineEntries(*declaration);
    }
    return declaration;
}
