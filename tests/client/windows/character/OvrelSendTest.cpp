// The egg scan and egg sale windows against the loopback game server: a stack of three scanned in three
// requests (3922) answered through the protocol's handler and the window service, and a sale (3923) with
// its event 32 and answer.
#include "GameLinkTestSupport.h"
#include "OvrelTestSupport.h"

#include "client/network/ItemPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/ui/cProgressBar.h"

#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {
namespace {

// Adds a live loopback link to the window fixture. Each test presses the button, lets the bar run
// out, reads the request from the link and delivers an answer through it.
class OvrelSendTest : public OvrelWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first so that the windows, contents and player data exist before the link
        // can deliver anything to them.
        OvrelWindowTest::SetUp();
        m_pLink = std::make_unique<GameLink>();
        ASSERT_TRUE(m_pLink->IsConnected());
    }
    void TearDown() override
    {
        // The link goes before the base fixture, so no answer can be delivered into contents or
        // windows already destroyed.
        m_pLink.reset();
        OvrelWindowTest::TearDown();
    }
    // The bar runs out: frames of 0.25 s until the request has gone (the window waits, disabled).
    static void RunBar(cOvrelWindow* pWindow)
    {
        // Seven frames make 1.75 s, the first step past the 1.5 s bar. The loop ends early once
        // the window is disabled: after six frames already run, a single one is enough.
        for (int i = 0; i < 7 && pWindow->IsEnableWindow(); ++i)
            Frames(pWindow, 1, 0.25f);
    }

    std::unique_ptr<GameLink> m_pLink;
};

TEST_F(OvrelSendTest, AStackOfThreeIsScannedInThreeRequestsAndTheWindowGoesIdle)
{
    // Three fees of 300 take 900 of the 1000, so the balances to expect are 700, 400 and 100.
    m_pData->GetInven().SetMoney(1000, false);
    PutItem(2, kScanEgg, 3);
    cOvrel_Scan* pWindow = OpenScan();
    pWindow->SetNpc(Trader());
    pWindow->RegisterItem(2);
    pWindow->OnMainButton();
    Frames(pWindow, 3, 0.25f);
    // Three frames of 0.25 s are 0.75 s, read here as 750.
    EXPECT_EQ(pWindow->GetBar()->GetValue(), 750);
    Frames(pWindow, 3, 0.25f);
    EXPECT_TRUE(pWindow->IsEnableWindow()) << "1.5 s is not yet past 1.5";
    for (uint32_t nScan = 1; nScan <= 3; ++nScan) {
        RunBar(pWindow);
        ASSERT_FALSE(pWindow->IsEnableWindow()) << "waiting for scan " << nScan;
        const PeerFrame kFrame = m_pLink->Next();
        EXPECT_EQ(kFrame.type, protocol::TypeEggScan);
        EXPECT_EQ(kFrame.payload, ByteWriter().U32(0).U32(kTraderID).U32(2).Data()) << "scan " << nScan;
        // Eight frames are 2 s, more than a whole bar, so a bar that went on running would have
        // ended again here.
        Frames(pWindow, 8, 0.25f);
        EXPECT_FALSE(pWindow->IsEnableWindow()) << "the bar waits for the answer";
        // The count in the answer is the scan's number, so the results at indexes 0, 1 and 2 hold
        // 1, 2 and 3 and can be told apart.
        const auto kAnswer = ByteWriter().U32(kResultItem).U8(0).I16(static_cast<int16_t>(nScan)).U32(0).U32(0).Data();
        ASSERT_TRUE(m_pLink->Deliver(protocol::TypeEggScan, kAnswer, [pWindow] { return pWindow->IsEnableWindow(); }));
        EXPECT_EQ(Money(), static_cast<uint64_t>(1000 - kScanFee * nScan)) << "the fee of each scan";
        EXPECT_EQ(m_pContents->GetResult(static_cast<int>(nScan) - 1).kItem.GetCount(), nScan);
        // After the third scan slot 2 is empty and nothing is registered, so these checks hold
        // only for the first two.
        if (nScan < 3) {
            EXPECT_EQ(Slot(2).GetCount(), 3 - nScan) << "one item per scan";
            EXPECT_EQ(m_pContents->GetRegisteredCount(), 3 - nScan);
            EXPECT_TRUE(pWindow->IsRunning()) << "the next scan runs on its own";
            EXPECT_EQ(pWindow->GetProgress(), 0.0f);
        }
    }
    EXPECT_EQ(Slot(2).m_nType, 0u) << "the stack is gone";
    EXPECT_FALSE(m_pData->IsLockedPos(2));
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_FALSE(Printed(cOvrelWindow::kMsgBusy));
}

TEST_F(OvrelSendTest, ASaleGoesInOneRequestAndItsAnswerReturnsTheWindowToIdle)
{
    constexpr int kSellOpened = net::GE_EGG_SELL_OPENED;
    // The log exists before the button is pressed, so it sees the event that goes with the
    // request.
    GameEventLog kEvents({kSellOpened});
    PutItem(5, kSaleEgg91, 5);
    cOvrel_Sell* pWindow = OpenSale(9);
    pWindow->RegisterItem(5);
    pWindow->OnMainButton();
    RunBar(pWindow);
    ASSERT_FALSE(pWindow->IsEnableWindow());
    const PeerFrame kFrame = m_pLink->Next();
    EXPECT_EQ(kFrame.type, protocol::TypeEggSell);
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(9).U32(0).U32(5).Data()) << "open value, no NPC, the stack's slot";
    EXPECT_EQ(kEvents.Count(kSellOpened), 1);
    // Five eggs at 200 each make the 1000 in the answer, which is also the balance expected
    // afterwards.
    ASSERT_TRUE(m_pLink->Deliver(protocol::TypeEggSell, ByteWriter().U32(0).U64(1000).Data(),
                                 [pWindow] { return pWindow->IsEnableWindow(); }));
    EXPECT_TRUE(Printed(OvrelContents::kMsgSold));
    EXPECT_EQ(Money(), 1000u);
    EXPECT_EQ(Slot(5).m_nType, 0u);
    EXPECT_EQ(pWindow->GetState(), cOvrelWindow::STATE_IDLE);
    EXPECT_FALSE(pWindow->IsRunning());
    EXPECT_FALSE(m_pContents->HasRegistered());
    EXPECT_FALSE(Printed(cOvrelWindow::kMsgBusy));
}

} // namespace
} // namespace test
