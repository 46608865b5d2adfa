// The seal popups against the loopback game server: the unsealing popup's OK, the seal model's box 30656
// and its OK sending 3971, and the completion at once (items, messages, the stack, the collection, the popup
// closed); the resealing popup's box 30657 refused without room for every card, then sending 3972 and
// completing. The request table's completions reach the popups as the application hands them on.
#include "SealPopupTestSupport.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/SealWindows.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"

#include "net/WireProtocol.h"
#include "support/ByteWriter.h"
#include "support/client/FakeWorldHost.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace test {
namespace {

constexpr uint32_t kWaitMs = 5000;
constexpr int32_t kCards = 3;
constexpr int32_t kStones = 5;

class SealPopupSend : public SealPopupTest
{
protected:
    void SetUp() override
    {
        SealPopupTest::SetUp();
        // The request table's completions handed to the popups, as the application does; a test may act
        // first (m_kBefore).
        m_kRequests.kOnUnseal = [this](int32_t nCardIndex, int32_t nCount, int32_t nNeeded) {
            if (m_kBefore)
                m_kBefore();
            CompleteUnsealRequest(nCardIndex, nCount, nNeeded);
        };
        m_kRequests.kOnReseal = [this](int32_t nSealID, int32_t nCount, int32_t nNeeded) {
            if (m_kBefore)
                m_kBefore();
            CompleteResealRequest(nSealID, nCount, nNeeded);
        };
        if (HasFatalFailure())
            return;
        m_pPeer = std::make_unique<LoopbackGameServer>(wire::CipherSeed);
        m_pPeer->SetPump([] { net::update(); });
        m_pPeer->Serve();
        ASSERT_TRUE(net::start(net::KIND_GAME, m_pPeer->Address(), m_pPeer->Port()));
        PeerFrame kAccess;
        ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1706, kAccess, kWaitMs));
        FireSealData({{kWolfSeal, 100}}, {});
    }
    void TearDown() override
    {
        net::release();
        m_pPeer.reset();
        net::g_nKind = net::KIND_NONE;
        SealPopupTest::TearDown();
    }
    // The newest printed box answered with OK, as the box list settles it.
    void ConfirmBox(int nCode)
    {
        ASSERT_FALSE(Printed().empty());
        ASSERT_EQ(Printed().back().first, nCode);
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        ASSERT_NE(pBox, nullptr);
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }
    // A frame the client sends now; the next frame the server sees must be it.
    void ExpectNextIsMarker()
    {
        net::g_pGame->SendCard_1334(1, 0);
        PeerFrame kFrame;
        ASSERT_TRUE(m_pPeer->WaitForFrame(kFrame, kWaitMs));
        EXPECT_EQ(kFrame.type, 1334) << "nothing was sent before the marker";
    }

    FakeWorldHost m_kRequests;
    std::function<void()> m_kBefore;
    std::unique_ptr<LoopbackGameServer> m_pPeer;
};

TEST_F(SealPopupSend, TheConfirmedUnsealSends3971AndCompletesAtOnce)
{
    PutItem(kCards, kWolfSeal, 60);
    PutItem(kStones, kUnsealItem, 2);
    cCardIdentify* pPopup = OpenUnseal(kCards);
    ASSERT_NE(pPopup, nullptr);
    bool bPendingDuringAnswer = false;
    m_kBefore = [&] {
        // While the request waits, OK does nothing.
        bPendingDuringAnswer = g_pDataMng->GetServerSync().IsPending(cCardIdentify::kRequestKind);
        const size_t nPrinted = Printed().size();
        Click(pPopup, pPopup->GetOkButton());
        EXPECT_EQ(Printed().size(), nPrinted);
    };
    Click(pPopup, pPopup->GetOkButton());
    ConfirmBox(30656);

    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3971, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U16(kCards).Data());
    EXPECT_TRUE(bPendingDuringAnswer);
    EXPECT_FALSE(g_pDataMng->GetServerSync().IsPending(cCardIdentify::kRequestKind));
    EXPECT_EQ(Slot(kStones).m_nType, 0u) << "two unseal items taken";
    EXPECT_EQ(Slot(kCards).m_nType, 0u) << "the stack fell by 60 and was cleared";
    EXPECT_FALSE(g_pDataMng->IsLockedPos(kCards));
    EXPECT_EQ(Printed().back(), (std::pair<int, std::wstring>{30652, L"Wolf card"}));
    EXPECT_EQ(ChatLines().back(), L"Wolf card has been applied.");
    EXPECT_EQ(SealCount(kWolfSeal), 160) << "event 230 added the cards";
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardIdentify::kWindowType));
}

TEST_F(SealPopupSend, TheResealNeedsRoomForEveryCardThenSends3972AndCompletes)
{
    // Three open slots: the stones, a clone and one empty slot for 60 cards of a stack of 50.
    g_pDataMng->GetInven().SetOpenSlotCount(3);
    PutItem(0, kResealItem, 2);
    PutItem(1, kCloneItem, 1);
    cCardReSeal* pPopup = OpenReseal(kWolfSeal, 60);
    ASSERT_NE(pPopup, nullptr);
    Click(pPopup, pPopup->GetOkButton());
    ConfirmBox(30657);
    EXPECT_EQ(Printed().back().first, 30501);
    EXPECT_EQ(SealCount(kWolfSeal), 100);
    EXPECT_EQ(Slot(0).GetCount(), 2u);
    ExpectNextIsMarker();

    // With a second empty slot every card fits.
    Slot(1) = cItemData{};
    Click(pPopup, pPopup->GetOkButton());
    ConfirmBox(30657);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3972, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U16(kWolfCardID).U32(60).Data());
    EXPECT_EQ(g_pDataMng->GetInven().GetCountAll(kResealItem), 0u);
    EXPECT_EQ(g_pDataMng->GetInven().GetCountAll(static_cast<uint32_t>(kWolfSeal)), 60u);
    EXPECT_EQ(SealCount(kWolfSeal), 40) << "event 231 took the seals";
    const auto kMessage = std::find_if(Printed().begin(), Printed().end(),
                                       [](const auto& kEntry) { return kEntry.first == 30655; });
    ASSERT_NE(kMessage, Printed().end());
    EXPECT_EQ(kMessage->second, L"Wolf card");
    EXPECT_EQ(ChatLines().back(), L"Wolf card has been resealed.");
    EXPECT_FALSE(cGameInterface::IsShowWindowSafe(cCardReSeal::kWindowType));
}

} // namespace
} // namespace test
