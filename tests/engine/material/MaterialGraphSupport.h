#pragma once
// Small fragments and code blocks for tests of the material graph and the program writer.

#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/material/NiMaterialFragmentNode.h"

#include <initializer_list>

namespace test {

struct ResourceSpec {
    const char* type;
    const char* variable;
    const char* semantic = nullptr;
    int count = 1;
};

NiFragmentCodeBlockPtr MakeCodeBlock(const char* language, const char* platform, const char* target,
                                     const char* text);

// A fragment whose one code block serves "hlsl" on "DX9" for vs_1_1 to ps_3_0.
NiMaterialFragmentNodePtr MakeFragment(const char* name, std::initializer_list<ResourceSpec> inputs,
                                       std::initializer_list<ResourceSpec> outputs, const char* code);

} // namespace test
