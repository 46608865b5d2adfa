// The X-gauge window's crystal clicks against the loopback game server: which clicks ask to charge
// (16030) or to use (16031) a crystal, and which send nothing.
#include "PlayerPair.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include "client/shell/event/ContentsStream.h"
#include "client/windows/system/CMainFrameContents.h"
#include "client/windows/system/cXaiGuageUI.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

constexpr int32_t kCost = 100;
constexpr uint16_t kCharge = 16030;
constexpr uint16_t kUse = 16031;

class XaiCrystalSendTest : public ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // The map stays empty because these tests need only the cost of a crystal from the table.
        m_pBase = std::make_unique<JumpBoosterTable>(std::map<uint32_t, std::vector<uint32_t>>{}, kCost);
        ASSERT_TRUE(m_pBase->Loaded());
        m_pPlayer = std::make_unique<PlayerPair>();
        m_pWindow = std::make_unique<cXaiGuageUI>();
    }
    void TearDown() override
    {
        // The window goes first, then the player whose values it shows, then the table.
        m_pWindow.reset();
        m_pPlayer.reset();
        m_pBase.reset();
        ReadyGameConnectionTest::TearDown();
    }
    // The tamer's values and what the window shows of them.
    void Show(uint32_t nMaxGauge, uint16_t nMaxCrystals, uint32_t nGauge, uint16_t nCrystals)
    {
        // The same numbers go to two places, the tamer's stats and the window's own copy through
        // Notify. Setting only one would let a click be judged by values that disagree.
        CTamerUser::sUSER_STAT& kStat = *m_pPlayer->kTamer.GetUserStat();
        kStat.SetMaxXValues(nMaxGauge, nMaxCrystals);
        kStat.SetXValues(nGauge, nCrystals);
        ContentsStream kMax;
        // The stream has no field names, so order and width matter: the crystals as a short first,
        // then the gauge as an int, the reverse of this function's parameters.
        kMax.WriteShort(nMaxCrystals);
        kMax.WriteInt(static_cast<int32_t>(nMaxGauge));
        m_pWindow->Notify(CMainFrameContents::NOTIFY_MAX, kMax);
        ContentsStream kValues;
        kValues.WriteShort(nCrystals);
        kValues.WriteInt(static_cast<int32_t>(nGauge));
        m_pWindow->Notify(CMainFrameContents::NOTIFY_VALUES, kValues);
    }

    std::unique_ptr<JumpBoosterTable> m_pBase;
    std::unique_ptr<PlayerPair> m_pPlayer;
    std::unique_ptr<cXaiGuageUI> m_pWindow;
};

TEST_F(XaiCrystalSendTest, ClicksAskOnlyWhenTheValuesAllowIt)
{
    struct sCASE
    {
        const char* szWhat;
        uint32_t nGauge;
        uint16_t nCrystals;
        int nCell;
        uint16_t nSent;  // 0: nothing
    };
    // All cases run with a maximum gauge of 1000 and 3 crystals at most. A gauge of 99 is one
    // short of the cost of 100 and sends nothing, while exactly 100 charges. With all 3 crystals
    // held, cell 0 is full and asks to use one, whereas cell 4 stays silent although 500 would pay
    // for a charge. A gauge of 1000 is already full, so its crystal is not used.
    const sCASE kCases[] = {
        {"an empty cell, the gauge below the cost", kCost - 1, 0, 0, 0},
        {"an empty cell, the gauge at the cost", kCost, 0, 0, kCharge},
        {"an empty cell while every crystal is there (disabled cell 4)", 500, 3, 4, 0},
        {"a full cell while every crystal is there", 500, 3, 0, kUse},
        {"a full cell with the gauge at its maximum", 1000, 1, 0, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        // One window serves all cases, so the run also shows that the charge sent in the second
        // case does not block the use in the fourth.
        Show(1000, 3, kCase.nGauge, kCase.nCrystals);
        m_pWindow->OnCrystalClick(kCase.nCell);
        // The expected body is empty: the request does not say which cell was clicked.
        if (kCase.nSent != 0)
            ExpectNext(kCase.nSent, {});
        else
            ExpectNothingBeforeMarker();
    }
    EXPECT_TRUE(printed->kPrinted.empty()) << "a refused click prints nothing";
}

} // namespace
} // namespace test
