// The encyclopedia's reward claim over a live game connection: the name button's box 30670, whose OK
// shows the waiting box and makes the server receive 3235 with the family; the server's reward answer
// (event 158 with the family the windows port keeps) disables the button after the refresh. Without
// window 141 the box's OK sends nothing.
#include "EncyclopediaWindowSupport.h"

#include "client/network/cCliGame.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/common/cMessageBox.h"

#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kRewardPacket = 3235;

class Connection final : public test::ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::ports;
    using GameConnectionTest::printed;

private:
    void TestBody() override {}
};

class EncyclopediaClaimSend : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kNet.Start();
        // A printed code opens its box, as the HUD's printer does.
        m_kNet.printed->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
        m_kFixture.Start();
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        m_kFixture.Stop();
        m_kNet.Stop();
        FontTest::TearDown();
    }

    static void AnswerOk(int nCode)
    {
        cMessageBox* pBox = g_MessageBoxList.FindBox(nCode);
        ASSERT_NE(pBox, nullptr);
        ASSERT_EQ(g_MessageBoxList.GetLastBox(), pBox);
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }

    Connection m_kNet;
    test::EncyclopediaWindowFixture m_kFixture;
};

TEST_F(EncyclopediaClaimSend, TheConfirmedClaimReachesTheServerAndTheAnswerDisablesTheButton)
{
    m_kFixture.Tables({{201, L"Aa", {1}}});
    test::FireBookEntry(201, 10, {1}, {0, 0, 0, 0}, 10000, 0);
    ASSERT_NE(m_kFixture.Open(), nullptr);
    m_kFixture.Draw();
    cButton* pButton = m_kFixture.Window()->GetRowButtons().front();
    ASSERT_TRUE(pButton->IsEnable());
    const CsPoint kButton = pButton->GetClient();
    m_kFixture.Click({kButton.x + 5, kButton.y + 5});
    EXPECT_EQ(m_kNet.printed->kPrinted, std::vector<int>{cEncyclopedia::kMsgClaim});

    AnswerOk(cEncyclopedia::kMsgClaim);
    EXPECT_EQ(m_kNet.printed->kPrinted, (std::vector<int>{cEncyclopedia::kMsgClaim, cEncyclopedia::kMsgWait}));
    m_kNet.ExpectNext(kRewardPacket, {201, 0, 0, 0});

    // The answer names the item; the port answers the family the window kept.
    m_kNet.ports->windows.encyclopediaEntryID = 201;
    m_kNet.Deliver(kRewardPacket, test::PayloadBuilder().U32(9001).U16(1));
    EXPECT_EQ(m_kFixture.Contents()->FindBookInfo(201)->bRewarded, 1);
    EXPECT_FALSE(m_kFixture.Window()->GetRowButtons().front()->IsEnable());
}

TEST_F(EncyclopediaClaimSend, WithoutTheWindowTheBoxSendsNothing)
{
    g_MessageBoxList.ShowBox(L"title", L"text", cEncyclopedia::kMsgClaim, 2);
    AnswerOk(cEncyclopedia::kMsgClaim);
    EXPECT_TRUE(m_kNet.printed->kPrinted.empty());
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
