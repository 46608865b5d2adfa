// The quick evolution bar's requests against the loopback game server: an evolution names the partner
// and the bar position (1028), a ride and a dismount go out once each (1325, 1326).
#include "PlayerPair.h"
#include "QuickEvolTestSupport.h"
#include "WindowSendTest.h"

#include "support/ByteWriter.h"
#include "support/client/FakeCharacters.h"

#include "client/shell/ShellGlobals.h"
#include "client/windows/system/cQuickEvol.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace test {
namespace {

constexpr uint16_t kEvolution = 1028;
constexpr uint16_t kRideOn = 1325;
constexpr uint16_t kRideOff = 1326;
// Counts from 0 along the base form's links, so the fifth link, which leads to tree slot 6, is
// position 4.
constexpr int kRiderIndex = 4;  // the line's rideable form on the bar

class QuickEvolSendTest : public WindowSendTest
{
protected:
    void SetUp() override
    {
        WindowSendTest::SetUp();
        // Play mode and clock are pinned to fixed values, so game time moves only when a test
        // moves it.
        m_nSavedMode = std::exchange(g_nPlayMode, 1);
        m_dSavedTime = std::exchange(g_dGameTime, 1000.0);
        m_pTables = std::make_unique<QuickEvolTables>();
        m_pPlayer = std::make_unique<PlayerPair>();
        // The seam must hand out the same two objects that PlayerPair put into the character
        // manager, or the bar would see two different players.
        m_kSeam.pTamer = &m_pPlayer->kTamer;
        m_kSeam.pPartner = &m_pPlayer->kPartner;
        PlayerPair::Partner& kPartner = m_pPlayer->kPartner;
        // The creature record and the tree are looked up in the installed tables, so this has to
        // follow the creation of m_pTables.
        kPartner.SetCreature(QuickEvolTables::FORM_BASE, QuickEvolTables::Creature(QuickEvolTables::FORM_BASE),
                             QuickEvolTables::Tree());
        kPartner.GetBaseStat()->m_nLevel = 10;
        m_pPlayer->kTamer.GetBaseStat()->m_nLevel = 1000;
        // Sets bit 0 in the state of slots 1 to 6, which includes the bit of slot 2 that the
        // second form needs.
        for (int nSlot = 1; nSlot <= 6; ++nSlot)
            kPartner.SetSlotWord(nSlot, 1);
        m_pBar = std::make_unique<cQuickEvol>();
        m_pBar->SetPartner(&kPartner);
    }
    void TearDown() override
    {
        // Taken down from user to used: the bar refers to the partner, and the partner points to
        // records inside the tables.
        m_pBar.reset();
        m_pPlayer.reset();
        m_pTables.reset();
        g_dGameTime = m_dSavedTime;
        g_nPlayMode = m_nSavedMode;
        WindowSendTest::TearDown();
    }

    int32_t m_nSavedMode = 0;
    double m_dSavedTime = 0.0;
    FakeCharacters m_kSeam;
    std::unique_ptr<QuickEvolTables> m_pTables;
    std::unique_ptr<PlayerPair> m_pPlayer;
    std::unique_ptr<cQuickEvol> m_pBar;
};

TEST_F(QuickEvolSendTest, AnEvolutionNamesThePartnerAndTheBarPosition)
{
    m_pBar->UseSlot(kRiderIndex, false);
    // The body is three bytes: the partner's id cut to 16 bits, then the position 4 in one byte.
    ExpectNext(kEvolution,
               ByteWriter().U16(static_cast<uint16_t>(m_pPlayer->kPartner.GetID())).U8(kRiderIndex).Data());
    m_pBar->UseSlot(kRiderIndex, false);
    ExpectNothingBeforeMarker();  // one request waits for its answer
}

TEST_F(QuickEvolSendTest, ARideAndADismountGoOutOnce)
{
    m_pBar->ToggleRide(true);
    ExpectNext(kRideOn, {});
    // The clock moves on by 10, so the second request is not held back merely for coming at the
    // same moment as the first.
    g_dGameTime += 10.0;
    m_pBar->ToggleRide(true);
    ExpectNothingBeforeMarker();
    // No answer from the server is played here; the test sets the riding state by hand, so that
    // there is a ride to end.
    m_pPlayer->kPartner.SetRide(true);
    m_pBar->ToggleRide(false);
    ExpectNext(kRideOff, {});
    EXPECT_TRUE(printed->kPrinted.empty());
}

} // namespace
} // namespace test
