// The tutorial indicator file: the documents the loader takes or refuses, the steps and conditions it
// builds, and the archive's copy of the file before the disk's.
#include "client/windows/quest/tutorial/cIndicatorInfos.h"

#include "pack/PackArchives.h"
#include "pack/PackWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Writes an XML document to the relative path the indicator loader opens, makes the temporary
// directory current and has a new indicator set read it. The steps are then looked up by quest id,
// quest state and step index, and their target, picture, effects and conditions compared with the
// text. A refused document shows as a set without steps. The last test puts an archive in front of
// the disk file, told apart by the picture name.
constexpr char kDiskPath[] = "Data/Interface/Tutorial/TutorialIndicator.xml";
// The loader expects the declaration as the first node and the root after it, so a document
// without this line is refused whole.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Wraps the quests in the declaration and a root element, whose name a test can change to see
// whether it is accepted.
std::string Document(const std::string& strQuests, const char* szRoot = "QUESTINDICATOR")
{
    return std::string(kDeclaration) + "<" + szRoot + ">" + strQuests + "</" + szRoot + ">";
}

class TutorialIndicatorFile : public testing::Test {
protected:
    // The document written where the game looks for it, then read by a new indicator set.
    std::unique_ptr<cIndicatorInfos> Load(const std::string& strDocument)
    {
        // A second Load in the same test replaces the document of the first.
        m_kDir.WriteFile(kDiskPath, strDocument);
        // The loader's path is relative, so this directory has to be current while it reads. The
        // previous one comes back when Load returns.
        const test::ScopedCurrentDirectory kHere(m_kDir.Path());
        auto pSet = std::make_unique<cIndicatorInfos>();
        pSet->LoadIndicatorFile();
        return pSet;
    }

    test::TempDir m_kDir;
};

// Gives null for a missing step, so that a test can assert on it. The pointer leads into the set
// and is valid only as long as the set lives.
const sTraceData* StepData(const cIndicatorInfos& kSet, int32_t nQuest, int32_t nState, int32_t nIndex)
{
    const cTrace* pTrace = kSet.FindTrace(nQuest, nState, nIndex);
    return pTrace != nullptr ? &pTrace->GetTraceData() : nullptr;
}

TEST_F(TutorialIndicatorFile, ADocumentWithoutDeclarationLoadsNothingAndTheRootNameIgnoresCase)
{
    // The same valid quest is used with each wrapping, and the last load finds its step. The
    // earlier refusals therefore come from the wrapping and not from the quest.
    const std::string strQuest = "<Quest ID=\"10\"><Befor><Trace idx=\"0\"/></Befor></Quest>";
    EXPECT_TRUE(Load("<QUESTINDICATOR>" + strQuest + "</QUESTINDICATOR>")->GetSteps().empty())
        << "the root stands where the declaration should";
    EXPECT_TRUE(Load(Document(strQuest, "QuestList"))->GetSteps().empty()) << "another root name";
    EXPECT_TRUE(Load(std::string(kDeclaration) + "<QUESTINDICATOR><Quest ID=\"10\">")->GetSteps().empty())
        << "a broken document";
    EXPECT_NE(Load(Document(strQuest, "questindicator"))->FindTrace(10, 0, 0), nullptr);
}

TEST_F(TutorialIndicatorFile, ADocumentNestedThousandsDeepLoadsNothing)
{
    // The parser and the condition reader recurse once per level: without the depth check this runs out
    // of stack.
    const auto Nested = [](int nDepth) {
        // Every condition is opened inside the one before it and all are closed afterwards, so
        // nDepth is the real nesting and the document is well formed. Any refusal is due to the
        // depth.
        std::string strConditions;
        for (int i = 0; i < nDepth; ++i)
            strConditions += "<Condition Type=\"Map\" TargetMapIDX=\"3\">";
        for (int i = 0; i < nDepth; ++i)
            strConditions += "</Condition>";
        return Document("<Quest ID=\"7\"><Befor><Trace idx=\"0\">" + strConditions + "</Trace></Befor></Quest>");
    };
    // The whole document is refused, not merely cut off at the deepest level allowed.
    EXPECT_TRUE(Load(Nested(100000))->GetSteps().empty());

    // With the root, quest, state and step elements around them, twenty conditions make 24 levels,
    // which must stay within the limit.
    const auto pSet = Load(Nested(20));
    const cTrace* pTrace = pSet->FindTrace(7, cIndicatorInfos::STATE_BEFORE, 0);
    ASSERT_NE(pTrace, nullptr) << "twenty conditions deep is read";
    // Each condition holds at most one nested condition, so following the chain measures the depth
    // that was read.
    int nConditions = 0;
    for (const cTraceCondition* pCondition = pTrace->GetCondition(); pCondition != nullptr;
         pCondition = pCondition->GetCondition())
        ++nConditions;
    EXPECT_EQ(nConditions, 20);
}

TEST_F(TutorialIndicatorFile, TheFirstQuestOfAnIdWinsWithItsStatesAndSteps)
{
    // Quest 7 comes twice, one quest has no ID, and quest 8 mixes the case of its names, repeats a
    // state and has an element that is no state.
    const auto pSet = Load(Document(
        "<Quest ID=\"7\"><Accept><Trace idx=\"2\"><Tooltip img=\"first.tga\"/></Trace></Accept></Quest>"
        "<Quest ID=\"7\"><Accept><Trace idx=\"2\"><Tooltip img=\"second.tga\"/></Trace><Trace idx=\"3\"/></Accept>"
        "<Complete><Trace idx=\"0\"/></Complete></Quest>"
        "<Quest><Befor><Trace idx=\"0\"/></Befor></Quest>"
        "<quest ID=\"8\"><BEFOR><Trace/><Trace idx=\"0\"><Tooltip img=\"later.tga\"/></Trace></BEFOR>"
        "<Befor><Trace idx=\"5\"/></Befor><Other><Trace idx=\"6\"/></Other></quest>"));
    ASSERT_EQ(pSet->GetSteps().size(), 2U) << "the quest without an ID is ignored";
    const sTraceData* pFirst = StepData(*pSet, 7, cIndicatorInfos::STATE_ACCEPTED, 2);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->strTooltipImage, "first.tga");
    // Step 3 and the Complete state below stand only in the second quest 7. Nothing of a repeated
    // quest is merged into the first.
    EXPECT_EQ(pSet->FindTrace(7, cIndicatorInfos::STATE_ACCEPTED, 3), nullptr);
    EXPECT_EQ(pSet->GetSteps().at(7).count(cIndicatorInfos::STATE_COMPLETE), 0U);

    const sTraceData* pSecond = StepData(*pSet, 8, cIndicatorInfos::STATE_BEFORE, 0);
    // The step without idx comes first and takes index 0, so the later step with idx 0 and its
    // picture are dropped.
    ASSERT_NE(pSecond, nullptr) << "element names ignore case; a step without idx is index 0";
    EXPECT_EQ(pSecond->strTooltipImage, "") << "the first step of an index wins";
    EXPECT_EQ(pSet->FindTrace(8, cIndicatorInfos::STATE_BEFORE, 5), nullptr) << "the first element of a state wins";
    EXPECT_EQ(pSet->GetSteps().at(8).size(), 1U) << "other elements are no state";
}

// One step read from its "Trace" element.
struct sSTEP_CASE
{
    // Shown with each failure, to tell which row of the table it belongs to.
    const char* szName;
    const char* szTrace;
    // Returns void because the checks use ASSERT, which leaves only the function it stands in: a
    // failed row ends its own check and the next rows still run.
    std::function<void(const cTrace&)> fnCheck;
};

TEST_F(TutorialIndicatorFile, AStepReadsItsChildrenInOrder)
{
    const sSTEP_CASE kCases[] = {
        { "no TraceUI keeps the empty target", "<Trace idx=\"0\"><Tooltip img=\"a.tga\"/></Trace>",
          [](const cTrace& kStep) {
              // The word "empty" is the record's mark for an unset name, not a string of length
              // zero.
              EXPECT_EQ(kStep.GetTraceData().strWindowName, "empty");
              EXPECT_EQ(kStep.GetTraceData().strControlName, "empty");
              EXPECT_EQ(kStep.GetTraceData().nTargetKind, 0);
          } },
        { "an Effect without TargetID ends the children",
          "<Trace idx=\"0\"><Tooltip img=\"a.tga\"/><Effect Type=\"Npc\" View=\"Show\"/><Tooltip img=\"b.tga\"/>"
          "<TraceUI Win=\"Talk\" Type=\"Control\"/></Trace>",
          [](const cTrace& kStep) {
              // Reading stops at the faulty Effect. The first picture stays, while the second
              // Tooltip and the TraceUI after it are never reached.
              EXPECT_EQ(kStep.GetTraceData().strTooltipImage, "a.tga");
              EXPECT_TRUE(kStep.GetTraceData().kEffects.empty());
              EXPECT_EQ(kStep.GetTraceData().strWindowName, "empty");
          } },
        { "View and Type keywords, truncated ids",
          "<Trace idx=\"0\"><Effect Type=\"Monster\" View=\"Hide\" TargetID=\"12.9\"/>"
          "<Effect Type=\"NPC\" View=\"SHOW\" TargetID=\"-3.5\"/><Effect Type=\"Pet\" View=\"Shown\" TargetID=\"4\"/></Trace>",
          [](const cTrace& kStep) {
              const auto& kEffects = kStep.GetTraceData().kEffects;
              // Asserted before the elements are indexed below.
              ASSERT_EQ(kEffects.size(), 3U);
              EXPECT_EQ(kEffects[0].nKind, sTraceEffect::kMonster);
              EXPECT_EQ(kEffects[0].nTargetID, 12);
              EXPECT_EQ(kEffects[0].bShow, 0);
              EXPECT_EQ(kEffects[1].nKind, sTraceEffect::kNpc);
              // Fractions are cut toward zero, so -3.5 gives -3 and not -4, as 12.9 gives 12
              // above.
              EXPECT_EQ(kEffects[1].nTargetID, -3);
              EXPECT_EQ(kEffects[1].bShow, 1);
              EXPECT_EQ(kEffects[2].nKind, sTraceEffect::kNpc) << "any other kind is an NPC";
              // The keyword must match as a whole: "SHOW" counts as Show, but "Shown" does not and
              // leaves the effect hidden.
              EXPECT_EQ(kEffects[2].bShow, 0);
          } },
        { "TraceUI replaces the target and keeps the picture and effects",
          "<Trace idx=\"0\"><Tooltip img=\"a.tga\"/><Effect Type=\"Npc\" View=\"Show\" TargetID=\"5\"/>"
          "<TraceUI Win=\"Talk\" Type=\"quest\" Control=\"Btn\" TargetValue=\"9.7\" TargetValueSub=\"2\"/>"
          "<TraceUI Win=\"Inven\" Type=\"Item\"/></Trace>",
          [](const cTrace& kStep) {
              // The second TraceUI starts over, so the first one's Btn and its value 9 are gone.
              // The picture and the effect are kept outside that replacement.
              const sTraceData& kData = kStep.GetTraceData();
              EXPECT_EQ(kData.strTooltipImage, "a.tga");
              EXPECT_EQ(kData.kEffects.size(), 1U);
              EXPECT_EQ(kData.strWindowName, "Inven");
              EXPECT_EQ(kData.nTargetKind, sTraceData::TARGET_ITEM);
              EXPECT_EQ(kData.strControlName, "empty") << "a fresh record for each TraceUI";
              EXPECT_EQ(kData.nTargetValue, 0);
          } },
        { "a GamePage condition naming another page is dropped and the step goes on",
          "<Trace idx=\"0\"><Condition Type=\"GamePage\" PageName=\"Shop\"/><Tooltip img=\"after.tga\"/></Trace>",
          [](const cTrace& kStep) {
              // Unlike an Effect without TargetID, a condition that cannot be built does not end
              // the children: the Tooltip after it is still read.
              EXPECT_EQ(kStep.GetCondition(), nullptr);
              EXPECT_EQ(kStep.GetTraceData().strTooltipImage, "after.tga");
          } },
        { "a later successful condition replaces the first",
          "<Trace idx=\"0\"><Condition Type=\"Map\" TargetMapIDX=\"3\"/><Condition Type=\"Unknown\"/>"
          "<Condition Type=\"gamepage\" PageName=\"pelkodatatradepage\"><Tooltip img=\"c.tga\"/>"
          "<Condition Type=\"ObjectNearCheck\" TargetType=\"Vokar\" TargetID=\"7\" Stop=\"TRUE\"/></Condition></Trace>",
          [](const cTrace& kStep) {
              // Three conditions stand side by side. Unknown builds nothing and the page
              // condition, the last that can be built, takes the place of Map.
              const cTraceCondition* pCondition = kStep.GetCondition();
              ASSERT_NE(pCondition, nullptr);
              // GetCheck returns the base type. The cast gives null for another kind of check, so
              // it also proves which kind was built.
              const auto* pPage = dynamic_cast<const cGamePageTrace*>(pCondition->GetCheck());
              ASSERT_NE(pPage, nullptr);
              EXPECT_EQ(pPage->GetPage(), cGamePageTrace::kDataTradePage);
              // The picture belongs to the condition's own record, because the Tooltip stands
              // inside the Condition element.
              EXPECT_EQ(pCondition->GetTraceData().strTooltipImage, "c.tga");
              ASSERT_NE(pCondition->GetCondition(), nullptr) << "conditions nest";
              const auto* pNear = dynamic_cast<const cObjectNeerCheck*>(pCondition->GetCondition()->GetCheck());
              ASSERT_NE(pNear, nullptr);
              EXPECT_EQ(pNear->GetTargetID(), 7);
              EXPECT_EQ(pNear->GetTargetType(), cTraceBase::TARGET_NONE) << "a near check knows NPCs and monsters";
              EXPECT_TRUE(pNear->IsStop());
          } },
        { "the UI and object checks read their attributes",
          "<Trace idx=\"0\"><Condition Type=\"UI\" Win=\"Talk\" Control=\"Ok\" TargetType=\"vokar\" TargetID=\"4\" "
          "Stop=\"true\"/><Condition Type=\"ObjectTrace\" TargetID=\"30.5\" Stop=\"false\" TargetType=\"Item\"/></Trace>",
          [](const cTrace& kStep) {
              // The ObjectTrace replaces the UI condition before it, so only the object check can
              // be read here. The UI check has a test of its own below.
              ASSERT_NE(kStep.GetCondition(), nullptr);
              const auto* pObject = dynamic_cast<const cObjectTrace*>(kStep.GetCondition()->GetCheck());
              ASSERT_NE(pObject, nullptr);
              EXPECT_EQ(pObject->GetTargetID(), 30);
              EXPECT_EQ(pObject->GetTargetType(), cTraceBase::TARGET_ITEM);
              EXPECT_FALSE(pObject->IsStop());
          } },
    };
    for (const sSTEP_CASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        // A new set for each row, so no step of an earlier row can answer for this one. It has to
        // outlive the check, which reads the step by reference.
        const auto pSet = Load(Document(std::string("<Quest ID=\"1\"><Befor>") + kCase.szTrace + "</Befor></Quest>"));
        const cTrace* pStep = pSet->FindTrace(1, cIndicatorInfos::STATE_BEFORE, 0);
        ASSERT_NE(pStep, nullptr);
        kCase.fnCheck(*pStep);
    }
}

TEST_F(TutorialIndicatorFile, TheUICheckKeepsItsWindowControlAndTarget)
{
    // The condition stands alone in its step, since a later one would replace it.
    const auto pSet = Load(Document("<Quest ID=\"1\"><Befor><Trace idx=\"0\"><Condition Type=\"UI\" Win=\"Talk\" "
                                    "Control=\"Ok\" TargetType=\"vokar\" TargetID=\"4\"/></Trace></Befor></Quest>"));
    const cTrace* pStep = pSet->FindTrace(1, cIndicatorInfos::STATE_BEFORE, 0);
    ASSERT_NE(pStep, nullptr);
    ASSERT_NE(pStep->GetCondition(), nullptr);
    const auto* pUI = dynamic_cast<const cUITrace*>(pStep->GetCondition()->GetCheck());
    ASSERT_NE(pUI, nullptr);
    EXPECT_EQ(pUI->GetWindowName(), "Talk");
    EXPECT_EQ(pUI->GetControlName(), "Ok");
    // The lower-case "vokar" is recognised here, whereas the near check gives no target type for
    // that word.
    EXPECT_EQ(pUI->GetTargetType(), cTraceBase::TARGET_VOKAR);
    EXPECT_EQ(pUI->GetTargetID(), 4);
}

TEST_F(TutorialIndicatorFile, TheArchivesCopyWinsOverTheDisksCopy)
{
    // The documents differ only in the picture name, which tells which copy was read.
    const auto strStep = [](const char* szImage) {
        return Document(std::string("<Quest ID=\"3\"><Befor><Trace idx=\"0\"><Tooltip img=\"") + szImage +
                        "\"/></Trace></Befor></Quest>");
    };
    // The archive's copy, stored with the archive writer from a file elsewhere.
    const std::filesystem::path kSource = m_kDir.WriteFile("source.xml", strStep("archive.tga"));
    const std::string strArchive = (m_kDir / "Pack01").string();
    ASSERT_TRUE(PackOpenForWriting(true, strArchive.c_str(), true));
    ASSERT_TRUE(PackReserveRecords(1));
    // Stored under the name the loader asks for; the source file's own name on disk plays no part.
    ASSERT_TRUE(PackAddFile(kSource.string().c_str(), cIndicatorInfos::kFilePath));
    ASSERT_TRUE(PackSaveIndex());
    // The archive is closed for writing before it is opened again for reading.
    PackShutdown();
    ASSERT_TRUE(PackInit(true, { strArchive }, false));

    // Load also writes the disk's copy, so both exist and the loader has a real choice.
    const auto pSet = Load(strStep("disk.tga"));
    // Closed before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the archive open for the tests after it.
    PackShutdown();
    const sTraceData* pData = StepData(*pSet, 3, cIndicatorInfos::STATE_BEFORE, 0);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->strTooltipImage, "archive.tga");

    // The temporary set lives until the end of this statement, long enough for the pointer into
    // it. With the archive closed, the same disk document is now the one read.
    EXPECT_EQ(StepData(*Load(strStep("disk.tga")), 3, 0, 0)->strTooltipImage, "disk.tga") << "without the archive";
}

} // namespace
