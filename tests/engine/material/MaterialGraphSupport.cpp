/*
 * Builds ready-made graph pieces for the tests: a code block takes its four texts through setters,
 * and a fragment takes its resources in list order, followed by one code block from the first
 * helper.
 */
#include "MaterialGraphSupport.h"

namespace test {

NiFragmentCodeBlockPtr MakeCodeBlock(const char* language, const char* platform, const char* target,
                                     const char* text)
{
    NiFragmentCodeBlockPtr block = new NiFragmentCodeBlock();
    block->SetLanguage(language);
    block->SetPlatform(platform);
    block->SetTarget(target);
    block->SetText(text);
    return block;
}

NiMaterialFragmentNodePtr MakeFragment(const char* name, std::initializer_list<ResourceSpec> inputs,
                                       std::initializer_list<ResourceSpec> outputs, const char* code)
{
    NiMaterialFragmentNodePtr fragment = new NiMaterialFragmentNode();
    fragment->SetNodeType("Vertex/Pixel");
    fragment->SetName(name);
    for (const ResourceSpec& input : inputs) {
        fragment->CreateInputResource(input.type, input.semantic, nullptr, input.variable, input.count);
    }
    for (const ResourceSpec& output : outputs) {
        fragment->CreateOutputResource(output.type, output.semantic, nullptr, output.variable, output.count);
    }
    // The lists are searched as substrings, so one block serves each target named here; ps_4_0 is
    // not among them, and asking for that target alone finds nothing.
    fragment->AddCodeBlock(MakeCodeBlock("hlsl/Cg", "D3D10/DX9/Xenon/PS3", "vs_1_1/vs_2_0/ps_2_0/ps_3_0", code));
    return fragment;
}

} // namespace test
