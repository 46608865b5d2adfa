// The event sprite pop-ups by mode: the attendance banner's texts and place, the countdown and clock
// numerals, the capsule opening and its finish, the falling received items and the quiz button.
#include "HelpEventTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "net/NetClock.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRelease = CCursor::PRIMARY_UP;

// Expected texts pass through the same translation table as the window's own, so the Korean source
// string serves as the key and the result is the English line.
std::wstring Format(const wchar_t* szKorean, int a)
{
    wchar_t sz[128];
    std::swprintf(sz, std::size(sz), TranslateKorToEng(szKorean), a);
    return sz;
}
std::wstring Format(const wchar_t* szKorean, int a, int b)
{
    wchar_t sz[128];
    std::swprintf(sz, std::size(sz), TranslateKorToEng(szKorean), a, b);
    return sz;
}

// The player's tamer, counting the item ids its item-gain display is handed.
class GainTamer : public CTamer
{
public:
    int32_t GetClassID() const override { return CHAR_CLASS_TAMER_USER; }
    // Keeps the ids in order instead of playing a sound, so a test can see both which items
    // arrived and how often.
    void PlayGetItemSound(int32_t nItem) override { kItems.push_back(nItem); }
    std::vector<int32_t> kItems;
};

// Opens the event sprite in its modes through the game interface. The character manager and the
// quiz event state, which are shared globals, are replaced or reset around each test.
class cBGSpriteTest : public test::HelpEventTest {
protected:
    void SetUp() override
    {
        HelpEventTest::SetUp();
        g_SuneungEventInfo.Reset();
        m_pSavedChars = g_pCharMng;
        // The tables are prepared before the manager becomes the global one, so the windows opened
        // later meet a finished manager.
        m_kChars.InitTables();
        g_pCharMng = &m_kChars;
    }
    void TearDown() override
    {
        // Some tests register a tamer that is a local variable. It is gone by the time this runs,
        // so the manager's pointer to it is cleared first.
        m_kChars.SetMyTamer(nullptr);
        g_pCharMng = m_pSavedChars;
        g_SuneungEventInfo.Reset();
        HelpEventTest::TearDown();
    }

    cBGSprite* Open(int nMode)
    {
        auto* pSprite = static_cast<cBGSprite*>(g_pGameIF->OpenWindow(cBGSprite::kWindowType, nMode, nMode));
        // A failed open is reported here but still returned as null, so each caller asserts on the
        // pointer before using it.
        EXPECT_NE(pSprite, nullptr);
        return pSprite;
    }
    std::wstring Line(const cBGSprite& kSprite, int n) const
    {
        const cString* pLine = kSprite.GetLines().GetString(n);
        const auto* pText = pLine != nullptr ? static_cast<const cString::sTEXT*>(pLine->FindElementByType(cString::TEXT))
                                             : nullptr;
        return pText != nullptr ? pText->m_kText.GetInfo().GetText() : L"<none>";
    }
    bool Drawn(const cSprite* pSprite) const
    {
        // The renderer's list keeps growing over several renders. A test that wants to know about
        // one particular render has to clear it first.
        const auto& kDrawn = m_spRenderer->m_kDrawn;
        return pSprite != nullptr && std::find(kDrawn.begin(), kDrawn.end(), pSprite->GetScreen()) != kDrawn.end();
    }
    void Click(cBaseWindow& kWindow, int x, int y)
    {
        // Hover, press and release each get their own update, at a position given in screen
        // coordinates.
        for (int nState : {static_cast<int>(CCursor::NONE), kPress, kRelease}) {
            Mouse(x, y, nState);
            kWindow.Update_ForMouse();
        }
    }

    CCharMng m_kChars;
    CCharMng* m_pSavedChars = nullptr;
};

TEST_F(cBGSpriteTest, TheAttendanceLineSaysWhatIsLeftOfTheWait)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_ATTENDANCE);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(Line(*pSprite, 0), TranslateKorToEng(L"금일 출석 체크 시간이"));
    const int32_t nNow = m_kServer.now;
    struct sCASE
    {
        bool bAvailable;
        int32_t nTime;
        std::wstring kLine;
    };
    // Offsets from the server time: 75 s gives 1 min 15 s, 59 s drops the minutes, and 60 s is the
    // first value to show them again. A time already past reads as 0 s instead of going negative.
    // While the check is available the time is ignored.
    const sCASE kCases[] = {
        {true, nNow + 500, TranslateKorToEng(L"되었습니다.")},
        {false, nNow + 75, Format(L"'%.2d분 %.2d초' 남았습니다.", 1, 15)},
        {false, nNow + 59, Format(L"'%.2d초' 남았습니다.", 59)},
        {false, nNow + 60, Format(L"'%.2d분 %.2d초' 남았습니다.", 1, 0)},
        {false, nNow - 1, TranslateKorToEng(L"'0초' 남았습니다.")},
    };
    // One window goes through all the rows, so its second line has to be rewritten on each step
    // and not just when it opens.
    for (const sCASE& kCase : kCases) {
        m_pData->SetAttendance(kCase.bAvailable, static_cast<uint32_t>(kCase.nTime));
        Step(*pSprite, 0.016f);
        EXPECT_EQ(Line(*pSprite, 1), kCase.kLine) << kCase.nTime - nNow;
    }
    // Pins the helper to a literal text. Without it, the rows above would also pass if the
    // translation came back unformatted on both sides.
    EXPECT_EQ(Format(L"'%.2d분 %.2d초' 남았습니다.", 1, 15), L"'01 min 15 sec' left.");
}

TEST_F(cBGSpriteTest, TheAttendanceBannerStandsHigherWhileTheDailyGaugeIsShown)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_ATTENDANCE);
    ASSERT_NE(pSprite, nullptr);
    Step(*pSprite, 0.016f);
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{809, 641}));
    // Window 159 is the gauge. While it is shown the banner moves up 41 pixels, from 641 to 600,
    // and its button, 3 pixels below the banner's top, follows to 603.
    g_pGameIF->OpenWindow(159);
    Step(*pSprite, 0.016f);
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{809, 600}));
    EXPECT_EQ(pSprite->GetEnabledButton()->GetClient().y, 603) << "its controls moved with it";
    g_pGameIF->CloseWindow(159);
    Step(*pSprite, 0.016f);
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{809, 641}));
}

TEST_F(cBGSpriteTest, TheAttendanceTooltipShowsTheEventPeriod)
{
    // The fields run from seconds to years, with months counted from 0 and years from 1900. So 1,
    // 6, 110 is 1 July 2010 and 31, 11, 110 is 31 December 2010.
    LoadEvents({0, 0, 0, 1, 6, 110, 0, 0, 0}, {59, 59, 23, 31, 11, 110, 0, 0, 0});
    EXPECT_EQ(cBGSprite::AttendancePeriodText(), L"Attendance check event \n2010-07-01 ~ 2010-12-31");
    cBGSprite* pSprite = Open(cBGSprite::MODE_ATTENDANCE);
    ASSERT_NE(pSprite, nullptr);
    Mouse(900, 650, CCursor::NONE);
    // A result other than 0 means the banner took the mouse, and the shared tooltip must then hold
    // the plain text kind.
    EXPECT_NE(pSprite->Update_ForMouse(), 0);
    EXPECT_EQ(g_pTooltipMng->GetTooltip()->GetKind(), cTooltip::KIND_TEXT);
}

TEST_F(cBGSpriteTest, TheCountdownShowsTheCellAfterItsDigitUnlessTheTimerRuns)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_COUNTDOWN);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_FLOAT_EQ(pSprite->GetValue(), 2.999f);
    struct sCASE
    {
        float fValue, l, t, r, b;
    };
    // The texture has five columns and two rows. The column is that of the digit plus one, wrapped
    // at five, but the row is that of the digit itself. 2.999 has digit 2 and shows column 3, from
    // 0.6 to 0.8. 7.0 has digit 7, so column 8 - 5 = 3 in the second row.
    const sCASE kCases[] = {
        {0.2f, 0.2f, 0.0f, 0.4f, 0.5f},
        {2.999f, 0.6f, 0.0f, 0.8f, 0.5f},
        {4.5f, 0.0f, 0.0f, 0.2f, 0.5f},   // cell 5 wraps to the row's start
        {7.0f, 0.6f, 0.5f, 0.8f, 1.0f},
    };
    for (const sCASE& kCase : kCases) {
        pSprite->SetValue(kCase.fValue);
        pSprite->Render();
        // Corners 0 and 2 are opposite ones, so together they give the whole cell.
        const auto kUV = UITest::TexCoords(pSprite->GetNumeral(0)->GetScreenData());
        EXPECT_NEAR(kUV[0].x, kCase.l, 1e-5) << kCase.fValue;
        EXPECT_NEAR(kUV[0].y, kCase.t, 1e-5) << kCase.fValue;
        EXPECT_NEAR(kUV[2].x, kCase.r, 1e-5) << kCase.fValue;
        EXPECT_NEAR(kUV[2].y, kCase.b, 1e-5) << kCase.fValue;
    }
    EXPECT_TRUE(Drawn(pSprite->GetNumeral(0)));
    // The earlier renders drew the numeral, so the list is emptied before checking that an armed
    // timer keeps it hidden.
    m_spRenderer->m_kDrawn.clear();
    pSprite->StartTimer(1000);
    pSprite->Render();
    EXPECT_FALSE(Drawn(pSprite->GetNumeral(0))) << "nothing while the timer is armed";
}

TEST_F(cBGSpriteTest, TheClockShowsMinutesAndSecondsAndTheGoneItemFiresEvent61)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_TIMED_ITEM);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_TRUE(m_kEvent61.empty()) << "opening tells nothing";
    EXPECT_FLOAT_EQ(pSprite->GetValue(), 0.0f) << "no timed item: shown as 0";
    // 754.5 seconds are 12 minutes and 34 seconds with the fraction dropped, which gives the four
    // digits 1, 2, 3 and 4.
    pSprite->SetValue(754.5f);
    pSprite->Render();
    const int kDigits[] = {1, 2, 3, 4};
    const int kX[] = {12, 43, 80, 111};
    for (int i = 0; i < 4; ++i) {
        const auto kUV = UITest::TexCoords(pSprite->GetNumeral(i)->GetScreenData());
        // Unlike the countdown, the clock shows the cell of the digit itself: digit 3 spans 0.6 to
        // 0.8 of the upper row.
        EXPECT_NEAR(kUV[0].x, kDigits[i] / 5.0f, 1e-5) << i;
        EXPECT_NEAR(kUV[2].x, (kDigits[i] + 1) / 5.0f, 1e-5) << i;
        EXPECT_NEAR(kUV[2].y, 0.5f, 1e-5) << i;
        const auto kAt = UITest::Positions(pSprite->GetNumeral(i)->GetScreenData());
        // Vertex positions are fractions of the screen width, so they are scaled by 1024 before
        // being compared with the window's left edge, 623, plus the digit's offset.
        EXPECT_NEAR(kAt[0].x * 1024.0f, 623.0f + kX[i], 0.01f) << i;
    }
    // Rendering kept the value set by hand. The update looks for the timed item again, finds none,
    // reports -1 once and returns the value to 0.
    Step(*pSprite, 0.016f);
    EXPECT_EQ(m_kEvent61, (std::vector<float>{-1.0f})) << "the item is gone: event 61 with -1 in that frame";
    EXPECT_FLOAT_EQ(pSprite->GetValue(), 0.0f);
}

TEST_F(cBGSpriteTest, TheCapsuleFadesInShowsItsItemsCellAndFinishesAfterTwoAndAHalfSeconds)
{
    WriteTga("_Etc\\Capsule.tga", 512, 128);
    test::GameTables kTables({{5001, 1013}}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    // The scripted draw makes the background predictable: a draw of 1 selects background 2.
    m_kRandom.Script({1});
    CsC_AvObject kTamer;
    // The control locks and the pending request 13 stand for the state of a player waiting on a
    // capsule. The finish at the end has to undo both.
    kTamer.SetAllControlLocks(1);
    m_kChars.SetMyTamer(&kTamer);
    m_pData->GetServerSync().SendRequest(13, 0);
    ASSERT_TRUE(m_pData->GetServerSync().IsPending(13));

    cBGSprite* pSprite = Open(cBGSprite::MODE_CAPSULE);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetBackground(), 2);
    // The window is centred by its size of 310 by 270, which puts its corner at (357, 249).
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{(1024 - 310) / 2, (768 - 270) / 2}));
    pSprite->SetItemID(5001);
    pSprite->Render();
    EXPECT_EQ(pSprite->GetCapsuleCell(), 2) << "second type 13";
    const auto kUV = UITest::TexCoords(pSprite->GetCellImage()->GetScreenData());
    // Four cells share the width of the image, so cell 2 spans 0.5 to 0.75.
    EXPECT_NEAR(kUV[0].x, 0.5f, 1e-5);
    EXPECT_NEAR(kUV[2].x, 0.75f, 1e-5);

    struct sSTEP
    {
        float fSeconds, fBackground, fCapsule;
    };
    // Each fade takes half a second and the capsule waits for the background. The second step ends
    // the background's fade with time to spare, but the capsule stays at 0: the surplus is not
    // carried over. It then needs 0.25 s to reach 0.5, and the last step stops at 1.
    const sSTEP kSteps[] = {{0.25f, 0.5f, 0.0f}, {0.75f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.5f}, {0.5f, 1.0f, 1.0f}};
    for (const sSTEP& kStep : kSteps) {
        Step(*pSprite, kStep.fSeconds);
        EXPECT_FLOAT_EQ(pSprite->GetBackgroundAlpha(), kStep.fBackground);
        EXPECT_FLOAT_EQ(pSprite->GetCapsuleAlpha(), kStep.fCapsule);
        EXPECT_FLOAT_EQ(pSprite->GetCellImage()->GetColor().a, kStep.fCapsule);
    }
    // Once the capsule is fully visible the window stays for 2500 ms. At 2499 it must still be
    // open, and one more millisecond closes it.
    m_kClock.uNow += 2499;
    Step(*pSprite, 0.016f);
    ASSERT_TRUE(pSprite->IsShowWindow()) << "the clock, not the frame time, ends it";
    m_kClock.uNow += 1;
    Step(*pSprite, 0.016f);
    EXPECT_FALSE(pSprite->IsShowWindow());
    // Closing on its own also settles the request, frees all three control locks and opens window
    // 54. Leaving out one of these would keep the player stuck after the capsule.
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(13)) << "request 13 settled";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(kTamer.IsControlLocked(i)) << i;
    EXPECT_TRUE(g_pGameIF->IsShowWindow(54)) << "the NPC talk window";
}

TEST_F(cBGSpriteTest, ReceivedItemsFallInTurnAndEachReachesTheItemGainDisplayOnce)
{
    GainTamer kTamer;
    m_kChars.SetMyTamer(&kTamer);
    cBGSprite* pSprite = Open(cBGSprite::MODE_ITEMS);
    ASSERT_NE(pSprite, nullptr);
    pSprite->AddIconID(7001);
    pSprite->AddIconID(7002);
    const CsPoint kAt = pSprite->GetRootClient();
    // The first icon starts 100 pixels above the window's corner.
    EXPECT_FLOAT_EQ(pSprite->GetIconY(), kAt.y - 100.0f);
    std::vector<uint32_t> kFalling;
    int nFrames = 0;
    // The frame limit ends the loop if the window never closes, and the check after it then fails
    // instead of the test hanging.
    while (pSprite->IsShowWindow() && nFrames < 1000) {
        // Records a number when it changes. The values are positions in the queue, not item ids: 0
        // and 1 are the two icons, and 2 is seen while the window is still open after the last
        // one.
        if (kFalling.empty() || kFalling.back() != pSprite->GetItemID())
            kFalling.push_back(pSprite->GetItemID());
        Step(*pSprite, 0.016f);
        ++nFrames;
    }
    EXPECT_FALSE(pSprite->IsShowWindow()) << "closed after the last icon";
    EXPECT_EQ(kTamer.kItems, (std::vector<int32_t>{7001, 7002}));
    EXPECT_EQ(kFalling, (std::vector<uint32_t>{0, 1, 2})) << "one icon after the other";
    // 96 pixels at two per frame take 48 frames for an icon, so two icons falling in turn need at
    // least 96. Falling together they would finish in about half of that.
    EXPECT_GT(nFrames, 96) << "each icon falls 96 pixels, two a frame";
}

TEST_F(cBGSpriteTest, WithoutIconsTheItemsWindowClosesOnceItsStarStops)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_ITEMS);
    ASSERT_NE(pSprite, nullptr);
    int nFrames = 0;
    while (pSprite->IsShowWindow() && nFrames < 1000) {
        Step(*pSprite, 0.1f);
        ++nFrames;
    }
    EXPECT_FALSE(pSprite->IsShowWindow());
    // 19 frames of 0.04 s last 0.76 s, or about 8 steps of 0.1 s. The bounds leave one step on
    // either side for rounding.
    EXPECT_GE(nFrames, 7) << "19 frames of 0.04 s";
    EXPECT_LE(nFrames, 9);
}

TEST_F(cBGSpriteTest, TheQuizButtonOpensTheQuizWindowOnceFifteenSecondsBeforeItsStart)
{
    CsEventTableMng::sEXAM_TIME kTime{};
    kTime.nQuizID = 3;
    std::wcscpy(kTime.szStart, L"2026-01-01 00:00:20");
    CsEventTableMng::sEXAM_TIME kBroken{};
    kBroken.nQuizID = 4;
    std::wcscpy(kBroken.szStart, L"soon");
    LoadEvents({}, {}, {kTime, kBroken});
    g_SuneungEventInfo.bJoined = 1;
    g_SuneungEventInfo.nQuizSet = 3;
    // The current server time is worked out from the announced time plus the ticks since then. The
    // start is 20 seconds after the announcement, so moving the clock moves the countdown.
    g_SuneungEventInfo.nAnnounceServerTime = static_cast<uint32_t>(ParseDateTimeUTC("2026-01-01 00:00:00"));
    g_SuneungEventInfo.nAnnounceTick = m_kClock.uNow;

    cBGSprite* pSprite = Open(cBGSprite::MODE_QUIZ);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{620, 2}));
    pSprite->SetState(cBGSprite::QUIZ_ANNOUNCED);
    Step(*pSprite, 0.016f);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(135)) << "20 s away";
    // 5999 ms count as 5 whole seconds, which leaves 15, and that is not yet close enough. The
    // next millisecond makes it 6 seconds and leaves 14, so the window opens.
    m_kClock.uNow += 5999;
    Step(*pSprite, 0.016f);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(135)) << "15 s away";
    m_kClock.uNow += 1;
    Step(*pSprite, 0.016f);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(135)) << "14 s away";
    EXPECT_EQ(pSprite->GetState(), cBGSprite::QUIZ_OPENED);
    // The start is still less than 15 seconds away after the window is closed. The opened state is
    // what keeps it from coming back.
    g_pGameIF->CloseWindow(135);
    Step(*pSprite, 0.016f);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(135)) << "once per announcement";

    g_SuneungEventInfo.nQuizSet = 4;
    // The state is set back to announced so that it cannot be the reason nothing opens. That
    // leaves the unreadable start time of quiz 4.
    pSprite->SetState(cBGSprite::QUIZ_ANNOUNCED);
    m_kClock.uNow += 100000;
    Step(*pSprite, 0.016f);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(135)) << "a start that is no date opens nothing";
}

TEST_F(cBGSpriteTest, TheTabletSaysTheQuizRunsInPhaseTwoAndOpensTheQuizWindowOtherwise)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_QUIZ);
    ASSERT_NE(pSprite, nullptr);
    // In phase 2 a click prints message 30595 and opens nothing. In phase 0 the same click opens
    // window 135 and the message count stays at one.
    g_SuneungEventInfo.nPhase = 2;
    Click(*pSprite, 630, 10);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30595}));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(135));
    g_SuneungEventInfo.nPhase = 0;
    Click(*pSprite, 630, 10);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(135));
    EXPECT_EQ(m_kMessages.kPrinted.size(), 1u);
}

TEST_F(cBGSpriteTest, TheBannerClosesWithItsButtonAndNeverWithASound)
{
    cBGSprite* pSprite = Open(cBGSprite::MODE_PC_ROOM);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetRootClient(), (CsPoint{200, 100}));
    // The point is the window's corner (200, 100) plus the button's offset (662, 5) and 8 pixels
    // inwards, which is (870, 113).
    Click(*pSprite, 200 + 662 + 8, 100 + 5 + 8);
    EXPECT_FALSE(pSprite->IsShowWindow());
    cBGSprite* pDrop = Open(cBGSprite::MODE_DROP_RATE);
    ASSERT_NE(pDrop, nullptr);
    // The count is taken after opening, so a sound played by the opening does not matter. Closing
    // with true must leave it unchanged.
    const size_t nOpened = m_kHost.kPlayed.size();
    EXPECT_TRUE(pDrop->Close(true));
    EXPECT_EQ(m_kHost.kPlayed.size(), nOpened) << "closed without sound";
    EXPECT_FALSE(pDrop->OnEscape()) << "no Esc handling";
}

} // namespace
