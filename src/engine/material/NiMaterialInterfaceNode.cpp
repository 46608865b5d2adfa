/*
 * Stores the interface type and passes the name on to the base node.
 */
#include "engine/material/NiMaterialInterfaceNode.h"

NiMaterialInterfaceNode::NiMaterialInterfaceNode(const NiSharedString& name, const NiSharedString& interfaceType)
    : m_kInterfaceType(interfaceType)
{
    SetName(name);
}

NiMaterialInterfaceNode::~NiMaterialInterfaceNode() = default;
