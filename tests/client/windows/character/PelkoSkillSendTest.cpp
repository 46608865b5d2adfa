// The skill tab's plus button against the loopback game server: packet 1104 and the local change that
// goes with it, the sixth skill's own level byte, and the memory skill box's OK sending 1119.
#include "PelkoStatusTestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/ui/cButton.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cSkillList.h"
#include "support/ByteWriter.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

constexpr uint32_t kWaitMs = 5000;

class PelkoSkillSend : public PelkoStatusTest {
protected:
    void SetUp() override
    {
        PelkoStatusTest::SetUp();
        m_pLink = std::make_unique<GameLink>();
        ASSERT_TRUE(m_pLink->IsConnected());
        // Skill 0 gets level 2 of its maximum 5 and costs 3 a step, so the 5 points pay for one
        // step and leave 2.
        SetSlot(3, 0, 5, {2, 0, 1, 5});
        OpenPelko();
        m_pPelko->SelectTab(cPelkoStatus::TAB_SKILL);
    }
    void TearDown() override
    {
        // The link goes while the fixture beneath it still stands, the reverse of SetUp.
        m_pLink.reset();
        PelkoStatusTest::TearDown();
    }
    void ClickPlus(int i)
    {
        const cButton* pPlus = m_pPelko->GetPlusButton(i);
        const CsPoint kRoot = m_pPelko->GetRootClient();
        // The button's position is taken relative to the window's root because PelkoMouse adds the
        // root back. With the button at x 300 and the root at 100 this passes 206, and the cursor
        // lands at 306, 6 pixels inside the button.
        const CsPoint kAt{pPlus->GetClient().x - kRoot.x + 6, pPlus->GetClient().y - kRoot.y + 6};
        PelkoMouse(kAt, CCursor::NONE);
        PelkoMouse(kAt, CCursor::PRIMARY_DOWN);
        PelkoMouse(kAt, CCursor::PRIMARY_UP);
    }

    std::unique_ptr<GameLink> m_pLink;
};

// The level and the points are checked before the wait for the packet, which shows that the window
// changes them itself without a reply from the peer.
TEST_F(PelkoSkillSend, APlusClickSpendsThePointsAtOnceAndTellsTheServer)
{
    ClickPlus(0);
    EXPECT_EQ(m_pPartner->GetSkillLevel(1, 0), 3) << "level 2 + 1";
    EXPECT_EQ(Slot().GetSkillPoints(), 2) << "5 - 3";
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cPelkoStatus::kMsgSkillUp});
    PeerFrame kFrame;
    ASSERT_TRUE(m_pLink->Peer().WaitForFrameOfType(1104, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U16(static_cast<uint16_t>(m_pPartner->GetID())).U8(1).U8(0).Data())
        << "object id, evolution slot 1, skill index 0";
}

TEST_F(PelkoSkillSend, ASixthSkillLevelsIntoItsOwnByte)
{
    cSkillList* pList = m_pPartner->GetSkillList();
    // The base form's record names four skills, so two more are added to reach index 5.
    pList->AddSkill(kSkillFifth, 0);
    pList->AddSkill(kSkillSixth, 0);
    ASSERT_EQ(pList->GetCount(), 6);
    SetSlot(3, 0, 5, {2, 0, 1, 5, 4});
    // This has to be a copy: Slot() returns the live record, which the click changes.
    const sEVOLUTION_SLOT kBefore = Slot();
    ClickPlus(5);
    EXPECT_EQ(m_pPartner->GetSkillLevel(1, 5), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Slot().aBytes[1 + i], kBefore.aBytes[1 + i]) << "level byte " << i;
    EXPECT_EQ(Slot().GetSkillPoints(), 4);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pLink->Peer().WaitForFrameOfType(1104, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U16(static_cast<uint16_t>(m_pPartner->GetID())).U8(1).U8(5).Data());
}

TEST_F(PelkoSkillSend, TheMemorySkillBoxCancelsFreeAndConfirmsWithTheSkillsId)
{
    // Index 2 is kSkillThird, the one memory skill among the base form's four.
    const cButton* pDelete = m_pPelko->GetDeleteButton(2);
    const CsPoint kRoot = m_pPelko->GetRootClient();
    const CsPoint kAt{pDelete->GetClient().x - kRoot.x + 6, pDelete->GetClient().y - kRoot.y + 6};
    const auto Click = [&] {
        PelkoMouse(kAt, CCursor::NONE);
        PelkoMouse(kAt, CCursor::PRIMARY_DOWN);
        PelkoMouse(kAt, CCursor::PRIMARY_UP);
    };
    cData_ServerSync& kSync = m_pData->GetServerSync();
    // The boxes the window asked for, answered as the box list settles them.
    const auto Answer = [&](bool bOk) {
        // A failed ASSERT leaves only this lambda; the test body goes on after it.
        ASSERT_FALSE(m_kMessages.kBoxValues.empty());
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", cPelkoStatus::kMsgDeleteSkill, 2);
        ASSERT_NE(pBox, nullptr);
        // The box carries the value of the window's latest request, and its result is set before
        // the close, so that the request can be settled by that answer.
        pBox->m_nValue1 = m_kMessages.kBoxValues.back();
        pBox->SetResult(bOk ? cMessageBox::RESULT_OK : cMessageBox::RESULT_CANCEL);
        g_MessageBoxList.CloseLastBox(0.0f);
    };
    Click();
    ASSERT_TRUE(kSync.IsPending(cPelkoStatus::kRequestSkillDelete));
    Answer(false);
    EXPECT_FALSE(kSync.IsPending(cPelkoStatus::kRequestSkillDelete)) << "Cancel settles the request";
    // A second request is expected here because Cancel cleared the pending one; each of the two
    // clicks prints one message.
    Click();
    EXPECT_EQ(m_kMessages.kPrinted.size(), 2u) << "asked again";
    Answer(true);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pLink->Peer().WaitForFrameOfType(1119, kFrame, kWaitMs));
    // The packet names the skill by its code, 5003, and not by its index 2.
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(kSkillThird).Data());
}

} // namespace
} // namespace test
