// The battle result screen over the battle model: the outcome picture, the reward lines, the close button
// before the list, and the room closed when the screen goes.
#include "BattleScreenTestSupport.h"

#include "client/ui/cListBox.h"
#include "client/ui/cString.h"
#include "client/windows/event/battle/CBattleResult.h"
#include "client/world/characters/CTamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace test {
namespace {

// The screen is kept by the fixture and not by the test body, so a test can destroy it at a chosen
// point, put a second one in its place, or leave it to TearDown.
class BattleResultTest : public BattleScreenTest
{
protected:
    void TearDown() override
    {
        // The screen's destructor still works on the model, the camera and the world host, so it
        // has to run before the base teardown starts taking the fixture apart.
        m_pScreen.reset();
        BattleScreenTest::TearDown();
    }

    // The player's characters in team 1 of a begun match that ended with the winner, the result with the
    // rewards, flow 14 pushed over the game and its screen bound and built.
    void ShowResult(uint8_t nWinner, std::vector<std::pair<uint32_t, uint32_t>> kRewards = {})
    {
        WriteRoom({0.0f, 0.0f, 0.0f}, 50.0f);
        // Characters from an earlier call are kept, because the outcome test runs this helper
        // three times in one fixture.
        if (m_pCharacters->pTamer == nullptr)
            MakeTamer();
        if (m_pCharacters->pPartner == nullptr)
            MakePartner(kTall, 10);
        net::sBATTLE_OFFER kOffer;
        // The model finds the player's team by this object id. With the tamer in team 1, winner 1
        // is a win, winner 2 a loss and winner 0 a draw.
        kOffer.kTeams[1].push_back({kTall, static_cast<uint32_t>(m_pCharacters->pTamer->GetID()), L"Me"});
        Fire(net::GE_BATTLE_OFFER, &kOffer);
        // The begin event saves the own team from the offer, and the outcome is worked out against
        // that saved team. It therefore has to come between the offer and the end.
        Fire(net::GE_BATTLE_BEGIN);
        uint8_t nTeam = nWinner;
        Fire(net::GE_BATTLE_END, &nTeam);
        net::sBATTLE_POINTS kResult{1, 5, std::move(kRewards)};
        Fire(net::GE_BATTLE_POINTS, &kResult);
        // The result flow is pushed when the game flow is on top, whereas a loading flow on top
        // would be replaced. EnterResult also queues nothing until the points event has arrived,
        // so it follows both.
        m_pFlows->PushFlow(FLOW_INGAME);
        RunFlows();
        m_pModel->EnterResult();
        ASSERT_EQ(RunFlows(), FLOW_BATTLE_RESULT);
        m_pScreen = std::make_unique<CBattleResult>();
        ASSERT_TRUE(m_pScreen->BindContents());
        m_pScreen->Build();
    }

    std::unique_ptr<CBattleResult> m_pScreen;
};

TEST_F(BattleResultTest, TheOutcomePictureFollowsTheWinningTeam)
{
    // The argument is the outcome and not a team number: 1 for a win, 0 for a draw, -1 for a loss.
    // The paths are compared to the letter, including the spelling "batte".
    EXPECT_STREQ(CBattleResult::OutcomePicture(1), "Battle\\Result\\batte_win.tga");
    EXPECT_STREQ(CBattleResult::OutcomePicture(0), "Battle\\Result\\batte_draw.tga");
    EXPECT_STREQ(CBattleResult::OutcomePicture(-1), "Battle\\Result\\batte_lose.tga");
    // These are winning team numbers. The player is in team 1, so winner 2 becomes outcome -1 and
    // the lose picture.
    const std::pair<uint8_t, const char*> kCases[] = {
        {0, "Battle\\Result\\batte_draw.tga"}, {1, "Battle\\Result\\batte_win.tga"}, {2, "Battle\\Result\\batte_lose.tga"}};
    for (const auto& [nWinner, pcPicture] : kCases) {
        SCOPED_TRACE(int(nWinner));
        ShowResult(nWinner);
        EXPECT_STREQ(m_pScreen->GetOutcomePath(), pcPicture);
        // The round is undone from the top: the screen, then flow 14, then the game flow. Flow
        // changes are queued, so RunFlows follows each pop, and the next ShowResult can push the
        // game flow again.
        m_pScreen.reset();
        m_pModel->LeaveResult();
        RunFlows();
        m_pFlows->PopFlow(FLOW_INGAME);
        RunFlows();
    }
}

TEST_F(BattleResultTest, ADrawWithoutAnOwnTeamIsStillADraw)
{
    // This first match leaves 1 as the saved own team, so the 0 expected further down also shows
    // that nothing is carried over.
    ShowResult(0);
    m_pScreen.reset();
    m_pModel->LeaveResult();
    RunFlows();
    // No offer named the player: the own team is 0, like the winner.
    net::sBATTLE_OFFER kOffer;
    kOffer.kTeams[1].push_back({kTall, 999999u, L"Other"});
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    Fire(net::GE_BATTLE_BEGIN);
    uint8_t nTeam = 0;
    Fire(net::GE_BATTLE_END, &nTeam);
    // Winner and own team are now both 0. Comparing them before testing for a draw would report a
    // win here.
    EXPECT_EQ(m_pModel->GetSavedOwnTeam(), 0);
    net::sBATTLE_POINTS kResult{1, 5, {}};
    Fire(net::GE_BATTLE_POINTS, &kResult);
    m_pScreen = std::make_unique<CBattleResult>();
    ASSERT_TRUE(m_pScreen->BindContents());
    m_pScreen->Build();
    EXPECT_STREQ(m_pScreen->GetOutcomePath(), "Battle\\Result\\batte_draw.tga");
}

TEST_F(BattleResultTest, EachRewardIsALineWithItsIconAndAWrappedName)
{
    m_pItems.reset(); // the tables' globals go back before new ones are made
    m_pItems = std::make_unique<GameTables>(
        std::vector<GameTables::Item>{{kItem, 9001, L"Chip"},
                                      {kItem + 1, 9002, L"A reward whose name is far wider than the line allows"}},
        std::vector<GameTables::TimeGroup>{}, 0, 0);
    ShowResult(1, {{kItem, 3}, {kItem + 1, 1}});
    const cListBox* pList = m_pScreen->GetRewardList();
    ASSERT_NE(pList, nullptr);
    // The model lists only rewards found in the item table, which is why both ids were put into it
    // above.
    ASSERT_EQ(pList->GetItems().size(), 2u);
    EXPECT_EQ(pList->GetItemHeight(), CBattleResult::kLineHeight);
    std::vector<uint32_t> kIds;
    for (const cListBoxItem* pLine : pList->GetItems()) {
        const auto* pData = dynamic_cast<const CBattleResult::sRewardItemData*>(pLine->GetUserData());
        ASSERT_NE(pData, nullptr);
        kIds.push_back(pData->nItemID);
        const auto* pIcon = dynamic_cast<const cString::sICON*>(pLine->GetItem()->FindElementByType(cString::ICON));
        ASSERT_NE(pIcon, nullptr);
        // The icon element is indexed by the item id itself, not by the 9001 or 9002 of the table
        // row.
        EXPECT_EQ(pIcon->m_nIndex, static_cast<int>(pData->nItemID));
    }
    EXPECT_EQ(kIds, (std::vector<uint32_t>{static_cast<uint32_t>(kItem), static_cast<uint32_t>(kItem + 1)}));
    const auto NameOf = [](const cListBoxItem* pLine) {
        // The cast is unchecked and relies on the element type asked for; a line without a text
        // gives null, which the asserts below catch.
        return static_cast<const cString::sTEXT*>(pLine->GetItem()->FindElementByType(cString::TEXT));
    };
    const cString::sTEXT* pShort = NameOf(pList->GetItems().front());
    const cString::sTEXT* pLong = NameOf(pList->GetItems().back());
    ASSERT_NE(pShort, nullptr);
    ASSERT_NE(pLong, nullptr);
    EXPECT_EQ(std::wstring(pShort->m_kText.GetInfo().szText).find(L'\n'), std::wstring::npos);
    // Wrapping puts a line break into the stored text, so it can be found without drawing
    // anything.
    EXPECT_NE(std::wstring(pLong->m_kText.GetInfo().szText).find(L'\n'), std::wstring::npos) << "wrapped";
    EXPECT_GT(pLong->m_kText.GetHeight(), pShort->m_kText.GetHeight());
}

TEST_F(BattleResultTest, TheCloseClickComesBeforeTheListAndPopsTheFlow)
{
    ShowResult(1, {{kItem, 3}});
    const CsRect kList = m_pScreen->GetRewardList()->GetRect();
    // Twenty units in from the corner lies on the first reward line, so the tooltip must show
    // kItem.
    Mouse({kList.left + 20, kList.top + 20}, CCursor::NONE);
    EXPECT_EQ(m_pScreen->UpdateMouse(), 1) << "over the list";
    EXPECT_EQ(Tooltip()->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(Tooltip()->GetMainId(), kItem);
    Mouse({kList.left + 20, kList.top - 40}, CCursor::NONE);
    EXPECT_EQ(m_pScreen->UpdateMouse(), 0) << "beside the list";

    // The results of the three frames are added up: hover 0, press 0, release 1. A screen that
    // also answered the press would give 2.
    int nClicks = 0;
    Click(m_pScreen->GetCloseButton(), [&] { nClicks += m_pScreen->UpdateMouse(); });
    EXPECT_EQ(nClicks, 1) << "only the completed click counts";
    EXPECT_EQ(RunFlows(), FLOW_INGAME) << "flow 14 popped";
}

TEST_F(BattleResultTest, DestructionRestoresTheCameraAndDeletesTheCopies)
{
    // The range is set before ShowResult because Build saves the maximum distance, and 2400 is
    // what the destructor has to put back.
    m_pCamera->SetDistanceRange(300.0f, 2400.0f);
    ShowResult(1);
    const CBattleSystemContents::sResultScene& kScene = m_pModel->GetResultScene();
    ASSERT_NE(kScene.pTamer, nullptr);
    ASSERT_NE(kScene.pPartner, nullptr);
    // The pointers are copied out because destroying the screen ends the result in the model.
    // Afterwards they serve as addresses to look up and are not dereferenced.
    const CsC_AvObject* pTamer = kScene.pTamer;
    const CsC_AvObject* pPartner = kScene.pPartner;
    EXPECT_EQ(m_pModel->GetSavedMaxDistance(), 2400.0f) << "the room camera taken at Build";
    // Counting from here leaves out earlier deletions, so the two expected are the tamer copy and
    // the partner copy.
    const size_t nDeleted = m_kWorldHost.kDeleted.size();
    m_pScreen.reset();
    EXPECT_EQ(m_pCamera->GetMaxDistance(), 2400.0f);
    EXPECT_EQ(m_kWorldHost.kDeleted.size(), nDeleted + 2);
    const auto Deleted = [this](const CsC_AvObject* p) {
        return std::find(m_kWorldHost.kDeleted.begin(), m_kWorldHost.kDeleted.end(), p) != m_kWorldHost.kDeleted.end();
    };
    EXPECT_TRUE(Deleted(pTamer));
    EXPECT_TRUE(Deleted(pPartner));
    EXPECT_FALSE(m_pModel->HasResult());
}

} // namespace
} // namespace test
