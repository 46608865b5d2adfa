// NiShaderDeclaration: entries, usage names, and the building of a geometry's declaration.
#include "engine/main/render/NiShaderDeclaration.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/system/NiMemObject.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiShaderDeclaration, NiObject);

namespace {

// Indexed by usage value, so the order must follow ShaderParameterUsage. The assertion below
// checks the number of names, not their order.
constexpr const char* kUsageNames[] = {"POSITION",   "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE",
                                       "TEXCOORD",   "TANGENT",     "BINORMAL",     "TESSFACTOR",
                                       "POSITIONT",  "COLOR",       "FOG",          "DEPTH",  "SAMPLE"};
static_assert(std::size(kUsageNames) == NiShaderDeclaration::SPUSAGE_COUNT);

NiSharedString s_aUsageNames[NiShaderDeclaration::SPUSAGE_COUNT];
// Gives GetUsageName something lasting to return by reference when the usage is out of range.
const NiSharedString s_kNoName;

using Decl = NiShaderDeclaration;
using Entry = NiVertexInputEntry;

// Usage and usage index of a shader parameter; false for a parameter outside 0-14.
bool UsageOfParameter(int32_t parameter, uint32_t& usage, int32_t& usageIndex)
{
    usageIndex = 0;
    switch (parameter) {
    case Decl::SHADERPARAM_POSITION:
        usage = Decl::SPUSAGE_POSITION;
        return true;
    case Decl::SHADERPARAM_BLENDWEIGHT:
        usage = Decl::SPUSAGE_BLENDWEIGHT;
        return true;
    case Decl::SHADERPARAM_BLENDINDICES:
        usage = Decl::SPUSAGE_BLENDINDICES;
        return true;
    case Decl::SHADERPARAM_NORMAL:
        usage = Decl::SPUSAGE_NORMAL;
        return true;
    case Decl::SHADERPARAM_COLOR:
        usage = Decl::SPUSAGE_COLOR;
        return true;
    case Decl::SHADERPARAM_TANGENT:
        usage = Decl::SPUSAGE_TANGENT;
        return true;
    case Decl::SHADERPARAM_BINORMAL:
        usage = Decl::SPUSAGE_BINORMAL;
        return true;
    default:
        // The eight texture sets share one usage and differ by index: parameter 9 gives TEXCOORD
        // with usage index 4 (9 - 5).
        if (parameter >= Decl::SHADERPARAM_TEXCOORD0 && parameter <= Decl::SHADERPARAM_TEXCOORD7) {
            usage = Decl::SPUSAGE_TEXCOORD;
            usageIndex = parameter - Decl::SHADERPARAM_TEXCOORD0;
            return true;
        }
        return false;
    }
}

} // namespace

NiShaderDeclaration::NiShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
    : m_uiEntriesPerStream(entriesPerStream), m_uiStreamCount(streamCount)
{
    // With no streams the array pointer stays null and the destructor's loop has nothing to visit.
    if (streamCount == 0) {
        return;
    }
    m_pkStreams = NiNewArray<Stream>(streamCount);
    for (uint32_t i = 0; i < streamCount; ++i) {
        // Every stream gets the same number of entries, whatever it will really use; FindEntry's
        // single bound for all streams relies on this.
        m_pkStreams[i].m_pkEntries = NiNewArray<NiVertexInputEntry>(entriesPerStream);
    }
}

NiShaderDeclaration::~NiShaderDeclaration()
{
    // The entry arrays hang off the stream records, so they must go before the records do.
    for (uint32_t i = 0; i < m_uiStreamCount; ++i) {
        NiDeleteArray(m_pkStreams[i].m_pkEntries);
    }
    NiDeleteArray(m_pkStreams);
}

// --- entries ---

NiVertexInputEntry* NiShaderDeclaration::FindEntry(uint32_t entryIndex, uint32_t stream) const
{
    if (entryIndex >= m_uiEntriesPerStream || stream >= m_uiStreamCount) {
        return nullptr;
    }
    return &m_pkStreams[stream].m_pkEntries[entryIndex];
}

const NiShaderDeclaration::Stream* NiShaderDeclaration::GetStream(uint32_t stream) const
{
    return stream < m_uiStreamCount ? &m_pkStreams[stream] : nullptr;
}

const NiVertexInputEntry* NiShaderDeclaration::GetEntry(uint32_t entryIndex, uint32_t stream) const
{
    return FindEntry(entryIndex, stream);
}

bool NiShaderDeclaration::DefineEntry(uint32_t entryIndex, int32_t parameter, uint32_t dataType, uint32_t stream)
{
    uint32_t usage = 0;
    int32_t usageIndex = 0;
    if (!UsageOfParameter(parameter, usage, usageIndex)) {
        return false;
    }
    // Passes on to the full form, whose arguments run stream first, then entry index, the reverse
    // of this one. The usage name comes from the interned table, so InitializeUsageNames must have
    // run for the entry to carry a real name.
    return DefineEntry(stream, entryIndex, parameter, dataType, GetUsageName(usage), usageIndex, 0);
}

bool NiShaderDeclaration::DefineEntry(uint32_t stream, uint32_t entryIndex, int32_t parameter, uint32_t dataType,
                                      const NiSharedString& usage, int32_t usageIndex, uint32_t extraData)
{
    NiVertexInputEntry* entry = FindEntry(entryIndex, stream);
    if (!entry) {
        return false;
    }
    if (entry->m_iParameter == parameter && entry->m_uiDataType == dataType && entry->m_kUsage == usage &&
        entry->m_iUsageIndex == usageIndex && entry->m_uiExtraData == extraData) {
        return true;
    }
    entry->m_iParameter = parameter;
    entry->m_uiDataType = parameter == SHADERPARAM_BLENDWEIGHT ? SPTYPE_FLOAT3 : dataType;
    entry->m_kUsage = usage;
    entry->m_iUsageIndex = usageIndex;
    entry->m_uiExtraData = extraData;
    Stream& record = m_pkStreams[stream];
    // The count only grows and covers gaps: defining entry 3 in an unused stream makes it 4,
    // although entries 0 to 2 were never set.
    if (record.m_uiEntryCount < entryIndex + 1) {
        record.m_uiEntryCount = entryIndex + 1;
    }
    FlagModified();
    return true;
}

bool NiShaderDeclaration::ClearEntry(uint32_t entryIndex, uint32_t stream)
{
    NiVertexInputEntry* entry = FindEntry(entryIndex, stream);
    if (!entry) {
        return false;
    }
    // Usage, usage index and extra data keep their old values, and the stream's entry count does
    // not shrink. Readers must therefore recognise a cleared entry by its parameter or type.
    entry->m_iParameter = SHADERPARAM_NONE;
    entry->m_uiDataType = SPTYPE_NONE;
    FlagModified();
    return true;
}

void NiShaderDeclaration::FlagModified()
{
    m_bModified = true;
}

// --- building a geometry's declaration ---

bool NiShaderDeclaration::MergeInputs(NiVertexInputEntry* destination, const NiVertexInputEntry* source,
                                      uint32_t& count)
{
    // A full list of MAX_INPUTS entries needs no end entry; a shorter one must have it, or stale
    // entries would be merged.
    for (uint32_t i = 0; i < MAX_INPUTS && source[i].m_iUsageIndex != Entry::USAGE_INDEX_END; ++i) {
        // Tested before the duplicate search, so once 16 are in use any further input gives false,
        // even one already present.
        if (count >= MAX_INPUTS) {
            return false;
        }
        const Entry& input = source[i];
        bool present = false;
        // The search covers inputs appended earlier in this same call, so repeats within the
        // source collapse too. The first one wins: a later TEXCOORD 0 with another type or stream
        // is dropped.
        for (uint32_t j = 0; j < count && !present; ++j) {
            present = destination[j].m_kUsage == input.m_kUsage && destination[j].m_iUsageIndex == input.m_iUsageIndex;
        }
        if (!present) {
            destination[count++] = input;
        }
    }
    return true;
}

void NiShaderDeclaration::GetGeometryInputs(NiVertexInputEntry* entries, NiGeometry* geometry)
{
    uint32_t count = 0;
    auto add = [&](int32_t parameter, uint32_t dataType, uint32_t usage, int32_t usageIndex = 0) {
        entries[count++].Set(0, parameter, dataType, GetUsageName(usage), usageIndex, 0);
    };

    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    NiSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    // The vertex-data kinds share the numbering of the shader parameters, so the parameter is
    // passed on as the kind. Either the model data or the skin may supply it.
    auto has = [&](int32_t parameter) {
        const auto kind = static_cast<unsigned int>(parameter);
        return (data && data->ContainsVertexData(kind)) || (skin && skin->ContainsVertexData(kind));
    };

    // Position is listed without a test, so even a null geometry yields one input.
    add(SHADERPARAM_POSITION, SPTYPE_FLOAT3, SPUSAGE_POSITION);
    // Blend weights depend on the skin partition alone, while the indices must also be present in
    // the skin.
    if (skin && skin->GetSkinPartition()) {
        add(SHADERPARAM_BLENDWEIGHT, SPTYPE_FLOAT3, SPUSAGE_BLENDWEIGHT);
        if (skin->ContainsVertexData(NiGeometryData::VERTEX_BLEND_INDICES)) {
            add(SHADERPARAM_BLENDINDICES, SPTYPE_UBYTE4, SPUSAGE_BLENDINDICES);
        }
    }
    if (has(SHADERPARAM_NORMAL)) {
        add(SHADERPARAM_NORMAL, SPTYPE_FLOAT3, SPUSAGE_NORMAL);
    }
    if (has(SHADERPARAM_COLOR)) {
        add(SHADERPARAM_COLOR, SPTYPE_D3DCOLOR, SPUSAGE_COLOR);
    }
    for (int32_t parameter = SHADERPARAM_TEXCOORD0; parameter <= SHADERPARAM_TEXCOORD7; ++parameter) {
        if (has(parameter)) {
            add(parameter, SPTYPE_FLOAT2, SPUSAGE_TEXCOORD, parameter - SHADERPARAM_TEXCOORD0);
        }
    }
    // Binormal and tangent are added as a pair or not at all.
    if (data && data->GetNormalBinormalTangentMethod() != 0 && has(SHADERPARAM_BINORMAL) &&
        has(SHADERPARAM_TANGENT)) {
        add(SHADERPARAM_BINORMAL, SPTYPE_FLOAT3, SPUSAGE_BINORMAL);
        add(SHADERPARAM_TANGENT, SPTYPE_FLOAT3, SPUSAGE_TANGENT);
    }
    // At most 15 inputs can precede this: position, two for blending, normal, colour, eight
    // texture sets, binormal and tangent. The end entry thus still fits in slot 15 of a MAX_INPUTS
    // array.
    entries[count].m_iUsageIndex = Entry::USAGE_INDEX_END;
}

namespace {

// What the materials of one geometry ask for, merged.
class InputGathering {
public:
    explicit InputGathering(NiGeometry* geometry) : m_pkGeometry(geometry) {}

    // Asks one material entry of the geometry and merges a positive answer.
    void Ask(const NiMaterialEntry& entry)
    {
        NiMaterial* material = entry.GetMaterial();
        if (!material) {
            return;
        }
        // The reply buffer is shared by all the questions. Resetting its first entry keeps a
        // previous material's list or its use-geometry mark from being read as this material's
        // answer.
        m_akReply[0].m_iUsageIndex = Entry::USAGE_INDEX_END;
        if (material->ListVertexInputs(m_pkGeometry, entry.GetExtra(), m_akReply)) {
            m_bAnyAnswer = true;
            Decl::MergeInputs(m_akMerged, m_akReply, m_uiCount);
        } else if (m_akReply[0].m_iUsageIndex == Entry::USAGE_INDEX_USE_GEOMETRY) {
            m_bUseGeometryInputs = true;
        }
    }

    // Reuses the reply buffer, so it must not run between a material's answer and the merge of
    // that answer.
    void MergeGeometryInputs()
    {
        Decl::GetGeometryInputs(m_akReply, m_pkGeometry);
        Decl::MergeInputs(m_akMerged, m_akReply, m_uiCount);
    }

    NiGeometry* m_pkGeometry;
    Entry m_akReply[Decl::MAX_INPUTS];
    // Has no end entry; m_uiCount alone tells how many are in use.
    Entry m_akMerged[Decl::MAX_INPUTS];
    uint32_t m_uiCount = 0;
    // Set by a positive answer even if its list was empty, so it does not imply that m_uiCount is
    // above zero.
    bool m_bAnyAnswer = false;
    bool m_bUseGeometryInputs = false;
};

} // namespace

bool NiShaderDeclaration::CreateForGeometry(NiGeometry* geometry)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (!geometry || !renderer) {
        return false;  // nothing to build for, or no one to make the declaration
    }
    InputGathering inputs(geometry);
    // The active material is asked first, so its inputs take the lowest slots and win over later
    // ones of the same usage and index. An index past the materials means none is active.
    const uint32_t active = geometry->GetActiveMaterialIndex();
    if (active < geometry->GetMaterialCount()) {
        inputs.Ask(geometry->GetMaterialEntry(active));
    }

    NiMaterial* defaultMaterial = renderer->GetDefaultMaterial();
    int defaultSlot = -1;
    for (uint32_t i = 0; i < geometry->GetMaterialCount(); ++i) {
        if (i == active) {
            continue;
        }
        const NiMaterialEntry& entry = geometry->GetMaterialEntry(i);
        // Held back until the others have answered, so that its inputs only fill in what they left
        // out.
        if (defaultMaterial && entry.GetMaterial() == defaultMaterial) {
            defaultSlot = static_cast<int>(i);
            continue;
        }
        inputs.Ask(entry);
    }

    // The renderer's default material draws what the others cannot: its inputs count too. It is
    // attached (the active material stays) when nothing has been gathered yet.
    if (inputs.m_uiCount == 0 && defaultMaterial) {
        geometry->AttachMaterial(defaultMaterial);
        // Looked up again because the slot is unknown until the material is attached. The
        // attachment remains even if a later step returns false.
        defaultSlot = geometry->FindMaterialIndex(defaultMaterial);
    }
    if (defaultSlot >= 0) {
        inputs.Ask(geometry->GetMaterialEntry(static_cast<uint32_t>(defaultSlot)));
    }

    // Merged last, so a material's own type and stream for a usage take precedence over the
    // geometry's.
    if (inputs.m_bUseGeometryInputs) {
        inputs.MergeGeometryInputs();
    } else if (!inputs.m_bAnyAnswer) {
        return false;
    }
    // Reached with zero when the materials answered yes but listed no inputs.
    if (inputs.m_uiCount == 0) {
        return false;  // nothing to declare
    }

    // Streams: one past the highest named; entries per stream: the most inputs one stream takes.
    uint32_t streamCount = 0;
    uint32_t entriesPerStream = 0;
    uint32_t slotInStream[MAX_INPUTS] = {};
    for (uint32_t i = 0; i < inputs.m_uiCount; ++i) {
        const uint32_t stream = inputs.m_akMerged[i].m_uiStream;
        // An input's slot is the number of earlier inputs on its stream. Streams 0, 0, 2, 0 give
        // slots 0, 1, 0, 2, hence three streams of three entries each; stream 1 is created but
        // gets no entry.
        for (uint32_t j = 0; j < i; ++j) {
            slotInStream[i] += inputs.m_akMerged[j].m_uiStream == stream ? 1 : 0;
        }
        if (stream >= streamCount) {
            streamCount = stream + 1;
        }
        if (slotInStream[i] + 1 > entriesPerStream) {
            entriesPerStream = slotInStream[i] + 1;
        }
    }
    NiShaderDeclarationPtr declaration = renderer->CreateShaderDeclaration(entriesPerStream, streamCount);
    if (!declaration) {
        return false;
    }
    for (uint32_t i = 0; i < inputs.m_uiCount; ++i) {
        const Entry& input = inputs.m_akMerged[i];
        // The sizes computed above put every slot and stream in range, so the results are not
        // checked.
        declaration->DefineEntry(input.m_uiStream, slotInStream[i], input.m_iParameter, input.m_uiDataType,
                                 input.m_kUsage, input.m_iUsageIndex, input.m_uiExtraData);
    }
    // The geometry's declaration is replaced only here, once the new one is filled in.
    geometry->SetShaderDecl(declaration);
    return true;
}

// --- usage names ---

void NiShaderDeclaration::InitializeUsageNames()
{
    for (uint32_t i = 0; i < SPUSAGE_COUNT; ++i)
        s_aUsageNames[i] = kUsageNames[i];
}

void NiShaderDeclaration::ShutdownUsageNames()
{
    // Drops the table's handles; GetUsageName then gives null handles until the names are
    // initialized again.
    for (NiSharedString& kName : s_aUsageNames)
        kName.Release();
}

const NiSharedString& NiShaderDeclaration::GetUsageName(uint32_t uiUsage)
{
    return uiUsage < SPUSAGE_COUNT ? s_aUsageNames[uiUsage] : s_kNoName;
}
