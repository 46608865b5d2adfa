/*
 * Keeps the code blocks of one fragment and picks the one to write for a given language, platform
 * and target. Blocks enter through AddCodeBlock, directly or when Clone runs CopyMembers on a
 * fresh node, and FindCodeBlock later searches them in the order they were added.
 */
#include "engine/material/NiMaterialFragmentNode.h"

NI_IMPLEMENT_RTTI(NiMaterialFragmentNode, NiMaterialNode);

NiMaterialFragmentNode::NiMaterialFragmentNode() : m_kDescription(256u) {}

NiMaterialFragmentNode::~NiMaterialFragmentNode()
{
    m_kCodeBlocks.RemoveAll();
}

NiMaterialNodePtr NiMaterialFragmentNode::Clone() const
{
    NiMaterialNodePtr copy = new NiMaterialFragmentNode();
    copy->CopyMembers(*this);
    return copy;
}

void NiMaterialFragmentNode::CopyMembers(const NiMaterialNode& source)
{
    // The base part is copied first, so it is there even when the source is no fragment and the
    // rest is skipped.
    NiMaterialNode::CopyMembers(source);
    if (!IsFragment(&source)) {
        return;
    }
    const auto& fragment = static_cast<const NiMaterialFragmentNode&>(source);
    for (uint32_t i = 0; i < fragment.m_kCodeBlocks.GetSize(); ++i) {
        // Appends to the blocks already held; nothing is cleared first.
        AddCodeBlock(fragment.m_kCodeBlocks.Get(i));
    }
    m_kDescription = fragment.m_kDescription.GetText();
}

void NiMaterialFragmentNode::SetDescription(const char* description)
{
    m_kDescription = description;
}

void NiMaterialFragmentNode::AddCodeBlock(NiFragmentCodeBlock* block)
{
    if (block) {
        m_kCodeBlocks.Add(block);
    }
}

NiFragmentCodeBlock* NiMaterialFragmentNode::GetCodeBlock(uint32_t index) const
{
    return index < m_kCodeBlocks.GetSize() ? m_kCodeBlocks.Get(index) : nullptr;
}

NiFragmentCodeBlock* NiMaterialFragmentNode::FindCodeBlock(const NiSharedString& language,
                                                           const NiSharedString& platform,
                                                           const TargetList& targets) const
{
    // With targets {"ps_3_0", "ps_2_0"}, block 0 serving only the second and block 1 only the
    // first, block 1 is returned.
    for (uint32_t t = 0; t < targets.GetSize(); ++t) {
        for (uint32_t i = 0; i < m_kCodeBlocks.GetSize(); ++i) {
            NiFragmentCodeBlock* block = m_kCodeBlocks.Get(i);
            if (block && block->Matches(language, platform, targets.GetAt(t))) {
                return block;
            }
        }
    }
    return nullptr;
}
