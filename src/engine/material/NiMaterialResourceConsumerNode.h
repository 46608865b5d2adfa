#pragma once
// An interface node that stands for what a program hands on: its stage outputs ("VertexOut",
// interface type "Vertex", of a vertex program; "PixelOut", "Pixel", of a pixel program). The
// program writer makes each input a member of the program's output structure.

#include "engine/material/NiMaterialInterfaceNode.h"

class NiMaterialResourceConsumerNode : public NiMaterialInterfaceNode {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterialResourceConsumerNode", base NiMaterialNode

    NiMaterialResourceConsumerNode(const NiSharedString& name, const NiSharedString& interfaceType);
    ~NiMaterialResourceConsumerNode() override;

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    static NiMaterialResourceConsumerNode* Cast(NiMaterialNode* node)
    {
        return node && ms_kRTTI.IsBaseOf(node->GetType()) ? static_cast<NiMaterialResourceConsumerNode*>(node)
                                                          : nullptr;
    }
};

using NiMaterialResourceConsumerNodePtr = NiPointer<NiMaterialResourceConsumerNode>;
