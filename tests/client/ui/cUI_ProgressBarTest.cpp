/*
 * Checks a progress bar and its timer variant: how a value is clamped, turned into text and gauge
 * width, and announced through events 0 and 1. One listener copies the control's state inside the
 * handlers, which exposes the order of the steps within a value change. Drawing is checked through
 * the recorded text calls and the renderer's list of drawn images. The timer tests feed Update
 * with frame lengths chosen by hand, so elapsed time never depends on a real clock.
 */
#include "ControlTestSupport.h"

#include "client/ui/cSprite.h"
#include "client/ui/cUI_ProgressBar.h"
#include "client/ui/cUI_TimerProgressBar.h"

namespace test {
namespace {

constexpr int kX = 10;
constexpr int kY = 20;

// What the gauge showed while its events ran (the text and the gauge width at the time).
class EventSnapshots {
public:
    // The listener keeps a reference and registers its own address, so the gauge and the listener
    // must both be alive whenever the value changes.
    explicit EventSnapshots(cUI_ProgressBar& kGauge) : m_kGauge(kGauge)
    {
        kGauge.AddEvent(0, this, &EventSnapshots::On0);
        kGauge.AddEvent(1, this, &EventSnapshots::On1);
    }
    struct Shot
    {
        int nEvent;
        std::wstring kText;
        int nGaugeWidth;
        float fValue;
    };
    std::vector<Shot> kShots;
    std::vector<int> Ids() const
    {
        std::vector<int> kIds;
        for (const Shot& s : kShots)
            kIds.push_back(s.nEvent);
        return kIds;
    }

private:
    // Copies the state while SetProgressPos is still running, since text and gauge may change once
    // the handler returns. A width of -1 means no gauge image, as opposed to 0 for an empty gauge.
    void Take(int nEvent)
    {
        const cSprite* pGauge = m_kGauge.GetGuageImage();
        kShots.push_back({nEvent, m_kGauge.GetText(), pGauge != nullptr ? pGauge->GetSize().x : -1,
                          m_kGauge.GetCurrent()});
    }
    void On0(UI::UIEventMng*, void*) { Take(0); }
    void On1(UI::UIEventMng*, void*) { Take(1); }
    cUI_ProgressBar& m_kGauge;
};

class cUI_ProgressBarTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Text calls recorded during the base set-up are dropped, so the tests can count from
        // zero.
        m_kHost.kTexts.clear();
    }
    // 200 x 10 at (10, 20) with a gauge image.
    void Build(cUI_ProgressBar& kGauge)
    {
        kGauge.Init(nullptr, kX, kY, 200, 10, false);
        kGauge.SetGuageImage("Gauge\\Fill.tga");
    }
    // The frames of a timer, each of fSeconds.
    static void Frames(cUI_TimerProgressBar& kTimer, int nCount, float fSeconds)
    {
        // Update takes the frame's length through a pointer, hence the address of the parameter.
        for (int i = 0; i < nCount; ++i)
            kTimer.Update(&fSeconds);
    }
};

TEST_F(cUI_ProgressBarTest, ValueChangesFireEventsAndMoveTheGauge)
{
    cUI_ProgressBar kGauge;
    Build(kGauge);
    EXPECT_EQ(kGauge.GetType(), CT_UI_PROGRESSBAR);
    EXPECT_FLOAT_EQ(kGauge.GetMaxValue(), 200.0f) << "the width";
    EXPECT_FLOAT_EQ(kGauge.GetCurrent(), 0.0f);
    EXPECT_EQ(kGauge.GetGuageRect(), (CsRect{0, 0, 200, 10}));
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize(), (CsPoint{0, 10}));
    EXPECT_EQ(kGauge.GetStringType(), cUI_ProgressBar::TEXT_VALUE_MAX);
    EventSnapshots kEvents(kGauge);

    kGauge.SetProgressPos(50.0f);
    // The steps of a change run in this order: value, event 0, text and gauge, event 1. A handler
    // of event 0 therefore reads the new value beside the old text and width.
    ASSERT_EQ(kEvents.Ids(), std::vector<int>{0});
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize(), (CsPoint{50, 10})) << "a quarter of the rectangle";
    EXPECT_EQ(kGauge.GetText(), L"50 / 200");
    EXPECT_EQ(kEvents.kShots[0].kText, L"") << "event 0 comes before the text";
    EXPECT_EQ(kEvents.kShots[0].nGaugeWidth, 0) << "and before the gauge";
    EXPECT_FLOAT_EQ(kEvents.kShots[0].fValue, 50.0f) << "but after the value";
    kGauge.SetProgressPos(50.0f);
    EXPECT_EQ(kEvents.kShots.size(), 1u) << "the same value fires nothing";

    kEvents.kShots.clear();
    // 500 is cut to the maximum of 200. Reaching the end in the counting direction adds event 1
    // after event 0.
    kGauge.SetProgressPos(500.0f);
    EXPECT_FLOAT_EQ(kGauge.GetCurrent(), 200.0f);
    EXPECT_EQ(kEvents.Ids(), (std::vector<int>{0, 1}));
    EXPECT_EQ(kEvents.kShots[1].nGaugeWidth, 200) << "event 1 after the gauge";

    kGauge.SetDirType(cUI_ProgressBar::DIR_DOWN);
    kEvents.kShots.clear();
    kGauge.SetProgressPos(10.0f);
    EXPECT_EQ(kEvents.Ids(), std::vector<int>{0});
    // -3 is cut to 0, which is the end when counting down, so this change sends both events while
    // the step to 10 sent just event 0.
    kGauge.SetProgressPos(-3.0f);
    EXPECT_FLOAT_EQ(kGauge.GetCurrent(), 0.0f);
    EXPECT_EQ(kEvents.Ids(), (std::vector<int>{0, 0, 1})) << "counting down ends at 0";

    kEvents.kShots.clear();
    kGauge.AddProgressPos(30.0f);
    // The value comes first and the maximum second. The value stays 30, so no event follows, but
    // the gauge is sized anew: 30 / 60 of 200 pixels is 100.
    kGauge.SetRangeAndPos(30.0f, 60.0f);
    EXPECT_FLOAT_EQ(kGauge.GetMaxValue(), 60.0f);
    EXPECT_EQ(kEvents.Ids(), std::vector<int>{0}) << "a new maximum fires nothing";
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize().x, 100);
}

TEST_F(cUI_ProgressBarTest, TextModesAndAMaximumOfZero)
{
    cUI_ProgressBar kGauge;
    Build(kGauge);
    kGauge.SetRangeAndPos(12.7f, 100.0f);
    struct Case
    {
        int nMode;
        const wchar_t* pText;
    };
    // Whole-number modes cut the fraction, so 12.7 shows as 12, while mode 3 keeps two decimals.
    // Mode 6 lies past the known ones and writes nothing.
    const Case kCases[] = {
        {0, L""},       {1, L"12"},           {2, L"12 / 100"},     {3, L"12.70 / 100.00"},
        {4, L"12 %"},   {5, L"12 % / 100 %"}, {6, L""},
    };
    for (const Case& c : kCases) {
        kGauge.SetStringType(c.nMode);
        EXPECT_EQ(kGauge.GetText(), L"") << "emptied by the new mode";
        // A new mode empties the text without writing it again, so it is made by hand here.
        kGauge.MakeText();
        EXPECT_EQ(kGauge.GetText(), c.pText) << c.nMode;
    }

    kGauge.SetStringType(cUI_ProgressBar::TEXT_PERCENT);
    // Lowering the maximum does not cut the value, yet it refreshes text and gauge without a call
    // to MakeText.
    kGauge.SetMaxValue(0.0f);
    EXPECT_FLOAT_EQ(kGauge.GetCurrent(), 12.7f) << "the value stays above the new maximum";
    EXPECT_EQ(kGauge.GetText(), L"0 %") << "no division by a maximum of 0";
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize().x, 0);
    // A negative maximum is stored as 0.
    kGauge.SetMaxValue(-5.0f);
    EXPECT_FLOAT_EQ(kGauge.GetMaxValue(), 0.0f);
}

TEST_F(cUI_ProgressBarTest, ImagesAndTheGaugeRectangle)
{
    cUI_ProgressBar kGauge;
    Build(kGauge);
    kGauge.SetBackImage("Gauge\\Back.tga");
    kGauge.SetFrontImage("Gauge\\Front.tga");
    EXPECT_EQ(kGauge.GetBackImage()->GetClient(), (CsPoint{kX, kY}));
    EXPECT_EQ(kGauge.GetFrontImage()->GetSize(), (CsPoint{200, 10}));
    EXPECT_FALSE(kGauge.GetBackImage()->IsScaled());
    EXPECT_FLOAT_EQ(kGauge.GetBackImage()->GetColor().r, 1.0f);

    kGauge.SetProgressPos(50.0f);
    // The arguments are left, top, right and bottom, relative to the control. The rectangle is 100
    // wide and 6 high, and 50 / 200 of that width is 25.
    kGauge.SetGuageRect(5, 2, 105, 8);
    EXPECT_EQ(kGauge.GetGuageImage()->GetClient(), (CsPoint{kX + 5, kY + 2}));
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize(), (CsPoint{25, 6}));
    // A replacement image takes over the current rectangle and value at once.
    kGauge.SetGuageImage("Gauge\\Other.tga");
    EXPECT_STREQ(kGauge.GetGuageImage()->GetFileName(), "Gauge\\Other.tga");
    EXPECT_EQ(kGauge.GetGuageImage()->GetSize(), (CsPoint{25, 6}));

    kGauge.SetPos(30, 40);
    kGauge.ResetDevice();
    // The rectangle's offset of (5, 2) is added to the new position (30, 40).
    EXPECT_EQ(kGauge.GetGuageImage()->GetClient(), (CsPoint{35, 42}));
    EXPECT_EQ(kGauge.GetFrontImage()->GetClient(), (CsPoint{30, 40}));

    kGauge.Delete();
    EXPECT_EQ(kGauge.GetBackImage(), nullptr);
    EXPECT_EQ(kGauge.GetGuageImage(), nullptr);
    EXPECT_EQ(kGauge.GetFrontImage(), nullptr);
    // The value can still change after Delete, so the missing image must be tolerated.
    kGauge.SetProgressPos(60.0f);  // no gauge image to size
}

TEST_F(cUI_ProgressBarTest, WithoutATextObjectTheEngineDrawsTheTextInTheGaugeRectangle)
{
    cUI_ProgressBar kGauge;
    Build(kGauge);
    kGauge.SetBackImage("Gauge\\Back.tga");
    kGauge.SetFrontImage("Gauge\\Front.tga");
    kGauge.SetGuageRect(5, 2, 105, 8);
    cText::sTEXTINFO kInfo;
    kInfo.fRed = 1.0f;
    kInfo.fGreen = 0.5f;
    kInfo.fBlue = 0.0f;
    kInfo.bShadow = 1;
    kInfo.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    kGauge.SetTextInfo(kInfo);

    // Text is first written when the value changes, so this pass has none to draw.
    kGauge.Render();
    EXPECT_TRUE(m_kHost.kTexts.empty()) << "no text yet";
    // Forgets the first pass, so the order below comes from one Render: back, gauge, then front.
    m_spRenderer->m_kDrawn.clear();
    kGauge.SetProgressPos(50.0f);
    kGauge.Render();
    const std::vector<const void*> kOrder = {kGauge.GetBackImage()->GetScreen(), kGauge.GetGuageImage()->GetScreen(),
                                             kGauge.GetFrontImage()->GetScreen()};
    EXPECT_EQ(m_spRenderer->m_kDrawn, kOrder);
    ASSERT_EQ(m_kHost.kTexts.size(), 1u);
    const TextCall& kCall = m_kHost.kTexts[0];
    EXPECT_EQ(kCall.kKind, "rectShadow");
    EXPECT_EQ(kCall.kText, L"50 / 200");
    EXPECT_EQ(kCall.x, kX + 5);
    EXPECT_EQ(kCall.y, kY + 2);
    EXPECT_EQ(kCall.nWidth, 105) << "the rectangle's right value";
    EXPECT_EQ(kCall.nHeight, 8) << "the rectangle's bottom value";
    // Full alpha and red, half green cut from 127.5 to 0x7F, and no blue.
    EXPECT_EQ(kCall.uColor, 0xFFFF7F00u);
    EXPECT_EQ(kCall.uFormat, 5u);

    kInfo.bShadow = 0;
    // The text survives a new text info. The shadow flag picks which kind of text call the next
    // Render makes.
    kGauge.SetTextInfo(kInfo);
    kGauge.Render();
    EXPECT_EQ(m_kHost.kTexts.back().kKind, "rect");
}

TEST_F(cUI_ProgressBarTest, ATextObjectIsPlacedByAlignmentAndTakesTheText)
{
    cUI_ProgressBar kGauge;
    Build(kGauge);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    struct Case
    {
        uint32_t uAlign;
        CsPoint kAt;
    };
    // The alignment picks the anchor on the 200 x 10 control: top left, the centre at (110, 25),
    // or the bottom right corner at (210, 30).
    const Case kCases[] = {{cText::ALIGN_LEFT, {kX, kY}},
                           {cText::ALIGN_CENTER | cText::ALIGN_VCENTER, {kX + 100, kY + 5}},
                           {cText::ALIGN_RIGHT | cText::ALIGN_BOTTOM, {kX + 200, kY + 10}}};
    for (const Case& c : kCases) {
        kInfo.uAlign = c.uAlign;
        kGauge.SetTextInfo(kInfo);
        // From the second round on a text object already exists, and it must still end up at the
        // anchor of the new alignment.
        kGauge.SetUseTextObject(true);
        ASSERT_NE(kGauge.GetTextObject(), nullptr);
        EXPECT_EQ(kGauge.GetTextObject()->GetClientPos(), c.kAt) << c.uAlign;
    }
    kGauge.SetProgressPos(25.0f);
    EXPECT_STREQ(kGauge.GetTextObject()->GetInfo().GetText(), L"25 / 200");
    kGauge.Render();
    EXPECT_TRUE(m_kHost.kTexts.empty()) << "the text object draws instead of the engine";
    kGauge.SetUseTextObject(false);
    EXPECT_EQ(kGauge.GetTextObject(), nullptr);
}

TEST_F(cUI_ProgressBarTest, TheTimerWritesTheTimeAndCountsDown)
{
    cUI_TimerProgressBar kTimer;
    kTimer.Init(nullptr, kX, kY, 200, 10, false);
    EXPECT_EQ(kTimer.GetType(), CT_UI_TIMER_PROGRESSBAR);
    kTimer.SetDirType(cUI_ProgressBar::DIR_DOWN);
    kTimer.SetTimeSource(cUI_TimerProgressBar::SOURCE_CURRENT);
    kTimer.SetTimeType(cUI_TimerProgressBar::TIME_SHORTEST);
    kTimer.SetUnitText(L":", L":", L"");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    kTimer.SetRangeAndPos(3725.0f, 3725.0f);
    EXPECT_EQ(kTimer.GetText(), L"01:02:05");
    kTimer.Start();
    Frames(kTimer, 1, 1.0f);
    EXPECT_EQ(kTimer.GetText(), L"01:02:04");
    // Maximum minus value, 3725 - 3724, even though the timer counts down.
    EXPECT_FLOAT_EQ(kTimer.GetRemainValue(), 1.0f);
    kTimer.SetProgressPos(3599.0f);
    EXPECT_EQ(kTimer.GetText(), L"59:59") << "below an hour";
    kTimer.SetProgressPos(59.0f);
    EXPECT_EQ(kTimer.GetText(), L"59") << "below a minute";
    // Fractions of a second are cut, and the seconds stay even when all units are zero.
    kTimer.SetProgressPos(0.5f);
    EXPECT_EQ(kTimer.GetText(), L"00");
}

TEST_F(cUI_ProgressBarTest, TimeFormatsSourcesUnitsPrefixAndSuffix)
{
    cUI_TimerProgressBar kTimer;
    kTimer.Init(nullptr, kX, kY, 200, 10, false);
    kTimer.SetUnitText(L"h", L"m", L"s");
    struct Case
    {
        int nFormat, nSource;
        float fValue, fMax;
        const wchar_t* pText;
    };
    // Format 1 always writes three units, 2 folds hours into minutes (3725 is 62 minutes and 5
    // seconds), 3 writes seconds alone and 4 drops leading zero units. Source 1 shows what is
    // left, 4000 - 3725 = 275 seconds or 04m35s. Two digits are a minimum, so 360000 gives 100h.
    const Case kCases[] = {
        {1, 0, 3725.0f, 5000.0f, L"01h02m05s"},   {2, 0, 3725.0f, 5000.0f, L"62m05s"},
        {3, 0, 3725.0f, 5000.0f, L"3725s"},       {4, 0, 3725.0f, 5000.0f, L"01h02m05s"},
        {4, 0, 65.0f, 5000.0f, L"01m05s"},        {1, 0, 5.0f, 5000.0f, L"00h00m05s"},
        {5, 0, 3725.0f, 5000.0f, L""},            {4, 1, 3725.0f, 4000.0f, L"04m35s"},
        {4, 2, 3725.0f, 4000.0f, L"00s"},         {1, 0, 360000.0f, 400000.0f, L"100h00m00s"},
    };
    for (const Case& c : kCases) {
        kTimer.SetTimeType(c.nFormat);
        kTimer.SetTimeSource(c.nSource);
        kTimer.SetRangeAndPos(c.fValue, c.fMax);
        // Several rows repeat the same value and maximum, so the text is written explicitly for
        // the new format and source.
        kTimer.MakeText();
        EXPECT_EQ(kTimer.GetText(), c.pText) << c.nFormat << " " << c.nSource << " " << c.fValue;
    }

    kTimer.SetTimeType(cUI_TimerProgressBar::TIME_MS);
    kTimer.SetTimeSource(cUI_TimerProgressBar::SOURCE_CURRENT);
    kTimer.SetUnitText(L" : ", L" : ", L"");
    kTimer.SetPreSuffix(L"남은 시간 ", L"'");
    kTimer.SetRangeAndPos(307.0f, 400.0f);
    kTimer.MakeText();
    // 307 seconds are 5 minutes and 7 seconds. Prefix and suffix enclose the whole time, not the
    // separate units.
    EXPECT_EQ(kTimer.GetText(), L"남은 시간 05 : 07'");

    // The text mode inherited from the plain bar overrules the time format.
    kTimer.SetStringType(cUI_ProgressBar::TEXT_NONE);
    kTimer.MakeText();
    EXPECT_EQ(kTimer.GetText(), L"") << "text mode 0 writes nothing";
}

TEST_F(cUI_ProgressBarTest, TheTimerTicksOncePerStepWithTheTimeGatheredAndFollowsTheClock)
{
    cUI_TimerProgressBar kTimer;
    kTimer.Init(nullptr, kX, kY, 200, 10, false);
    kTimer.SetRangeAndPos(0.0f, 100.0f);
    EXPECT_FLOAT_EQ(kTimer.GetStep(), 1.0f);
    Frames(kTimer, 3, 0.4f);
    EXPECT_FLOAT_EQ(kTimer.GetCurValue(), 0.0f) << "not running";

    kTimer.Start();
    Frames(kTimer, 2, 0.4f);
    EXPECT_FLOAT_EQ(kTimer.GetCurValue(), 0.0f) << "less than a step gathered";
    // 0.8 seconds stayed below the step of 1; the third frame makes it 1.2. All of it is added,
    // and no remainder is carried over.
    Frames(kTimer, 1, 0.4f);
    EXPECT_NEAR(kTimer.GetCurValue(), 1.2f, 1e-5) << "the whole 1.2 s gathered";
    EXPECT_FLOAT_EQ(kTimer.GetElapsed(), 0.0f) << "gathering starts again";
    Frames(kTimer, 22, 0.4f);  // 10 s of frames in all
    // The 25 frames since Start hold eight ticks of three frames, 9.6 in all, and 0.4 is still
    // being gathered. The value thus lags by less than a step plus a frame.
    EXPECT_NEAR(kTimer.GetCurValue(), 10.0f, 0.4f + 1e-4f);
    EXPECT_LE(kTimer.GetCurValue(), 10.0f + 1e-4f) << "never ahead of the clock";

    kTimer.Stop();
    Frames(kTimer, 5, 1.0f);
    EXPECT_NEAR(kTimer.GetCurValue(), 9.6f, 1e-4) << "stopped";
    kTimer.Start();
    // Starting again drops the 0.4 gathered before the stop.
    EXPECT_FLOAT_EQ(kTimer.GetElapsed(), 0.0f);

    kTimer.SetStep(0.0f);
    Frames(kTimer, 3, 0.25f);
    // Three ticks of 0.25 on top of 9.6.
    EXPECT_NEAR(kTimer.GetCurValue(), 10.35f, 1e-4) << "a step of 0 ticks every frame";
}

TEST_F(cUI_ProgressBarTest, TheTimerStopsItselfAtItsEnd)
{
    cUI_TimerProgressBar kTimer;
    kTimer.Init(nullptr, kX, kY, 200, 10, false);
    kTimer.SetDirType(cUI_ProgressBar::DIR_DOWN);
    kTimer.SetRangeAndPos(3.0f, 10.0f);
    // Listening starts after the range is set, so the set-up leaves no event in the record.
    m_kRecorder.Listen(kTimer);
    EXPECT_FALSE(kTimer.IsEnd());
    kTimer.Start();
    Frames(kTimer, 2, 1.0f);
    EXPECT_TRUE(kTimer.IsRunning());
    // 1 - 1.5 would pass below zero. The value is cut to 0, event 1 follows the third event 0, and
    // the timer stops, so later frames add nothing.
    Frames(kTimer, 1, 1.5f);
    EXPECT_FLOAT_EQ(kTimer.GetCurValue(), 0.0f);
    EXPECT_TRUE(kTimer.IsEnd());
    EXPECT_FALSE(kTimer.IsRunning());
    EXPECT_EQ(m_kRecorder.Ids(), (std::vector<int>{0, 0, 0, 1}));
    Frames(kTimer, 3, 1.0f);
    EXPECT_EQ(m_kRecorder.kEvents.size(), 4u);

    // The end depends on the direction: a value of 0 ended the countdown, but counting up ends at
    // the maximum of 10.
    kTimer.SetDirType(cUI_ProgressBar::DIR_UP);
    EXPECT_FALSE(kTimer.IsEnd());
    kTimer.SetProgressPos(10.0f);
    EXPECT_TRUE(kTimer.IsEnd());
    kTimer.SetDirType(2);
    EXPECT_FALSE(kTimer.IsEnd()) << "another direction never ends";
}

} // namespace
} // namespace test
