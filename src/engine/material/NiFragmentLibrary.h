#pragma once
// The ordered store of fragment nodes from which fragment materials take copies by name. Fragments
// stay in the order they were added; lookups go by name handle (exactly) and return the first match.
// Materials always take clones, so program generation never changes the library's own nodes.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTRefArray.h"
#include "engine/material/NiMaterialFragmentNode.h"

#include <cstdint>

class NiFragmentLibrary : public NiRefObject {
public:
    // The version enters the version number of every program made from the library, so that program
    // caches drop programs made from another version of it.
    explicit NiFragmentLibrary(uint16_t version);
    ~NiFragmentLibrary() override;

    void AddNode(NiMaterialFragmentNode* node);  // appended, counted; null is ignored
    uint32_t GetNodeCount() const { return m_kNodes.GetSize(); }
    NiMaterialFragmentNode* GetNodeAt(uint32_t index) const;  // in library order; null past the count

    // The first fragment of that name: with `clone`, a fresh copy (own resources, shared code blocks,
    // copied description), else the stored node. Null when there is none.
    NiMaterialFragmentNodePtr GetNode(const NiSharedString& name, bool clone) const;
    // The n-th fragment of that name (from 0), not cloned; null when there are fewer.
    NiMaterialFragmentNode* FindNthNode(const NiSharedString& name, uint32_t n) const;

    uint16_t GetVersion() const { return m_usVersion; }

private:
    NiTRefArray<NiMaterialFragmentNode> m_kNodes;
    uint16_t m_usVersion;
};

using NiFragmentLibraryPtr = NiPointer<NiFragmentLibrary>;
