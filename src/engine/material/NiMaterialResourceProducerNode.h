#pragma once
// An interface node that stands for what a program receives: its stage inputs ("VertexIn", interface
// type "Vertex"; a pixel program's "VertexOut"), its uniforms ("Uniforms", "Uniform") and its
// literals ("Statics", "Static"). The program builders create its outputs with CreateOutputResource
// and CreateStaticOutput; the program writer names them by the interface type: "Static" outputs are
// literals, "Uniform" outputs constants referred to by bare variable, any other a member of the
// program's input structure.

#include "engine/material/NiMaterialInterfaceNode.h"

class NiMaterialResourceProducerNode : public NiMaterialInterfaceNode {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterialResourceProducerNode", base NiMaterialNode

    NiMaterialResourceProducerNode(const NiSharedString& name, const NiSharedString& interfaceType);
    ~NiMaterialResourceProducerNode() override;

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    static NiMaterialResourceProducerNode* Cast(NiMaterialNode* node)
    {
        return node && ms_kRTTI.IsBaseOf(node->GetType()) ? static_cast<NiMaterialResourceProducerNode*>(node)
                                                          : nullptr;
    }
};

using NiMaterialResourceProducerNodePtr = NiPointer<NiMaterialResourceProducerNode>;
