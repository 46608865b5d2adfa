// Standard fragments of plain arithmetic, with which program builders join values: add, multiply,
// scale, saturate, lerp and normalise at each width, two colour operations and the width
// conversions.
#include "engine/material/NiStandardFragmentData.h"

#include <iterator>

namespace {

// The widths of a family, widest first, with the suffix each gives the fragment name.
struct Width {
    // Joined to the family prefix to form the name, so "Add" and "Float3" give "AddFloat3". The
    // result must match a name in the library order letter for letter.
    const char* suffix;
    // The HLSL type, used both for the declared inputs and outputs and for the wording of the
    // description.
    const char* type;
};

// The order matters: a family takes its first entries by count, so a count of 3 gives Float4,
// Float3 and Float2 and leaves out Float. The one-component entry must stay last.
constexpr Width ALL_WIDTHS[] = {{"Float4", "float4"}, {"Float3", "float3"}, {"Float2", "float2"}, {"Float", "float"}};
// The scale and normalise forms have no one-component member.
constexpr size_t VECTOR_WIDTHS = 3;

// Selects the set of inputs and outputs in FamilyMember. A new value needs a case there, or its
// fragments get no inputs and just the common Output.
enum class Operation { Add, Multiply, Scale, Saturate, Lerp, Normalize };

// One row describes the same operation at several widths. The six rows give 4 + 4 + 3 + 4 + 4 + 3
// = 22 fragments.
struct Family {
    Operation operation;
    const char* prefix;
    const char* fragmentType;
    // How many entries of ALL_WIDTHS to use, counted from the widest; it must not exceed the size
    // of that array.
    size_t widths;
    const char* sentence;  // completed by the width: "adds two float3's"
    // One text serves every width, because the HLSL operators and intrinsics used here accept
    // scalars and vectors alike. Its variable names must be those that FamilyMember declares for
    // the operation.
    const char* text;
};

constexpr Family FAMILIES[] = {
    {Operation::Add, "Add", "Pixel/Vertex", std::size(ALL_WIDTHS), "adds two %s's", R"(
    Output = V1 + V2;
    )"},
    {Operation::Multiply, "Multiply", "Pixel/Vertex", std::size(ALL_WIDTHS), "multiplies two %s's component by component", R"(
    Output = V1 * V2;
    )"},
    {Operation::Scale, "Scale", "Pixel/Vertex", VECTOR_WIDTHS, "scales a %s by a float", R"(
    Output = Scale * V1;
    )"},
    {Operation::Saturate, "Saturate", "Pixel/Vertex", std::size(ALL_WIDTHS), "clamps a %s to [0, 1]", R"(
    Output = saturate(V1);
    )"},
    {Operation::Lerp, "Lerp", "Pixel/Vertex", std::size(ALL_WIDTHS), "linearly interpolates between two %s's", R"(
    Output = lerp(V1, V2, LerpAmount);
    )"},
    {Operation::Normalize, "Normalize", "Vertex/Pixel", VECTOR_WIDTHS, "normalizes a %s", R"(
    VectorOut = normalize(VectorIn);
    )"},
};

// Puts the type in place of the first "%s" and wraps the result as a sentence: "adds two %s's"
// with "float3" becomes "This fragment adds two float3's." The pattern must contain "%s", because
// replace throws std::out_of_range when find has found nothing.
std::string Sentence(const char* pattern, const char* type)
{
    std::string sentence = pattern;
    sentence.replace(sentence.find("%s"), 2, type);
    return "\n    This fragment " + sentence + ".\n    ";
}

// Builds the description of one family at one width. Name, sentence and code come straight from
// the two rows; the inputs and outputs depend on the operation and are filled in by the switch.
NiStandardFragmentData FamilyMember(const Family& family, const Width& width)
{
    // The two empty lists are the inputs and outputs, which stay empty until the switch has run.
    NiStandardFragmentData data{family.fragmentType,
                                std::string(family.prefix) + width.suffix,
                                Sentence(family.sentence, width.type),
                                {},
                                {},
                                {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, family.text}}};
    switch (family.operation) {
    case Operation::Add:
    case Operation::Multiply:
        data.inputs = {{"V1", width.type}, {"V2", width.type}};
        break;
    case Operation::Scale:
        // The factor is a plain float at each width, so all components are scaled equally.
        data.inputs = {{"V1", width.type}, {"Scale", "float"}};
        break;
    case Operation::Saturate:
        data.inputs = {{"V1", width.type}};
        break;
    case Operation::Lerp:
        // The two nullptr entries only hold the places before the default value. An amount of 0
        // gives V1 and 1 gives V2; the default of 0.5 gives the midpoint, so 2 and 6 give 4.
        data.inputs = {{"V1", width.type}, {"V2", width.type}, {"LerpAmount", "float", nullptr, nullptr, "(0.5)"}};
        break;
    case Operation::Normalize:
        data.inputs = {{"VectorIn", width.type}};
        data.outputs = {{"VectorOut", width.type}};
        // Returns early because this family names its output VectorOut; going on would replace it
        // with the common Output, which its text never assigns.
        return data;
    }
    data.outputs = {{"Output", width.type}};
    return data;
}

// The clamp covers the sum and not the product. With V1 = 0.8, V2 = 0.7 and Scalar = 0.5 the sum
// 1.2 is cut to 1 and the output is 0.8, so a non-negative V1 is never brightened.
constexpr const char* MULTIPLY_SCALAR_SAT_ADD_FLOAT3 = R"(
    Output = V1 * saturate(V2.rgb + Scalar);
    )";

// Nothing is clamped here: 0.5 * 0.5 + 1.0 gives 1.25, and a caller that needs [0, 1] has to
// saturate afterwards.
constexpr const char* MULTIPLY_ADD_FLOAT3 = R"(
    Output = (V1 * V2) + V3;
    )";

// One row for each conversion. These are not part of the families because input and output differ
// in type and each has its own swizzle.
struct Conversion {
    const char* name;
    const char* inputType;
    // Must have as many components as inputType, such as four numbers for a float4.
    const char* inputDefault;
    const char* outputType;
    const char* description;
    const char* text;
};

// The widening rows repeat the red component, so 0.25 becomes (0.25, 0.25, 0.25). The narrowing
// rows keep red and drop the rest: (0.2, 0.4, 0.6, 0.8) becomes 0.2, with no averaging.
constexpr Conversion CONVERSIONS[] = {
    {"FloatToFloat3", "float", "(1.0)", "float3", R"(
    This fragment widens a float to a float3 by repeating it.
    )",
     R"(
    Output = Input.rrr;
    )"},
    {"FloatToFloat4", "float", "(1.0)", "float4", R"(
    This fragment widens a float to a float4 by repeating it.
    )",
     R"(
    Output = Input.rrrr;
    )"},
    {"Float4ToFloat", "float4", "(1.0, 1.0, 1.0, 1.0)", "float", R"(
    This fragment narrows a float4 to its first component.
    )",
     R"(
    Output = Input.r;
    )"},
    {"Float3ToFloat", "float3", "(1.0, 1.0, 1.0)", "float", R"(
    This fragment narrows a float3 to its first component.
    )",
     R"(
    Output = Input.r;
    )"},
};

} // namespace

// Appends 28 descriptions: 22 family members, the two colour operations and the four conversions.
// A change in that number has to be matched in the library order and the fragment count.
void AppendArithmeticFragments(NiStandardFragmentDataList& fragments)
{
    for (const Family& family : FAMILIES) {
        for (size_t i = 0; i < family.widths; ++i) {
            fragments.push_back(FamilyMember(family, ALL_WIDTHS[i]));
        }
    }

    // With the default values the result is 1 * saturate(1 + 0) = 1, so V2 and Scalar leave V1 as
    // it is until they are given other values.
    fragments.push_back({"Pixel",
                     "MultiplyScalarSatAddFloat3",
                     R"(
    This fragment accumulates into the current colour with the sampled texture colour: the
    current colour is modulated by the sampled colour plus a scalar, clamped to [0, 1]. The input
    alpha is kept; all values here have three components.
    )",
                     {{"V1", "float3", "Color", nullptr, "(1.0, 1.0, 1.0)"},
                      {"V2", "float3", "Color", nullptr, "(1.0, 1.0, 1.0)"},
                      {"Scalar", "float", "Scalar", nullptr, "(0.0)"}},
                     {{"Output", "float3", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, MULTIPLY_SCALAR_SAT_ADD_FLOAT3}}});

    fragments.push_back({"Vertex/Pixel",
                     "MultiplyAddFloat3",
                     R"(
    This fragment multiplies and adds three-component values: Output = (V1 * V2) + V3.
    )",
                     {{"V1", "float3", "Color", nullptr, "(1.0, 1.0, 1.0)"},
                      {"V2", "float3", "Color", nullptr, "(1.0, 1.0, 1.0)"},
                      {"V3", "float3", "Scalar", nullptr, "(1.0, 1.0, 1.0)"}},
                     {{"Output", "float3", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, MULTIPLY_ADD_FLOAT3}}});

    // The conversions share one shape, a single Input and a single Output, so just the types, the
    // default and the text vary.
    for (const Conversion& conversion : CONVERSIONS) {
        fragments.push_back({"Vertex/Pixel",
                         conversion.name,
                         conversion.description,
                         {{"Input", conversion.inputType, "Color", nullptr, conversion.inputDefault}},
                         {{"Output", conversion.outputType, "Color"}},
                         {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, conversion.text}}});
    }
}
