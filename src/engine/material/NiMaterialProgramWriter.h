#pragma once
// Turns one material node graph into the HLSL text of one vertex or pixel program and hands the
// text to a program cache, which compiles it (or finds it compiled). A program builder makes one
// writer per program: AddNode for the interface nodes and fragment clones, Connect* to link outputs
// to inputs, SetDescription with the program descriptor's dump, then Generate once.
//
// The writer decides the order of the fragment calls, the names of every intermediate value, the
// input and output structures with their semantics, the constants, and the exact text layout:
//
//   /* Shader description: ... */     the description
//   // Constant variables:            one "<type> <name>[count];" per uniform
//   // Functions:                     one function per code block, however many nodes use it
//   // Input:  struct Input { ... }   the stage inputs, sorted by semantic order
//   // Output: struct Output { ... }  the stage outputs, sorted the same way
//   // Main(): Output Main(Input In)  one call per fragment node, then the direct assignments
//
// Links hold counted references to the nodes and resources they join; releasing the writer releases
// the whole graph. One thread, one program.

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiMaterialLink.h"
#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTRefArray.h"
#include "engine/main/object/NiTextString.h"
#include "engine/material/NiGPUProgramCache.h"

#include <cstdint>

class NiMaterialProgramWriter : public NiRefObject {
public:
    explicit NiMaterialProgramWriter(NiGPUProgramCache* cache);  // takes the cache's platform name
    ~NiMaterialProgramWriter() override;  // releases the cache, the texts, the links and the nodes

    // --- the virtual operations added here, in their fixed order ---
    // Writes the program and returns the cache's GenerateProgram for it (null when it does not
    // compile). `uniforms` is emptied and receives the program's uniforms in the order met.
    // Null without writing anything (and `uniforms` untouched) when there are no links. Null, with
    // "* ERROR: ..." reported through NiShaderRegistry::ReportError (1, 0) and the cache not asked,
    // when the graph has a cycle or a link from a node the writer does not hold, when a fragment has
    // no code block for the cache's language, platform and targets, or when nothing feeds a
    // fragment input that has no default.
    virtual NiGPUProgramPtr Generate(const char* programName, NiGPUProgramCache::UniformList& uniforms);
    virtual void Reset();  // drops every node and link
    // True for the same type, and for a wider float vector into a narrower one ("float4" into
    // "float3", "float2" or "float"; "float3" into "float2" or "float"; "float2" into "float").
    virtual bool CanBindTypes(const NiSharedString& outputType, const NiSharedString& inputType) const;
    // False for null, for a link without both resources, or when CanBindTypes refuses their types.
    virtual bool ValidateLink(const NiMaterialLink* link) const;

    // --- building the graph ---
    void AddNode(NiMaterialNode* node);  // counted; null is ignored
    bool AddLink(NiMaterialLink* link);  // a link ValidateLink refuses is not stored: false
    // Each form finds what it is not given and then AddLink; false when a resource, its owner (except
    // as noted) or a variable is missing, or the link is refused.
    bool ConnectResources(NiMaterialResource* output, NiMaterialResource* input);
    bool ConnectVariables(const NiSharedString& outputVariable, NiMaterialNode* sourceNode,
                          const NiSharedString& inputVariable, NiMaterialNode* targetNode);
    bool ConnectToVariable(NiMaterialResource* output, const NiSharedString& inputVariable,
                           NiMaterialNode* targetNode);
    // The input's owner may be missing: the link then has no target node.
    bool ConnectFromVariable(const NiSharedString& outputVariable, NiMaterialNode* sourceNode,
                             NiMaterialResource* input);
    // The first node (in order of addition) that holds the resource, or null.
    NiMaterialNode* FindOwnerNode(const NiMaterialResource* resource) const;
    void SetDescription(const char* description);  // copied; the program's header comment

    uint32_t GetNodeCount() const { return m_kNodes.GetSize(); }
    NiMaterialNode* GetNode(uint32_t index) const;  // null past the count
    uint32_t GetLinkCount() const { return m_kLinks.GetSize(); }
    NiMaterialLink* GetLink(uint32_t index) const;  // null past the count

    // --- link queries (n counts matches in link order from 0) ---
    NiMaterialLink* GetNthLinkTo(const NiMaterialResource* input, uint32_t n) const;
    NiMaterialLink* GetNthLinkFrom(const NiMaterialResource* output, uint32_t n) const;
    // Gives every link leaving `output` the variable, keeping a non-empty one unless `overwrite`.
    void SetVariablesFrom(const NiMaterialResource* output, const NiSharedString& variable, bool overwrite);

private:
    class ProgramText;

    bool AddNewLink(NiMaterialResource* output, NiMaterialNode* sourceNode, NiMaterialResource* input,
                    NiMaterialNode* targetNode);

    NiTRefArray<NiMaterialNode> m_kNodes;
    NiTRefArray<NiMaterialLink> m_kLinks;
    NiTextString m_kDescription;
    NiSharedString m_kPlatform;
    NiGPUProgramCachePtr m_spProgramCache;
};

using NiMaterialProgramWriterPtr = NiPointer<NiMaterialProgramWriter>;
