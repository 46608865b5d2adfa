/*
 * Gives the input-side interface node its own run-time type; it holds no state beyond its base.
 */
#include "engine/material/NiMaterialResourceProducerNode.h"

// Registered under NiMaterialNode, although the C++ base is NiMaterialInterfaceNode.
NI_IMPLEMENT_RTTI(NiMaterialResourceProducerNode, NiMaterialNode);

NiMaterialResourceProducerNode::NiMaterialResourceProducerNode(const NiSharedString& name,
                                                               const NiSharedString& interfaceType)
    : NiMaterialInterfaceNode(name, interfaceType)
{
}

NiMaterialResourceProducerNode::~NiMaterialResourceProducerNode() = default;
