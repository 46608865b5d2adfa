// The tutorial beside the zone map: the window check of its find mode and the pointer at a search row.
#include "TutorialTestSupport.h"
#include "ZoneMapTestSupport.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceText.h"
#include "client/windows/quest/tutorial/cTraceBase.h"
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"
#include "client/windows/quest/tutorial/sTraceData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// The second of the three NPCs that SetUp places.
constexpr uint32_t kRowNpc = 90002;

class TutorialZoneMap : public ZoneMapTest
{
protected:
    void SetUp() override
    {
        ZoneMapTest::SetUp();
        std::vector<npc_test::sNPC_ROW> kRows;
        std::vector<std::pair<int, int>> kPlaces;
        // Gives 90001 to 90003 a place on map 1 at (100, 100), (200, 200) and (300, 300), so the
        // NPC tab has three rows to point at.
        for (int i = 1; i <= 3; ++i) {
            kRows.push_back(npc_test::NpcRow(90000 + i, 0, L"Npc"));
            kPlaces.emplace_back(100 * i, 100 * i);
        }
        LoadNpcs(kRows, 1, kPlaces);
    }
};

TEST_F(TutorialZoneMap, TheWindowCheckNeedsTheZoneMapShownInTheControlsFindMode)
{
    struct sCASE { const char* szElement; bool bOnNpcTab; };
    // The expected answers hold for the NPC tab: its own control name passes, and so does a
    // condition naming no control, while another tab's name or an unknown one fails.
    const sCASE kCases[] = {
        {R"(<Condition Type="UI" Win="ZoneMap" Control="Npc"/>)", true},
        {R"(<Condition Type="UI" Win="ZoneMap" Control="Monster"/>)", false},
        {R"(<Condition Type="UI" Win="ZoneMap"/>)", true},
        {R"(<Condition Type="UI" Win="ZoneMap" Control="Elsewhere"/>)", false},
    };
    int32_t nQuest = 100;
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    pZone->ChangeTab(cZoneMap::FIND_NPC);
    for (const sCASE& kCase : kCases) {
        auto pCheck = MakeTraceCheck(kCase.szElement);
        ASSERT_NE(pCheck, nullptr) << kCase.szElement;
        EXPECT_EQ(pCheck->Check(&nQuest), kCase.bOnNpcTab) << kCase.szElement;
        // Hiding the window must fail even the conditions that just passed; it is shown again so
        // that the next case starts from the same state.
        pZone->SetShowWindow(false);
        EXPECT_FALSE(pCheck->Check(&nQuest)) << kCase.szElement << ": hidden";
        pZone->SetShowWindow(true);
    }
}

TEST_F(TutorialZoneMap, ThePointerStandsBesideTheSearchRowOfItsFindModeAndId)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    pZone->ChangeTab(cZoneMap::FIND_NPC);
    auto* pPointer = dynamic_cast<cTutorialTraceWindow*>(g_pGameIF->OpenWindow(WT_TUTORIAL_TRACE));
    ASSERT_NE(pPointer, nullptr);
    sTraceData kStep;
    kStep.strWindowName = "ZoneMap";
    kStep.nTargetKind = sTraceData::TARGET_CONTROL;
    // For this control name the step's value is a find mode and its sub-value the id of a row,
    // instead of the name of a button.
    kStep.strControlName = cTutorialTraceWindow::kZoneMapControl;
    kStep.nTargetValue = cZoneMap::FIND_NPC;
    kStep.nTargetValueSub = static_cast<int32_t>(kRowNpc);
    ContentsStream kStream;
    TraceText::WriteTarget(kStream, kStep);
    pPointer->Notify(CTutorialContents::NOTIFY_TRACE, kStream);

    float fElapsed = 0.1f;
    pPointer->Update(&fElapsed);
    // The row's button is asked for after the frame, so its position is the one the pointer was
    // placed by.
    const cButton* pRow = pZone->GetSearchRowButton(cZoneMap::FIND_NPC, kRowNpc);
    ASSERT_NE(pRow, nullptr);
    const CsPoint kAt = pRow->GetClient();
    EXPECT_TRUE(pPointer->IsVisible());
    // The vertical offset is worked out from the row's real height, so the check does not depend
    // on a fixed row size.
    EXPECT_EQ(pPointer->GetRootClient(), (CsPoint{kAt.x + 10 - 60, kAt.y + (pRow->GetSize().y - 45) / 2}));

    // The step still asks for the NPC tab, so changing to the monsters leaves it without a row and
    // the pointer hides.
    pZone->ChangeTab(cZoneMap::FIND_MONSTER);
    pPointer->Update(&fElapsed);
    EXPECT_FALSE(pPointer->IsVisible()) << "no row outside its find mode";
}

} // namespace
} // namespace test
