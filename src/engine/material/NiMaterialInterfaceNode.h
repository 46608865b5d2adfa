#pragma once
// What the producer and consumer nodes of a material graph share: the interface type that tells the
// program writer how to name their values ("Vertex", "Pixel", "Uniform" or "Static").
//
// Not a run-time type of its own: NiMaterialResourceProducerNode and NiMaterialResourceConsumerNode
// have NiMaterialNode as their recorded base. Cloning an interface node gives a plain NiMaterialNode
// (same node type, name and cloned resources) without an interface type.

#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/object/NiSharedString.h"

class NiMaterialInterfaceNode : public NiMaterialNode {
public:
    ~NiMaterialInterfaceNode() override;

    const NiSharedString& GetInterfaceType() const { return m_kInterfaceType; }

protected:
    NiMaterialInterfaceNode(const NiSharedString& name, const NiSharedString& interfaceType);

private:
    NiSharedString m_kInterfaceType;
};
