// Generate: ordering the nodes, naming the values and writing the program text.
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/material/NiMaterialFragmentNode.h"
#include "engine/material/NiMaterialProgramWriter.h"
#include "engine/material/NiMaterialResourceConsumerNode.h"
#include "engine/material/NiMaterialResourceProducerNode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t SECTION_CAPACITY = 1024;
constexpr uint32_t CALL_LINE_WIDTH = 80;  // a call wraps before an argument that would reach this
constexpr const char* SEPARATOR =
    "//---------------------------------------------------------------------------\n";

// Turns a null string into "", so the result can go straight to strcmp or std::string.
const char* TextOf(const NiSharedString& text)
{
    return text.IsNull() ? "" : text.CStr();
}

bool HasText(const NiSharedString& text)
{
    return text.GetLength() > 0;
}

// A producer without an interface type compares as "" and matches none of the names asked for, so
// its outputs are handled as stage inputs.
bool IsInterfaceType(const NiMaterialResourceProducerNode* producer, const char* type)
{
    return std::strcmp(TextOf(producer->GetInterfaceType()), type) == 0;
}

// "<type> <variable>", with "[count]" for an array.
std::string Declaration(const NiMaterialResource& resource)
{
    std::string text = std::string(TextOf(resource.GetType())) + " " + TextOf(resource.GetVariable());
    // A single value carries no brackets. Type "float4x4", variable "Bones" and count 30 give
    // "float4x4 Bones[30]".
    if (resource.GetCount() != 1) {
        // Appended piece by piece: GCC 12's -O3 flags `"[" + std::string` with a false -Wrestrict.
        text += '[';
        text += std::to_string(resource.GetCount());
        text += ']';
    }
    return text;
}

// A literal: the type followed by the parenthesised value, "float3(0,0,0)".
std::string Literal(const NiMaterialResource& resource)
{
    // The default value must carry its own parentheses, since only the type is put before it:
    // "float3" and "(0,0,0)" make "float3(0,0,0)".
    return std::string(TextOf(resource.GetType())) + TextOf(resource.GetDefaultValue());
}

} // namespace

// The state of one Generate: the five sections, the members of the two structures and the code
// blocks already written.
class NiMaterialProgramWriter::ProgramText {
public:
    // Opens all five sections at once, so later steps only append, in whatever order they run. The
    // cache is dereferenced here, so Generate has to test it for null first.
    ProgramText(NiMaterialProgramWriter& writer, const char* programName, NiGPUProgramCache::UniformList& uniforms)
        : m_kWriter(writer),
          m_kCache(*writer.m_spProgramCache),
          m_pcProgramName(programName ? programName : ""),
          m_kUniforms(uniforms),
          m_kLanguage(m_kCache.GetShaderLanguage()),
          m_kHeader(SECTION_CAPACITY),
          m_kFunctions(SECTION_CAPACITY),
          m_kInput(SECTION_CAPACITY),
          m_kOutput(SECTION_CAPACITY),
          m_kMain(SECTION_CAPACITY)
    {
        m_kHeader += "/*\nShader description:\n";
        m_kHeader += writer.m_kDescription;
        m_kHeader += "\n*/\n\n";
        AppendHeading(m_kHeader, "// Constant variables:\n");
        AppendHeading(m_kFunctions, "// Functions:\n");
        AppendHeading(m_kInput, "// Input:\n");
        // Left open here; WriteMembers adds the members and the closing brace, for this structure
        // and for Output.
        m_kInput += "struct Input\n{\n";
        AppendHeading(m_kOutput, "// Output:\n");
        m_kOutput += "struct Output\n{\n";
        AppendHeading(m_kMain, "// Main():\n");
        // Main also stays open until WriteMain adds the return and the closing brace.
        m_kMain += "Output Main(Input In)\n{\n    Output Out;\n";
    }

    bool OrderNodes();
    bool NameValues();
    void WriteConstants();
    void WriteStructures();
    bool WriteMain();
    NiTextString Join() const;

private:
    static void AppendHeading(NiTextString& section, const char* title)
    {
        section += SEPARATOR;
        section += title;
        section += SEPARATOR;
        section += "\n";
    }

    bool IsOrdered(const NiMaterialNode* node) const
    {
        // A null node counts as not ordered, so a link without a source node keeps its target from
        // ever becoming ready.
        return node && std::find(m_kOrder.begin(), m_kOrder.end(), node) != m_kOrder.end();
    }
    bool IsReady(const NiMaterialNode& node) const;

    void NameConsumer(NiMaterialNode& node);
    void NameProducer(NiMaterialResourceProducerNode& node);
    void WriteFunction(const NiMaterialFragmentNode& node, const NiFragmentCodeBlock& block);
    bool WriteCall(NiMaterialFragmentNode& node, int call);
    void WriteAssignments(NiMaterialNode& node);
    bool InputArgument(const NiMaterialResource& input, std::string& argument) const;
    void WriteMembers(NiTextString& section, std::vector<NiMaterialResource*>& members) const;

    NiMaterialProgramWriter& m_kWriter;
    // Must stay declared before m_kLanguage, whose initialiser calls it; members are initialised
    // in order of declaration.
    NiGPUProgramCache& m_kCache;
    // Not copied, so the caller's string has to outlive this object. It is used only in error
    // reports, where a null name becomes "".
    const char* m_pcProgramName;
    NiGPUProgramCache::UniformList& m_kUniforms;
    NiSharedString m_kLanguage;

    NiTextString m_kHeader;
    NiTextString m_kFunctions;
    NiTextString m_kInput;
    NiTextString m_kOutput;
    NiTextString m_kMain;

    // Plain pointers: the writer's own lists keep the nodes and resources alive while the text is
    // made.
    std::vector<NiMaterialNode*> m_kOrder;
    std::vector<NiMaterialResource*> m_kInputMembers;
    std::vector<NiMaterialResource*> m_kOutputMembers;
    std::vector<const NiFragmentCodeBlock*> m_kWrittenBlocks;
};

// --- ordering ----------------------------------------------------------------------------------------

bool NiMaterialProgramWriter::ProgramText::IsReady(const NiMaterialNode& node) const
{
    // Only the first link into each input counts.
    for (uint32_t i = 0; i < node.GetInputResourceCount(); ++i) {
        // An input without a link holds nothing back; for a fragment, InputArgument later falls
        // back on the input's default value.
        const NiMaterialLink* link = m_kWriter.GetNthLinkTo(node.GetInputResource(i), 0);
        if (link && !IsOrdered(link->GetSourceNode())) {
            return false;
        }
    }
    return true;
}

// Builds m_kOrder so that a node follows the source of the first link into each of its inputs.
// WriteMain depends on this: a call can only read a value that an earlier call has produced and
// named.
bool NiMaterialProgramWriter::ProgramText::OrderNodes()
{
    std::vector<NiMaterialNode*> pending;
    for (uint32_t i = 0; i < m_kWriter.m_kNodes.GetSize(); ++i) {
        if (NiMaterialNode* node = m_kWriter.m_kNodes.Get(i)) {
            pending.push_back(node);
        }
    }
    while (!pending.empty()) {
        bool moved = false;
        // A pass over the pending nodes: after a ready node leaves, the pass goes on at the next
        // position, so the node that slid into its place waits for the next pass. The call order
        // (and so the call numbers) depends on this.
        for (size_t i = 0; i < pending.size(); ++i) {
            if (IsReady(*pending[i])) {
                m_kOrder.push_back(pending[i]);
                // With A, B, C all ready, A leaves at position 0, B slides there, and position 1
                // now holds C. This pass takes A and C, the next takes B, giving the order A, C,
                // B.
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                moved = true;
            }
        }
        // A pass that moves nothing would repeat without end, since readiness changes only when
        // m_kOrder grows.
        if (!moved) {
            // Every pending node waits for another pending node (a cycle), or for a node that is
            // not in the program: no order exists.
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR: NiMaterialProgramWriter::Generate\n"
                                          "    Failed to order the nodes of %s\n"
                                          "    Node %s waits on a cycle or on a node outside the program\n",
                                          m_pcProgramName, TextOf(pending.front()->GetName()));
            return false;
        }
    }
    return true;
}

// --- naming ------------------------------------------------------------------------------------------

void NiMaterialProgramWriter::ProgramText::NameConsumer(NiMaterialNode& node)
{
    for (uint32_t i = 0; i < node.GetInputResourceCount(); ++i) {
        NiMaterialResource* input = node.GetInputResource(i);
        m_kOutputMembers.push_back(input);
        const NiSharedString name = ("Out." + std::string(TextOf(input->GetVariable()))).c_str();
        for (uint32_t n = 0; NiMaterialLink* link = m_kWriter.GetNthLinkTo(input, n); ++n) {
            link->SetVariableName(name);
        }
        // Covers links that use this input as their source: they read the value back from the
        // output member, unless they already have a name.
        m_kWriter.SetVariablesFrom(input, name, false);
    }
}

// Sorts each output into the uniform list, the stage inputs or neither, and names every link
// leaving it. Uniforms and statics keep the bare variable, while stage inputs get "In." before it,
// as they are reached through Main's parameter.
void NiMaterialProgramWriter::ProgramText::NameProducer(NiMaterialResourceProducerNode& node)
{
    for (uint32_t i = 0; i < node.GetOutputResourceCount(); ++i) {
        NiMaterialResource* output = node.GetOutputResource(i);
        NiSharedString name = output->GetVariable();
        if (IsInterfaceType(&node, "Uniform")) {
            // The order of addition here is both the order of the constant declarations and the
            // order of the list handed to the cache.
            m_kUniforms.Add(output);
        } else if (!IsInterfaceType(&node, "Static")) {
            m_kInputMembers.push_back(output);
            name = ("In." + std::string(TextOf(output->GetVariable()))).c_str();
        }
        // For a Static output with an empty variable the links stay unnamed, and InputArgument
        // then writes the output's default value as a literal.
        m_kWriter.SetVariablesFrom(output, name, true);
    }
}

// Runs after OrderNodes, since it walks m_kOrder, and before every other writing step: it fills
// the uniform list and both member lists and puts the names on the links. Functions are written on
// the way, in the order their blocks are first met.
bool NiMaterialProgramWriter::ProgramText::NameValues()
{
    const NiSharedString& platform = m_kWriter.m_kPlatform;
    for (NiMaterialNode* node : m_kOrder) {
        if (NiMaterialResourceConsumerNode::Cast(node)) {
            NameConsumer(*node);
        } else if (NiMaterialResourceProducerNode* producer = NiMaterialResourceProducerNode::Cast(node)) {
            NameProducer(*producer);
        } else if (NiMaterialFragmentNode::IsFragment(node)) {
            auto* fragment = static_cast<NiMaterialFragmentNode*>(node);
            const NiFragmentCodeBlock* block =
                fragment->FindCodeBlock(m_kLanguage, platform, m_kCache.GetAcceptedProfiles());
            if (!block) {
                NiShaderRegistry::ReportError(1, 0,
                                              "* ERROR: NiMaterialProgramWriter::Generate\n"
                                              "    Fragment %s of %s has no code for %s on %s\n",
                                              TextOf(fragment->GetName()), m_pcProgramName, TextOf(m_kLanguage),
                                              TextOf(platform));
                return false;
            }
            // Compared by address, so clones that share a block get one function. That function
            // bears the name of the first node met, while WriteCall uses each node's own name;
            // nodes sharing a block must therefore have the same name and the same parameters.
            if (std::find(m_kWrittenBlocks.begin(), m_kWrittenBlocks.end(), block) == m_kWrittenBlocks.end()) {
                m_kWrittenBlocks.push_back(block);
                WriteFunction(*fragment, *block);
            }
        }
    }
    return true;
}

// --- sections ----------------------------------------------------------------------------------------

void NiMaterialProgramWriter::ProgramText::WriteFunction(const NiMaterialFragmentNode& node,
                                                         const NiFragmentCodeBlock& block)
{
    if (!node.GetDescription().IsEmpty()) {
        m_kFunctions += "/*\n";
        m_kFunctions += node.GetDescription();
        m_kFunctions += "\n*/\n";
    }
    m_kFunctions += "\nvoid ";
    m_kFunctions += node.GetName();
    m_kFunctions += "(";
    // Empty only before the first parameter and carried over into the outputs, so a node without
    // inputs gets no leading comma.
    const char* separator = "";
    for (uint32_t i = 0; i < node.GetInputResourceCount(); ++i) {
        m_kFunctions += separator;
        m_kFunctions += Declaration(*node.GetInputResource(i)).c_str();
        separator = ",\n    ";
    }
    for (uint32_t i = 0; i < node.GetOutputResourceCount(); ++i) {
        m_kFunctions += separator;
        // Inputs come first, then outputs marked "out". WriteCall passes its arguments by position
        // in this same order, so the two must change together.
        m_kFunctions += "out ";
        m_kFunctions += Declaration(*node.GetOutputResource(i)).c_str();
        separator = ",\n    ";
    }
    m_kFunctions += ")\n{\n";
    m_kFunctions += block.GetText();
    m_kFunctions += "\n}\n";
    m_kFunctions += SEPARATOR;
}

// Needs the complete uniform list, so it comes after NameValues. It appends to the header section,
// which already ends with the constants heading.
void NiMaterialProgramWriter::ProgramText::WriteConstants()
{
    for (uint32_t i = 0; i < m_kUniforms.GetCount(); ++i) {
        m_kHeader += Declaration(*m_kUniforms.Get(i)).c_str();
        m_kHeader += ";\n";
    }
}

void NiMaterialProgramWriter::ProgramText::WriteMembers(NiTextString& section,
                                                       std::vector<NiMaterialResource*>& members) const
{
    // The sort brings members of equal usage together, which the numbering below relies on. Being
    // stable, it keeps members of the same usage in the order NameValues met them, so the numbers
    // stay the same from run to run.
    std::stable_sort(members.begin(), members.end(), [this](const NiMaterialResource* a, const NiMaterialResource* b) {
        return m_kCache.GetSemanticUsage(a->GetSemantic()) < m_kCache.GetSemanticUsage(b->GetSemantic());
    });
    const char* previous = nullptr;
    int number = 0;
    for (const NiMaterialResource* member : members) {
        const char* semantic = m_kCache.GetSemanticName(member->GetSemantic());
        // Counts up while the semantic name repeats and starts again at 0 when it changes: names
        // TEXCOORD, TEXCOORD, COLOR become TEXCOORD0, TEXCOORD1, COLOR0.
        number = (previous && std::strcmp(previous, semantic) == 0) ? number + 1 : 0;
        previous = semantic;
        section += "    ";
        section += TextOf(member->GetType());
        section += " ";
        section += TextOf(member->GetVariable());
        section += " : ";
        section += semantic;
        section += NiTextString::FromInt(number);
        section += ";\n";
    }
    section += "\n};\n\n";
}

void NiMaterialProgramWriter::ProgramText::WriteStructures()
{
    WriteMembers(m_kInput, m_kInputMembers);
    WriteMembers(m_kOutput, m_kOutputMembers);
}

// Tries the sources of a value from best to last: a name on a link into the input, the default of
// the linked output, a name on another link from that output, then the input's own default. False
// means that none of them exists.
bool NiMaterialProgramWriter::ProgramText::InputArgument(const NiMaterialResource& input,
                                                         std::string& argument) const
{
    for (uint32_t n = 0; const NiMaterialLink* link = m_kWriter.GetNthLinkTo(&input, n); ++n) {
        if (HasText(link->GetVariableName())) {
            argument = link->GetVariableName().CStr();
            return true;
        }
    }
    // Reached when no link into the input has a name. Only the first link is followed, the same
    // one IsReady waits for, so its source has already been ordered.
    if (const NiMaterialLink* first = m_kWriter.GetNthLinkTo(&input, 0)) {
        const NiMaterialResource* source = first->GetSourceResource();
        if (HasText(source->GetDefaultValue())) {
            argument = Literal(*source);
            return true;
        }
        // An output feeding both a stage output and this input has "Out.<variable>" on the first
        // link and nothing on the second. The value was written to that member, so it is read back
        // from there.
        for (uint32_t n = 0; const NiMaterialLink* link = m_kWriter.GetNthLinkFrom(source, n); ++n) {
            if (HasText(link->GetVariableName())) {
                argument = link->GetVariableName().CStr();
                return true;
            }
        }
    }
    if (HasText(input.GetDefaultValue())) {
        argument = Literal(input);
        return true;
    }
    return false;
}

// Gathers the arguments before any text is added to Main, so a failed input leaves no half-written
// call. Naming an output here is what lets later calls find it, which is why the calls must be
// made in m_kOrder order.
bool NiMaterialProgramWriter::ProgramText::WriteCall(NiMaterialFragmentNode& node, int call)
{
    std::vector<std::string> arguments;
    std::string declarations;
    for (uint32_t i = 0; i < node.GetInputResourceCount(); ++i) {
        const NiMaterialResource* input = node.GetInputResource(i);
        std::string argument;
        if (!InputArgument(*input, argument)) {
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR: NiMaterialProgramWriter::Generate\n"
                                          "    Nothing feeds input %s of %s (call #%d) in %s\n",
                                          TextOf(input->GetVariable()), TextOf(node.GetName()), call,
                                          m_pcProgramName);
            return false;
        }
        arguments.push_back(std::move(argument));
    }
    for (uint32_t i = 0; i < node.GetOutputResourceCount(); ++i) {
        NiMaterialResource* output = node.GetOutputResource(i);
        std::string argument;
        // A name already on a link, such as the one NameConsumer gives, is used directly as the
        // place the function writes to.
        for (uint32_t n = 0; const NiMaterialLink* link = m_kWriter.GetNthLinkFrom(output, n); ++n) {
            if (HasText(link->GetVariableName())) {
                argument = link->GetVariableName().CStr();
                break;
            }
        }
        if (argument.empty()) {
            // Nothing names the value yet: a local of this call carries it.
            argument = std::string(TextOf(output->GetVariable())) + "_CallOut" + std::to_string(call);
            declarations += "    " + std::string(TextOf(output->GetType())) + " " + argument + ";\n";
            // Puts the local's name on every link leaving the output, where InputArgument of the
            // later calls picks it up.
            m_kWriter.SetVariablesFrom(output, argument.c_str(), true);
        }
        arguments.push_back(std::move(argument));
    }

    std::string line = "    " + std::string(TextOf(node.GetName())) + "(";
    size_t width = line.size();
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        // The width counts the line's start and the argument texts. With "    TransformNormal(" at
        // 20, an argument of 59 characters gives 79 and stays; one of 60 gives 80 and moves to the
        // next line.
        if (width + arguments[i].size() < CALL_LINE_WIDTH) {
            width += arguments[i].size();
        } else {
            line += "\n        ";
            // The new line starts with 8 spaces of indent, which count towards its width.
            width = arguments[i].size() + 8;
        }
        line += arguments[i];
    }
    line += ");";

    m_kMain += ("\t// Function call #" + std::to_string(call) + "\n").c_str();
    // The locals are declared right before the call that fills them, and so ahead of every later
    // call that reads them.
    m_kMain += declarations.c_str();
    m_kMain += line.c_str();
    m_kMain += "\n";
    return true;
}

// Writes the stage outputs that come straight from a producer, with no fragment between. An input
// with several producer links gets one assignment for each, in link order, so the last one holds.
void NiMaterialProgramWriter::ProgramText::WriteAssignments(NiMaterialNode& node)
{
    for (uint32_t i = 0; i < node.GetInputResourceCount(); ++i) {
        const NiMaterialResource* input = node.GetInputResource(i);
        for (uint32_t n = 0; const NiMaterialLink* link = m_kWriter.GetNthLinkTo(input, n); ++n) {
            NiMaterialResourceProducerNode* producer = NiMaterialResourceProducerNode::Cast(link->GetSourceNode());
            if (!producer) {
                continue;  // a fragment writes into Out. itself through its output argument
            }
            // The value is worked out again from the source, because NameConsumer has put the
            // target's own "Out." name on the link; using that name would assign the member to
            // itself.
            const NiMaterialResource& source = *link->GetSourceResource();
            std::string value;
            if (IsInterfaceType(producer, "Static")) {
                value = Literal(source);
            } else if (IsInterfaceType(producer, "Uniform")) {
                value = TextOf(source.GetVariable());
            } else {
                value = "In." + std::string(TextOf(source.GetVariable()));
            }
            m_kMain += ("    Out." + std::string(TextOf(input->GetVariable())) + " = " + value + ";\n").c_str();
        }
    }
}

// Walks the nodes in order and numbers only the fragment calls, from 0. A consumer's assignments
// are written at its own place in the order.
bool NiMaterialProgramWriter::ProgramText::WriteMain()
{
    int call = 0;
    for (NiMaterialNode* node : m_kOrder) {
        if (NiMaterialFragmentNode::IsFragment(node)) {
            if (!WriteCall(*static_cast<NiMaterialFragmentNode*>(node), call)) {
                return false;
            }
            m_kMain += "\n";
            ++call;
        } else if (NiMaterialResourceConsumerNode::Cast(node)) {
            WriteAssignments(*node);
        }
    }
    m_kMain += "    return Out;\n}\n\n";
    return true;
}

// HLSL needs names declared before use: constants come ahead of the functions that may read them,
// and the functions and both structures ahead of Main. The summed lengths give the result room for
// all five sections.
NiTextString NiMaterialProgramWriter::ProgramText::Join() const
{
    NiTextString program(m_kHeader.Length() + m_kFunctions.Length() + m_kInput.Length() + m_kOutput.Length() +
                         m_kMain.Length());
    program += m_kHeader;
    program += m_kFunctions;
    program += m_kInput;
    program += m_kOutput;
    program += m_kMain;
    return program;
}

// --- Generate ----------------------------------------------------------------------------------------

NiGPUProgramPtr NiMaterialProgramWriter::Generate(const char* programName, NiGPUProgramCache::UniformList& uniforms)
{
    // Leaves before `uniforms` is touched. The cache test also guards the ProgramText constructor,
    // which dereferences the cache.
    if (m_kLinks.GetSize() == 0 || !m_spProgramCache) {
        return nullptr;
    }
    ProgramText text(*this, programName, uniforms);
    // Must come before NameValues, which adds this program's uniforms to the same list.
    uniforms.Clear();
    // The names given from here on stay on the links. A second run over the same graph would find
    // the "_CallOut" names already there and would not declare those locals again, so a graph
    // serves for one Generate.
    if (!text.OrderNodes() || !text.NameValues()) {
        return nullptr;
    }
    text.WriteConstants();
    text.WriteStructures();
    if (!text.WriteMain()) {
        return nullptr;
    }
    // Held in a local so that the text pointer stays valid for the whole call to the cache.
    const NiTextString program = text.Join();
    return m_spProgramCache->GenerateProgram(programName, program.GetText(), uniforms);
}
