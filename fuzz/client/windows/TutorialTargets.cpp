// The window library's fuzz executable: the tutorial indicator file.
//
// tutorial-indicator writes the input where the game looks for the file
// ("Data\Interface\Tutorial\TutorialIndicator.xml") and reads it into a new indicator set as the
// tutorial's start does, then walks every quest, state and step with its chain of conditions, finds
// each step again by its keys and runs a frame of the set. Seeds: documents with every element and
// attribute the reader knows, nested conditions among them.
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/support/FuzzDriver.h"

#include "client/windows/quest/tutorial/cIndicatorInfos.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

constexpr char kDiskPath[] = "Data/Interface/Tutorial/TutorialIndicator.xml";
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

Bytes Document(const std::string& quests)
{
    const std::string text = std::string(kDeclaration) + "<QUESTINDICATOR>" + quests + "</QUESTINDICATOR>";
    return Bytes(text.begin(), text.end());
}

std::vector<Bytes> IndicatorSeeds()
{
    const std::string steps =
        "<Trace idx=\"0\"><Tooltip img=\"a.tga\"/><Effect Type=\"Npc\" View=\"Show\" TargetID=\"5\"/>"
        "<TraceUI Win=\"Talk\" Type=\"quest\" Control=\"Btn\" TargetValue=\"9.7\" TargetValueSub=\"2\"/></Trace>"
        "<Trace idx=\"1\"><Effect Type=\"Monster\" View=\"Hide\" TargetID=\"12.9\"/>"
        "<TraceUI Win=\"Inven\" Type=\"Item\"/></Trace>";
    const std::string conditions =
        "<Trace idx=\"0\"><Condition Type=\"Map\" TargetMapIDX=\"3\"/><Condition Type=\"Unknown\"/>"
        "<Condition Type=\"gamepage\" PageName=\"pelkodatatradepage\"><Tooltip img=\"c.tga\"/>"
        "<Condition Type=\"ObjectNearCheck\" TargetType=\"Vokar\" TargetID=\"7\" Stop=\"TRUE\"/></Condition></Trace>"
        "<Trace idx=\"2\"><Condition Type=\"UI\" Win=\"Talk\" Control=\"Ok\" TargetType=\"vokar\" TargetID=\"4\">"
        "<TraceUI Win=\"Shop\" Type=\"Window\"/><Condition Type=\"ObjectTrace\" TargetType=\"NPC\" TargetID=\"3\"/>"
        "</Condition></Trace>"
        "<Trace idx=\"3\"><Condition Type=\"GamePage\" PageName=\"PelkoEnchantPage\"/></Trace>";
    return {
        Document("<Quest ID=\"7\"><Befor>" + steps + "</Befor><Accept>" + conditions +
                 "</Accept><Complete><Trace idx=\"0\"/></Complete></Quest>"),
        Document("<Quest ID=\"8\"><Accept>" + conditions + "</Accept></Quest><quest ID=\"9\"><BEFOR>" + steps +
                 "</BEFOR></quest><Quest><Befor><Trace idx=\"0\"/></Befor></Quest>"),
    };
}

// Conditions nested deeper than any document needs: the reader and the parser under it recurse per
// level.
std::vector<Bytes> IndicatorRegressions()
{
    std::string nested;
    constexpr int kDepth = 60000;
    for (int i = 0; i < kDepth; ++i) {
        nested += "<Condition Type=\"Map\" TargetMapIDX=\"3\">";
    }
    for (int i = 0; i < kDepth; ++i) {
        nested += "</Condition>";
    }
    return {Document("<Quest ID=\"7\"><Befor><Trace idx=\"0\">" + nested + "</Trace></Befor></Quest>")};
}

std::unique_ptr<test::TempDir> g_folder;
std::unique_ptr<test::ScopedCurrentDirectory> g_inFolder;

// Walks a step's chain of conditions; the chain ends (each condition owns the next).
void WalkConditions(const cIndicatorBase& step)
{
    for (const cTraceCondition* condition = step.GetCondition(); condition != nullptr;
         condition = condition->GetCondition()) {
        (void)condition->GetCheck();
        (void)condition->GetTraceData().kEffects.size();
    }
}

bool RunIndicator(const Bytes& input)
{
    g_folder->WriteFile(kDiskPath, input.data(), input.size());
    cIndicatorInfos set;
    set.LoadIndicatorFile();
    size_t steps = 0;
    for (const auto& [quest, states] : set.GetSteps()) {
        for (const auto& [state, traces] : states) {
            for (const auto& [index, trace] : traces) {
                if (trace == nullptr) {
                    fuzz::Fail("quest %d, state %d: step %d is empty", quest, state, index);
                }
                if (set.FindTrace(quest, state, index) != trace.get()) {
                    fuzz::Fail("quest %d, state %d: step %d is not found again", quest, state, index);
                }
                WalkConditions(*trace);
                ++steps;
            }
        }
    }
    if (steps > input.size()) {
        fuzz::Fail("%zu steps from %zu bytes", steps, input.size());
    }
    set.Update(0.1f);
    return steps > 0;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target indicator;
    indicator.name = "tutorial-indicator";
    indicator.what = "the tutorial indicator file: read into the indicator set, every step and condition walked";
    indicator.makeSeeds = IndicatorSeeds;
    indicator.makeRegressions = IndicatorRegressions;
    indicator.run = RunIndicator;
    indicator.setUp = [] {
        // The steps are engine objects: they come from the engine's allocator.
        engine_fuzz::StartEngine();
        g_folder = std::make_unique<test::TempDir>();
        g_inFolder = std::make_unique<test::ScopedCurrentDirectory>(g_folder->Path());
    };
    indicator.tearDown = [] {
        g_inFolder.reset();
        g_folder.reset();
        engine_fuzz::StopEngine();
    };
    return fuzz::RunFuzzTargets(argc, argv, {indicator});
}
