/*
 * Keeps a node's input and output resources in two arrays of counted pointers, appending at the
 * end and reading by index behind a bounds check.
 */
#include "engine/main/NiMaterialNode.h"

NI_IMPLEMENT_ROOT_RTTI(NiMaterialNode);

NiMaterialNode::~NiMaterialNode()
{
    m_kInputs.RemoveAll();
    m_kOutputs.RemoveAll();
}

void NiMaterialNode::AddInputResource(NiMaterialResource* resource)
{
    if (resource) {
        m_kInputs.Add(resource);
    }
}

void NiMaterialNode::AddOutputResource(NiMaterialResource* resource)
{
    if (resource) {
        m_kOutputs.Add(resource);
    }
}

NiMaterialResource* NiMaterialNode::GetInputResource(uint32_t index) const
{
    // The result is a raw pointer: a caller that keeps it must take its own reference.
    return index < m_kInputs.GetSize() ? m_kInputs.GetAt(index).Get() : nullptr;
}

NiMaterialResource* NiMaterialNode::GetOutputResource(uint32_t index) const
{
    return index < m_kOutputs.GetSize() ? m_kOutputs.GetAt(index).Get() : nullptr;
}
