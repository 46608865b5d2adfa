// The writer's graph: nodes, links, the connect forms and the link queries. Generating the program
// text is NiMaterialProgramWriter_generate.cpp.
#include "engine/material/NiMaterialProgramWriter.h"

#include <cstring>

namespace {

// The null test comes first because strcmp needs a real string.
bool IsNamed(const NiSharedString& type, const char* name)
{
    return !type.IsNull() && std::strcmp(type.CStr(), name) == 0;
}

// 1 for "float", 2 for "float2" ... 4 for "float4"; 0 for any other type.
int FloatWidth(const NiSharedString& type)
{
    static const char* const kFloats[] = {"float", "float2", "float3", "float4"};
    for (int i = 0; i < 4; ++i) {
        // The whole name must match, so "float4x4" gives 0 and is never treated as a vector.
        if (IsNamed(type, kFloats[i])) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

NiMaterialProgramWriter::NiMaterialProgramWriter(NiGPUProgramCache* cache)
    : m_kNodes(10, 10), m_kLinks(10, 10), m_kDescription(256u), m_spProgramCache(cache)
{
    if (cache) {
        // Taken once here; without a cache the platform stays unset and Generate returns null
        // before using it.
        m_kPlatform = cache->GetPlatformName();
    }
}

NiMaterialProgramWriter::~NiMaterialProgramWriter()
{
    m_spProgramCache = nullptr;
    m_kPlatform.Release();
    m_kDescription = nullptr;
    m_kLinks.RemoveAll();
    m_kNodes.RemoveAll();
}

void NiMaterialProgramWriter::Reset()
{
    // Links hold counted references to nodes and resources as well, so both lists must be emptied
    // before the graph can be freed.
    m_kLinks.RemoveAll();
    m_kNodes.RemoveAll();
}

bool NiMaterialProgramWriter::CanBindTypes(const NiSharedString& outputType, const NiSharedString& inputType) const
{
    // Equal types are settled here, so matrices, samplers and other types that FloatWidth does not
    // know can still bind to themselves.
    if (outputType == inputType) {
        return true;
    }
    const int from = FloatWidth(outputType);
    const int to = FloatWidth(inputType);
    // "float4" into "float2" passes as 4 > 2; "float2" into "float4" fails, and so does any pair
    // where one width is 0.
    return from > 0 && to > 0 && from > to;
}

bool NiMaterialProgramWriter::ValidateLink(const NiMaterialLink* link) const
{
    if (!link || !link->GetSourceResource() || !link->GetTargetResource()) {
        return false;
    }
    return CanBindTypes(link->GetSourceResource()->GetType(), link->GetTargetResource()->GetType());
}

void NiMaterialProgramWriter::AddNode(NiMaterialNode* node)
{
    if (node) {
        // Duplicates are not filtered: a node added twice is ordered twice, and a fragment is then
        // called twice.
        m_kNodes.Add(node);
    }
}

bool NiMaterialProgramWriter::AddLink(NiMaterialLink* link)
{
    NiMaterialLinkPtr held = link;  // a refused link made just for the call goes again here
    if (!ValidateLink(link)) {
        return false;
    }
    m_kLinks.Add(held);
    return true;
}

bool NiMaterialProgramWriter::AddNewLink(NiMaterialResource* output, NiMaterialNode* sourceNode,
                                         NiMaterialResource* input, NiMaterialNode* targetNode)
{
    return AddLink(new NiMaterialLink(output, sourceNode, input, targetNode));
}

bool NiMaterialProgramWriter::ConnectResources(NiMaterialResource* output, NiMaterialResource* input)
{
    if (!output || !input) {
        return false;
    }
    // Owners are searched among the added nodes, so both nodes must have been passed to AddNode
    // before this call.
    NiMaterialNode* sourceNode = FindOwnerNode(output);
    NiMaterialNode* targetNode = FindOwnerNode(input);
    if (!sourceNode || !targetNode) {
        return false;
    }
    return AddNewLink(output, sourceNode, input, targetNode);
}

bool NiMaterialProgramWriter::ConnectVariables(const NiSharedString& outputVariable, NiMaterialNode* sourceNode,
                                               const NiSharedString& inputVariable, NiMaterialNode* targetNode)
{
    if (!sourceNode || !targetNode) {
        return false;
    }
    // The nodes are used as given, without a check that they were added. A source node that was
    // never added is only noticed in Generate, where ordering fails.
    NiMaterialResource* output = sourceNode->GetOutputResourceByVariable(outputVariable);
    NiMaterialResource* input = targetNode->GetInputResourceByVariable(inputVariable);
    if (!output || !input) {
        return false;
    }
    return AddNewLink(output, sourceNode, input, targetNode);
}

bool NiMaterialProgramWriter::ConnectToVariable(NiMaterialResource* output, const NiSharedString& inputVariable,
                                                NiMaterialNode* targetNode)
{
    if (!output || !targetNode) {
        return false;
    }
    NiMaterialResource* input = targetNode->GetInputResourceByVariable(inputVariable);
    // The source has to be an added node here, while the target is taken as given.
    NiMaterialNode* sourceNode = FindOwnerNode(output);
    if (!input || !sourceNode) {
        return false;
    }
    return AddNewLink(output, sourceNode, input, targetNode);
}

bool NiMaterialProgramWriter::ConnectFromVariable(const NiSharedString& outputVariable, NiMaterialNode* sourceNode,
                                                  NiMaterialResource* input)
{
    if (!sourceNode) {
        return false;
    }
    NiMaterialResource* output = sourceNode->GetOutputResourceByVariable(outputVariable);
    if (!output) {
        return false;
    }
    // A missing target node does no harm to Generate: it finds links by their resources and asks
    // them only for the source node.
    return AddNewLink(output, sourceNode, input, FindOwnerNode(input));
}

NiMaterialNode* NiMaterialProgramWriter::FindOwnerNode(const NiMaterialResource* resource) const
{
    // A linear search in order of addition; if two nodes hold the same resource, the earlier one
    // is taken as its owner.
    for (uint32_t i = 0; i < m_kNodes.GetSize(); ++i) {
        NiMaterialNode* node = m_kNodes.Get(i);
        if (node && node->ContainsResource(resource)) {
            return node;
        }
    }
    return nullptr;
}

void NiMaterialProgramWriter::SetDescription(const char* description)
{
    m_kDescription = description;
}

NiMaterialNode* NiMaterialProgramWriter::GetNode(uint32_t index) const
{
    return index < m_kNodes.GetSize() ? m_kNodes.Get(index) : nullptr;
}

NiMaterialLink* NiMaterialProgramWriter::GetLink(uint32_t index) const
{
    return index < m_kLinks.GetSize() ? m_kLinks.Get(index) : nullptr;
}

NiMaterialLink* NiMaterialProgramWriter::GetNthLinkTo(const NiMaterialResource* input, uint32_t n) const
{
    // n is counted down on each match. With links into A, B, A and n = 1 for A, index 0 lowers n
    // to 0, index 1 is passed over and index 2 is returned. Null marks the end, which the loops in
    // Generate use to stop.
    for (uint32_t i = 0; i < m_kLinks.GetSize(); ++i) {
        NiMaterialLink* link = m_kLinks.Get(i);
        if (link && link->GetTargetResource() == input) {
            if (n == 0) {
                return link;
            }
            --n;
        }
    }
    return nullptr;
}

NiMaterialLink* NiMaterialProgramWriter::GetNthLinkFrom(const NiMaterialResource* output, uint32_t n) const
{
    // Counts down as GetNthLinkTo does, but matches on the source, so one output that feeds
    // several inputs yields several links.
    for (uint32_t i = 0; i < m_kLinks.GetSize(); ++i) {
        NiMaterialLink* link = m_kLinks.Get(i);
        if (link && link->GetSourceResource() == output) {
            if (n == 0) {
                return link;
            }
            --n;
        }
    }
    return nullptr;
}

void NiMaterialProgramWriter::SetVariablesFrom(const NiMaterialResource* output, const NiSharedString& variable,
                                               bool overwrite)
{
    for (uint32_t i = 0; i < m_kLinks.GetSize(); ++i) {
        NiMaterialLink* link = m_kLinks.Get(i);
        // With links named "Out.Color" and "" leaving one output, a call without overwrite changes
        // only the second; with overwrite both get the new variable.
        if (link && link->GetSourceResource() == output &&
            (overwrite || link->GetVariableName().GetLength() == 0)) {
            link->SetVariableName(variable);
        }
    }
}
