/*
 * Keeps references to fragment nodes in insertion order and finds them by name with a linear scan.
 */
#include "engine/material/NiFragmentLibrary.h"

NiFragmentLibrary::NiFragmentLibrary(uint16_t version) : m_kNodes(100, 1), m_usVersion(version) {}

NiFragmentLibrary::~NiFragmentLibrary()
{
    m_kNodes.RemoveAll();
}

void NiFragmentLibrary::AddNode(NiMaterialFragmentNode* node)
{
    if (node) {
        m_kNodes.Add(node);
    }
}

NiMaterialFragmentNode* NiFragmentLibrary::GetNodeAt(uint32_t index) const
{
    return index < m_kNodes.GetSize() ? m_kNodes.Get(index) : nullptr;
}

NiMaterialFragmentNodePtr NiFragmentLibrary::GetNode(const NiSharedString& name, bool clone) const
{
    NiMaterialFragmentNode* node = FindNthNode(name, 0);
    if (!node || !clone) {
        return node;
    }
    // The local pointer keeps the copy alive until the returned pointer has taken its own
    // reference.
    NiMaterialNodePtr copy = node->Clone();
    return static_cast<NiMaterialFragmentNode*>(copy.Get());
}

NiMaterialFragmentNode* NiFragmentLibrary::FindNthNode(const NiSharedString& name, uint32_t n) const
{
    for (uint32_t i = 0; i < m_kNodes.GetSize(); ++i) {
        NiMaterialFragmentNode* node = m_kNodes.Get(i);
        // n counts down on each match: for names A, B, A and n = 1, index 0 lowers n to 0 and
        // index 2 is returned.
        if (node && node->GetName() == name) {
            if (n == 0) {
                return node;
            }
            --n;
        }
    }
    return nullptr;
}
