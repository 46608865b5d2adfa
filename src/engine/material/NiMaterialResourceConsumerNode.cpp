/*
 * Adds only a run-time type to the interface node; the constructor passes name and interface type
 * straight to the base.
 */
#include "engine/material/NiMaterialResourceConsumerNode.h"

// The registered parent is NiMaterialNode, so the run-time chain skips the C++ base.
NI_IMPLEMENT_RTTI(NiMaterialResourceConsumerNode, NiMaterialNode);

NiMaterialResourceConsumerNode::NiMaterialResourceConsumerNode(const NiSharedString& name,
                                                               const NiSharedString& interfaceType)
    : NiMaterialInterfaceNode(name, interfaceType)
{
}

NiMaterialResourceConsumerNode::~NiMaterialResourceConsumerNode() = default;
