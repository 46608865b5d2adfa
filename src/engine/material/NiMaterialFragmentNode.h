#pragma once
// A node that carries HLSL code: one fragment of a generated program, written out as one function
// whose parameters are the node's inputs followed by its outputs. Its code blocks hold the body for
// the languages, platforms and targets each serves; the description becomes a comment over the
// function.
//
// A clone has its own resources but shares the code blocks, so the program writer recognises two
// uses of one fragment by the identity of the chosen block.

#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/object/NiTRefArray.h"
#include "engine/main/object/NiTextString.h"
#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/system/NiTSet.h"

#include <cstdint>

class NiMaterialFragmentNode : public NiMaterialNode {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterialFragmentNode", base NiMaterialNode

    // Shader targets, most wanted first.
    using TargetList = NiTObjectSet<NiSharedString>;

    NiMaterialFragmentNode();  // no blocks; the description with room for 256 characters
    ~NiMaterialFragmentNode() override;

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }
    NiPointer<NiMaterialNode> Clone() const override;  // a fragment node
    // The node part (resources cloned), then the source's code blocks themselves (shared) and a copy
    // of its description. A source that is no fragment node gives only the node part.
    void CopyMembers(const NiMaterialNode& source) override;

    const NiTextString& GetDescription() const { return m_kDescription; }
    void SetDescription(const char* description);  // copied

    void AddCodeBlock(NiFragmentCodeBlock* block);  // appended, counted; null is ignored
    uint32_t GetCodeBlockCount() const { return m_kCodeBlocks.GetSize(); }
    NiFragmentCodeBlock* GetCodeBlock(uint32_t index) const;  // null past the count

    // For each target in list order, the first block that serves the language, the platform and
    // that target (NiFragmentCodeBlock::Matches); null when none serves any. The target order decides
    // between blocks.
    NiFragmentCodeBlock* FindCodeBlock(const NiSharedString& language, const NiSharedString& platform,
                                       const TargetList& targets) const;

    static bool IsFragment(const NiMaterialNode* node)
    {
        return node && ms_kRTTI.IsBaseOf(node->GetType());
    }

private:
    NiTRefArray<NiFragmentCodeBlock> m_kCodeBlocks;
    NiTextString m_kDescription;
};

using NiMaterialFragmentNodePtr = NiPointer<NiMaterialFragmentNode>;
