/*
 * Takes counted references to both ends of a link at construction and drops them at destruction.
 * Nothing checks that a resource belongs to the node beside it, so the caller must pair them
 * correctly.
 */
#include "engine/main/render/NiMaterialLink.h"

NiMaterialLink::NiMaterialLink(NiMaterialResource* sourceResource, NiMaterialNode* sourceNode,
                               NiMaterialResource* targetResource, NiMaterialNode* targetNode)
{
    m_spSourceResource = sourceResource;
    m_spTargetResource = targetResource;
    m_spSourceNode = sourceNode;
    m_spTargetNode = targetNode;
}

NiMaterialLink::~NiMaterialLink()
{
    m_kVariableName.Release();
    m_spTargetNode = nullptr;
    m_spSourceNode = nullptr;
    m_spTargetResource = nullptr;
    m_spSourceResource = nullptr;
}

void NiMaterialLink::SetVariableName(const NiSharedString& name)
{
    m_kVariableName.Assign(name);
}
