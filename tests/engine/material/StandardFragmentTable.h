#pragma once
// The standard fragment library as its documentation tables give it, written down independently of
// the library's sources: every fragment in library order with its type, its resources as table rows
// and its code blocks' platforms and targets.
//
// A row reads like the tables: "in | Bones[30] | float4x3 | SkinBoneMatrix | World |" - direction,
// variable (with the count in brackets when it is not 1), type, semantic, label, default; an empty
// cell is an empty field.

#include <string>
#include <vector>

namespace test {

struct ExpectedBlock {
    std::string platforms;
    std::string targets;
};

struct ExpectedFragment {
    std::string name;
    std::string type;
    std::vector<std::string> rows;
    std::vector<ExpectedBlock> blocks;  // language "hlsl/Cg" for all
};

const std::vector<ExpectedFragment>& ExpectedStandardFragments();

} // namespace test
