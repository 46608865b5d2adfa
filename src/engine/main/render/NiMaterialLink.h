#pragma once
// The link of a material graph that feeds one node's output resource into another node's input
// resource. It holds counted references to both resources and both nodes, and the name of the
// generated variable that carries the value.

#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"

class NiMaterialLink : public NiRefObject {
public:
    // Note the argument order: each resource comes before its node. The variable name starts null.
    NiMaterialLink(NiMaterialResource* sourceResource, NiMaterialNode* sourceNode, NiMaterialResource* targetResource,
                   NiMaterialNode* targetNode);
    // Releases the variable name, the target node, the source node, the target resource, the source
    // resource, in that order.
    ~NiMaterialLink() override;

    NiMaterialResource* GetSourceResource() const { return m_spSourceResource; }
    NiMaterialResource* GetTargetResource() const { return m_spTargetResource; }
    NiMaterialNode* GetSourceNode() const { return m_spSourceNode; }
    NiMaterialNode* GetTargetNode() const { return m_spTargetNode; }

    const NiSharedString& GetVariableName() const { return m_kVariableName; }
    void SetVariableName(const NiSharedString& name);

private:
    NiMaterialResourcePtr m_spSourceResource;
    NiMaterialResourcePtr m_spTargetResource;
    NiMaterialNodePtr m_spSourceNode;
    NiMaterialNodePtr m_spTargetNode;
    NiSharedString m_kVariableName;
};

using NiMaterialLinkPtr = NiPointer<NiMaterialLink>;
