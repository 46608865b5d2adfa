/*
 * Builds a small node graph around one library fragment and has the program writer turn it into
 * program text for a test to inspect. WriteOneFragmentProgram adds the producer nodes, the
 * fragment and a consumer node to the writer, links their resources, generates, and then reads the
 * text back from the requests the test cache recorded. AcceptedTargets supplies the target list
 * both to that cache and to ChosenBlock. A missing fragment or a refused link ends the work early,
 * with the reason in the reports and no text.
 */
#include "OneFragmentProgram.h"

#include "TestProgramCache.h"

#include "support/engine/ShaderReportRecorder.h"

#include "engine/material/NiMaterialProgramWriter.h"
#include "engine/material/NiMaterialResourceConsumerNode.h"
#include "engine/material/NiMaterialResourceProducerNode.h"

#include <cstring>

namespace test {

// The four listed profiles give string literals, but any other one gives back the caller's own
// pointer, so that string must outlive the vector. For example "vs_1_1" yields a list holding only
// itself.
std::vector<const char*> AcceptedTargets(const char* profile)
{
    const std::string name = profile;
    if (name == "vs_2_0") {
        return {"vs_2_0", "vs_1_1"};
    }
    if (name == "vs_3_0") {
        return {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"};
    }
    if (name == "ps_2_0") {
        return {"ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"};
    }
    if (name == "ps_3_0") {
        return {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"};
    }
    return {profile};
}

// Only the first three characters count, so WriteOneFragmentProgram treats a profile without the
// "vs_" prefix as a pixel program.
bool IsVertexProfile(const char* profile)
{
    return std::strncmp(profile, "vs_", 3) == 0;
}

const NiFragmentCodeBlock* ChosenBlock(const NiMaterialFragmentNode& fragment, const char* profile)
{
    NiMaterialFragmentNode::TargetList targets;
    // The order of AcceptedTargets is kept, since it ranks the targets best first.
    for (const char* target : AcceptedTargets(profile)) {
        targets.Add(NiSharedString(target));
    }
    return fragment.FindCodeBlock("hlsl", "DX9", targets);
}

OneFragmentProgram WriteOneFragmentProgram(const NiFragmentLibrary& library, const char* fragmentName,
                                           const char* profile, const LiteralInputs& literals, const char* output)
{
    OneFragmentProgram result;
    ShaderReportRecorder reports;
    NiPointer<TestProgramCache> cache = new TestProgramCache(profile, AcceptedTargets(profile));
    NiMaterialProgramWriterPtr writer = new NiMaterialProgramWriter(cache);

    NiMaterialFragmentNodePtr fragment = library.GetNode(fragmentName, true);
    if (!fragment) {
        result.reports = std::string("no fragment ") + fragmentName;
        return result;
    }
    const bool vertex = IsVertexProfile(profile);
    NiMaterialResourceProducerNodePtr stageIn = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
    NiMaterialResourceProducerNodePtr uniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    NiMaterialResourceProducerNodePtr statics = new NiMaterialResourceProducerNode("Statics", "Static");
    NiMaterialResourceConsumerNodePtr stageOut =
        vertex ? new NiMaterialResourceConsumerNode("VertexOut", "Vertex")
               : new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
    if (vertex) {
        writer->AddNode(stageIn);
    }
    writer->AddNode(uniforms);
    writer->AddNode(statics);
    writer->AddNode(fragment);
    writer->AddNode(stageOut);

    bool linked = true;
    if (vertex) {
        NiMaterialResource* position = stageIn->CreateOutputResource("float4", "Position", "Local", "Position");
        // The &= does not short-circuit, so after a refused link the later ones are still
        // attempted, and the single check after the loops decides.
        linked &= writer->ConnectResources(
            position, stageOut->CreateInputResource("float4", "Position", "Proj", "ProjectedPosition"));
    }
    for (uint32_t i = 0; i < fragment->GetInputResourceCount(); ++i) {
        NiMaterialResource* input = fragment->GetInputResource(i);
        const std::string variable = input->GetVariable().CStr();
        const std::string* literal = nullptr;
        // The scan does not stop at a match, so when a variable is listed twice the last literal
        // wins.
        for (const auto& given : literals) {
            if (given.first == variable) {
                literal = &given.second;
            }
        }
        NiMaterialResource* source =
            literal ? statics->CreateStaticOutput(input->GetType(), literal->c_str())
                    : uniforms->CreateOutputResource(input->GetType(), nullptr, nullptr, ("g_" + variable).c_str(),
                                                     input->GetCount());
        linked &= writer->ConnectResources(source, input);
    }
    const char* semantic = vertex ? "TexCoord" : "Color";
    bool anyOutput = false;
    for (uint32_t i = 0; i < fragment->GetOutputResourceCount(); ++i) {
        NiMaterialResource* fragmentOutput = fragment->GetOutputResource(i);
        if (output && std::strcmp(fragmentOutput->GetVariable().CStr(), output) != 0) {
            continue;
        }
        linked &= writer->ConnectResources(
            fragmentOutput, stageOut->CreateInputResource(fragmentOutput->GetType(), semantic, nullptr,
                                                          fragmentOutput->GetVariable(), fragmentOutput->GetCount()));
        anyOutput = true;
    }
    if (!anyOutput && !vertex) {
        NiMaterialResource* colour = uniforms->CreateOutputResource("float4", nullptr, nullptr, "g_DrawnColor");
        linked &= writer->ConnectResources(colour, stageOut->CreateInputResource("float4", "Color", nullptr, "Color"));
    }
    if (!linked) {
        result.reports = "a link of the one-fragment program was refused";
        return result;
    }

    NiGPUProgramCache::UniformList uniformList;
    const std::string name = std::string("OneFragment-") + fragmentName + "-" + profile;
    NiGPUProgramPtr program = writer->Generate(name.c_str(), uniformList);
    // The newest request holds the text wanted here. The empty check must come first, because
    // back() on an empty vector is undefined. A null program leaves the text empty even if a
    // request was recorded.
    if (program && !cache->m_kRequests.empty()) {
        result.text = cache->m_kRequests.back().text;
    }
    // Reports are collected whether or not a program came out, so a test can see messages that
    // accompany a successful result too.
    for (const std::string& text : reports.GetTexts()) {
        result.reports += text;
    }
    uniformList.Clear();
    return result;
}

} // namespace test
