/*
 * Checks the timed work of CInGameMng, the repeated notice and the saving of settings, and how it
 * reads the scene mode. Time passes only as a test moves the fake clock, so periods of many
 * minutes are tested to the millisecond. Each Step advances the clock and runs one Update, and a
 * hook on the message boxes collects the notices printed by it.
 */
#include "client/app/game/CInGameMng.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InGameMngTest : public testing::Test
{
protected:
    // The notice texts printed so far, in order.
    std::vector<std::wstring> Notices() const { return m_kNotices; }

    void Step(uint32_t nMilliseconds)
    {
        m_kClock.uNow += nMilliseconds;
        m_kMng.Update(0.016f, 1);
    }
    void SetUp() override
    {
        m_kMessages.kOnPrint = [this](int nCode, void* P1) {
            if (nCode == CInGameMng::kNoticeMessageCode)
                m_kNotices.emplace_back(static_cast<const wchar_t*>(P1));
        };
    }
    // The scene mode is a global and would otherwise carry over into the next test.
    void TearDown() override { g_nSceneMode = 0; }

    test::FakeClientClock m_kClock{0xFFFFFFFFu - 1000000u}; // wraps during the test
    test::FakeMessageBoxes m_kMessages;
    std::vector<std::wstring> m_kNotices;
    CInGameMng m_kMng;
};

TEST_F(InGameMngTest, TheNoticeComesEvery83MinutesWithItsSecondLine5SecondsLater)
{
    const std::wstring kFirst = TranslateKorToEng(L"욕설 및 타인 비방 등 무분별한 외치기는 다른 사람에게");
    const std::wstring kSecond =
        TranslateKorToEng(L"피해를 줄 수 있습니다. 테이머 여러분들의 많은 양해 부탁드립니다.");
    EXPECT_NE(kFirst, L"욕설 및 타인 비방 등 무분별한 외치기는 다른 사람에게");
    Step(CInGameMng::kNoticePeriod - 1);
    EXPECT_TRUE(Notices().empty());
    // A map change one millisecond before the notice is due must not restart its period.
    m_kMng.ClearMap();
    Step(1);
    EXPECT_EQ(Notices(), (std::vector<std::wstring>{kFirst}));
    Step(4999);
    EXPECT_EQ(Notices().size(), 1u);
    Step(1);
    EXPECT_EQ(Notices(), (std::vector<std::wstring>{kFirst, kSecond}));
    // The period runs from the first line, not the second: 5000 ms have passed since then, and
    // this step brings the total to one short of the period.
    Step(CInGameMng::kNoticePeriod - 5001);
    EXPECT_EQ(Notices().size(), 2u);
    Step(1);
    EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(InGameMngTest, SettingsAreSavedFifteenMinutesAfterTheLastMapChangeAndEveryFifteenAfter)
{
    test::TempDir kDir;
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    cResist kResist;
    // Saving sets this flag, so the test clears it and watches for its return.
    kResist.m_bCharacterLoaded = false;
    Step(600000);
    m_kMng.ClearMap();
    Step(CInGameMng::kSavePeriod - 1);
    EXPECT_FALSE(kResist.m_bCharacterLoaded);
    Step(1);
    EXPECT_TRUE(kResist.m_bCharacterLoaded);
    kResist.m_bCharacterLoaded = false;
    Step(CInGameMng::kSavePeriod - 1);
    EXPECT_FALSE(kResist.m_bCharacterLoaded);
    Step(1); // past the tick counter's wrap by now
    EXPECT_TRUE(kResist.m_bCharacterLoaded);
}

// Mode 4 is stored unchanged but reads back as 0.
TEST_F(InGameMngTest, TheDataTradeCentreCountsAsTheNormalWorld)
{
    struct sCASE
    {
        int32_t nStored;
        int32_t nRead;
    };
    for (const sCASE& kCase : {sCASE{0, 0}, sCASE{1, 1}, sCASE{2, 2}, sCASE{3, 3}, sCASE{4, 0}}) {
        CInGameMng::SetSceneMode(kCase.nStored);
        EXPECT_EQ(g_nSceneMode, kCase.nStored);
        EXPECT_EQ(CInGameMng::GetSceneMode(), kCase.nRead);
    }
}

} // namespace
