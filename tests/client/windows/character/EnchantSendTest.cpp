// The enchant and accessory windows against the loopback game server: the enchant request (1075), the
// reset request through its box's OK (1083) and the accessory enchant (3969) with and without its option.
#include "EnchantTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/ui/cButton.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"

#include "net/WireProtocol.h"
#include "support/ByteWriter.h"
#include "support/net/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

// Upper limit in milliseconds for each wait on a frame, so a request that is not sent fails its
// test instead of hanging it.
constexpr uint32_t kWaitMs = 5000;

class EnchantSend : public EnchantTest {
protected:
    // The peer must be serving before net::start connects to it. The pump gives the peer
    // net::update to run, so the client's network can advance while the test waits.
    void SetUp() override
    {
        EnchantTest::SetUp();
        m_pPeer = std::make_unique<LoopbackGameServer>(wire::CipherSeed);
        m_pPeer->SetPump([] { net::update(); });
        m_pPeer->Serve();
        ASSERT_TRUE(net::start(net::KIND_GAME, m_pPeer->Address(), m_pPeer->Port()));
        PeerFrame kAccess;
        // Frame 1706 is taken here first, so each test starts on an established connection.
        ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1706, kAccess, kWaitMs));
    }
    void TearDown() override
    {
        // The client lets go of its connection while the peer still exists. Resetting the kind
        // then leaves no game connection marked for the next test.
        net::release();
        m_pPeer.reset();
        net::g_nKind = net::KIND_NONE;
        EnchantTest::TearDown();
    }
    // Answers the newest box the window asked for with OK, as the box list settles it.
    void ConfirmBox(int nCode)
    {
        // The box is opened here under the code the test has just checked in the printed messages.
        // Its result has to be set before CloseLastBox, which settles it.
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        ASSERT_NE(pBox, nullptr);
        pBox->SetResult(cMessageBox::RESULT_OK);
        g_MessageBoxList.CloseLastBox(0.0f);
    }

    std::unique_ptr<LoopbackGameServer> m_pPeer;
};

TEST_F(EnchantSend, EvasionIsSentAsKindFiveWithoutADisk)
{
    SetEnchant({0, 0, 0, 0});
    PutItem(6, kClone1);
    OpenEnchant();
    SelectStat(cEnchantTactics::STAT_EV);
    m_pEnchant->RegisterItem(6);
    ASSERT_TRUE(m_pEnchant->SendEnchantRequest());
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1075, kFrame, kWaitMs));
    // Three 32-bit values: kind 5 for evasion, the clone's inventory slot 6, and -1 because no
    // disk was registered.
    EXPECT_EQ(kFrame.payload, ByteWriter().I32(5).I32(6).I32(-1).Data());
}

TEST_F(EnchantSend, TheResetBoxsOkSendsTheStatAndTheCapsule)
{
    SetEnchant({3, 0, 0, 0});
    PutItem(9, kCapsuleOne);
    OpenEnchant();
    m_pEnchant->GetTabs()->SetCheckIndex(cEnchantTactics::TAB_RESET, false);
    m_pEnchant->ResetResetTab();
    SelectStat(cEnchantTactics::STAT_AT);
    m_pEnchant->RegisterItem(9);
    m_pEnchant->OnStartButton();
    ASSERT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgResetOne);
    ConfirmBox(cEnchantTactics::kMsgResetOne);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(1083, kFrame, kWaitMs));
    // Kind 1 is attack and 9 is the capsule's slot.
    EXPECT_EQ(kFrame.payload, ByteWriter().I32(1).I32(9).Data());
    EXPECT_TRUE(m_pEnchant->IsWaiting());
}

TEST_F(EnchantSend, TheAccessoryEnchantSendsTheOptionOnlyForValueStones)
{
    PutItem(3, kNecklace, 1, 120).m_nRenewal = 2;
    Slot(3).m_nOptionKind[0] = 1;
    Slot(3).m_nOptionKind[1] = 8;
    Slot(3).m_nOptionKind[2] = 3;
    PutItem(4, kStoneValue);
    PutItem(5, kStonePower);
    // The window takes the stone's slot plus one: slot 4 is passed as 5 and comes back as 4 in the
    // payload.
    OpenAccessory(4 + 1);
    m_pAccessory->Register(3, 1);
    m_pAccessory->ShowOption(2);
    m_pAccessory->OnEnchantButton();
    ASSERT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgAskValue);
    ConfirmBox(cAccessory::kMsgAskValue);
    PeerFrame kFrame;
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3969, kFrame, kWaitMs));
    const uint32_t nTamer = static_cast<uint32_t>(m_pTamer->GetID());
    // Tamer ID, stone slot 4, accessory slot 3, then the byte 2 for the option chosen with
    // ShowOption.
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(nTamer).U16(4).U16(3).U8(2).Data());

    // The answer, then a power stone: no option byte.
    float fStep = 2.0f;
    // The answer is handed straight to the window, repeating the necklace's rate, renewals and
    // options.
    m_pAccessory->SetResult(0, 120, 2, {1, 8, 3}, {1, 1, 1});
    m_pAccessory->Update(&fStep);
    m_pAccessory->Update(&fStep);
    // Only the stone is registered again; the necklace stays, so the next payload still names slot
    // 3.
    m_pAccessory->Register(5, 1);
    ASSERT_EQ(m_pAccessory->GetStoneType(), cAccessory::STONE_POWER);
    // Called directly, so no box has to be confirmed this time.
    m_pAccessory->StartEnchant();
    ASSERT_TRUE(m_pPeer->WaitForFrameOfType(3969, kFrame, kWaitMs));
    EXPECT_EQ(kFrame.payload, ByteWriter().U32(nTamer).U16(5).U16(3).Data());
}

} // namespace
} // namespace test
