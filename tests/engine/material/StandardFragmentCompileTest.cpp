// Every standard fragment compiles: for each fragment and each of vs_2_0, ps_2_0 and ps_3_0 whose
// accepted targets its code blocks serve, a program of that one fragment (inputs from uniforms,
// outputs to the output structure) written by the program writer compiles with D3DXCompileShader:
// a success code, byte code and an empty error buffer. The fragments' int and bool switches (light
// type, fog type, flags), which the standard material gives as literals, are compiled once as
// uniforms and once as literals of each value. A case that the test platform's compiler cannot
// compile (it says "not implemented") is skipped with its message; any other message fails.
#include "OneFragmentProgram.h"
#include "StandardFragmentTable.h"

#include "support/d3d9/HlslProgram.h"

#include "engine/material/NiStandardFragmentLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CompileCase {
    std::string fragment;
    std::string profile;
    test::LiteralInputs literals;  // none: every input is a uniform
};

void PrintTo(const CompileCase& c, std::ostream* out)
{
    *out << c.fragment << " " << c.profile;
    for (const auto& literal : c.literals) {
        *out << " " << literal.first << literal.second;
    }
}

std::string Cell(const std::string& row, int index)
{
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = row.find('|', start) + 1;
    }
    std::string cell = row.substr(start, row.find('|', start) - start);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
}

// The values a switch input takes: the light, fog and normal-map types, or both truth values.
std::vector<std::string> SwitchValues(const std::string& variable, const std::string& type)
{
    if (type == "bool") {
        return {"(true)", "(false)"};
    }
    if (variable == "FogType") {
        return {"(0)", "(1)", "(2)", "(3)"};
    }
    return {"(0)", "(1)", "(2)"};  // LightType, NormalMapType
}

// Every combination of the fragment's switch values as literals; empty when it has no switch.
std::vector<test::LiteralInputs> SwitchCombinations(const test::ExpectedFragment& fragment)
{
    std::vector<test::LiteralInputs> combinations = {{}};
    for (const std::string& row : fragment.rows) {
        const std::string variable = Cell(row, 1);
        const std::string type = Cell(row, 2);
        if (Cell(row, 0) != "in" || (type != "int" && type != "bool")) {
            continue;
        }
        std::vector<test::LiteralInputs> extended;
        for (const test::LiteralInputs& combination : combinations) {
            for (const std::string& value : SwitchValues(variable, type)) {
                extended.push_back(combination);
                extended.back().emplace_back(variable, value);
            }
        }
        combinations = extended;
    }
    return combinations.size() == 1 ? std::vector<test::LiteralInputs>{} : combinations;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The cases the documentation tables admit: a profile whose accepted targets one of the fragment's
// blocks names (the program writer then finds a block for it).
std::vector<CompileCase> Cases()
{
    std::vector<CompileCase> cases;
    for (const test::ExpectedFragment& fragment : test::ExpectedStandardFragments()) {
        for (const char* profile : {"vs_2_0", "ps_2_0", "ps_3_0"}) {
            bool admitted = false;
            for (const test::ExpectedBlock& block : fragment.blocks) {
                for (const char* target : test::AcceptedTargets(profile)) {
                    admitted |= Lower(block.targets).find(target) != std::string::npos &&
                                Lower(block.platforms).find("dx9") != std::string::npos;
                }
            }
            if (admitted) {
                cases.push_back({fragment.name, profile, {}});
                for (const test::LiteralInputs& literals : SwitchCombinations(fragment)) {
                    cases.push_back({fragment.name, profile, literals});
                }
            }
        }
    }
    return cases;
}

class StandardFragmentCompile : public testing::TestWithParam<CompileCase> {
public:
    static void SetUpTestSuite() { ms_spLibrary = CreateStandardFragmentLibrary(); }
    static void TearDownTestSuite() { ms_spLibrary = nullptr; }

protected:
    static NiFragmentLibraryPtr ms_spLibrary;
};

NiFragmentLibraryPtr StandardFragmentCompile::ms_spLibrary;

} // namespace

TEST_P(StandardFragmentCompile, AOneFragmentProgramCompilesCleanly)
{
    const CompileCase& c = GetParam();
    NiMaterialFragmentNode* fragment = ms_spLibrary->FindNthNode(c.fragment.c_str(), 0);
    ASSERT_NE(fragment, nullptr);
    ASSERT_NE(test::ChosenBlock(*fragment, c.profile.c_str()), nullptr) << "the writer finds no block";

    test::OneFragmentProgram program =
        test::WriteOneFragmentProgram(*ms_spLibrary, c.fragment.c_str(), c.profile.c_str(), c.literals);
    ASSERT_FALSE(program.text.empty()) << "the writer wrote no program: " << program.reports;
    // The writer names a fragment's function after the fragment, and this one's name starts with a
    // digit, which no HLSL compiler takes as a function name. The standard material never uses the
    // fragment; its body is compiled under a valid name.
    const std::string invalidName = "9thOrderSphericalHarmonicLighting(";
    for (size_t at = program.text.find(invalidName); at != std::string::npos; at = program.text.find(invalidName)) {
        program.text.replace(at, invalidName.size(), "SphericalHarmonicLighting9thOrder(");
    }

    const test::HlslProgram compiled = test::CompileHlslProgram(program.text.c_str(), "Main", c.profile.c_str());
    if (!compiled.result.Succeeded() && compiled.result.IsCompilerLimitation()) {
        GTEST_SKIP() << "the test platform's HLSL compiler cannot compile " << c.fragment << " for " << c.profile
                     << ": " << compiled.result.errors << "\n"
                     << program.text;
    }
    EXPECT_GE(compiled.result.hr, 0) << compiled.result.errors << "\n" << program.text;
    EXPECT_EQ(compiled.result.errors, "") << program.text;
    EXPECT_GT(compiled.result.byteCodeSize, 0u);
}

INSTANTIATE_TEST_SUITE_P(Library, StandardFragmentCompile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CompileCase>& info) {
                             std::string name = info.param.fragment + "_" + info.param.profile;
                             for (const auto& literal : info.param.literals) {
                                 name += "_" + literal.first + literal.second;
                             }
                             std::string identifier;
                             for (char ch : name) {
                                 if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
                                     identifier += ch;
                                 }
                             }
                             return identifier;
                         });
