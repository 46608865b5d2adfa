/*
 * Follows the alarm queue frame by frame through its drawn position, its count and its text list.
 * AddAlarm puts an alarm at the back, and Render works only on the front one: it moves the alarm's
 * line to the text list, lets the alarm rise, turn and sink, and removes it once it has left the
 * screen. The frame time is a global that the fixture sets to 1, so one Render moves an alarm by
 * 18 pixels and positions can be worked out by hand.
 */
#include "client/windows/system/cAlime.h"

#include "support/ui/FontTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cString.h"

#include <gtest/gtest.h>

namespace {

// The texts are drawn in the engine's first font: the test's Gothic face.
class AlarmTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_fSavedDelta = g_fDeltaTime;
        g_fDeltaTime = 1.0f;
        m_kAlarms.Init();
    }
    void TearDown() override
    {
        m_kAlarms.Delete();
        g_fDeltaTime = m_fSavedDelta;
        FontTest::TearDown();
    }

    // Renders frames until the queue holds fewer alarms than before or the frame limit; the frame count.
    int FramesUntilGone(int nLimit)
    {
        // The count at the call is the reference, so this works with several alarms queued and
        // gives the frames spent on the front one. -1 means the limit was reached first.
        const int nBefore = m_kAlarms.GetCount();
        for (int nFrame = 1; nFrame <= nLimit; ++nFrame) {
            m_kAlarms.Render();
            if (m_kAlarms.GetCount() < nBefore)
                return nFrame;
        }
        return -1;
    }

    cAlime m_kAlarms;
    float m_fSavedDelta = 0.0f;
};

TEST_F(AlarmTest, AnAlarmRisesTurnsAndSinksOutAtEighteenPixelsASecond)
{
    m_kAlarms.AddAlarm(310, cAlime::ALARM_MAIL);
    ASSERT_EQ(m_kAlarms.GetCount(), 1);
    const cAlime::sALIME* pAlarm = m_kAlarms.GetFront();
    // Position and width add up to a right edge of 1024: 714 + 310. The start height 806 is 768 +
    // 38, the alarm's own height below the bottom edge.
    EXPECT_FLOAT_EQ(pAlarm->x, 714.0f);
    EXPECT_FLOAT_EQ(pAlarm->y, 806.0f);
    EXPECT_EQ(pAlarm->nHeight, 38);

    m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetDrawnY(), 788);
    EXPECT_EQ(m_kAlarms.GetDrawnX(), 714);
    EXPECT_EQ(m_kAlarms.GetTextList().GetSize(), 1) << "the line moved to the text list";
    for (int nFrame = 2; nFrame <= 8; ++nFrame)
        m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetFront()->bSinking, 0);
    // After nine frames the alarm has risen 9 * 18 = 162 pixels, from 806 to 644. It was still
    // rising at 662 the frame before, so the turn happens in this one.
    m_kAlarms.Render();  // frame 9
    EXPECT_EQ(m_kAlarms.GetDrawnY(), 644);
    EXPECT_EQ(m_kAlarms.GetFront()->bSinking, 1);
    m_kAlarms.Render();  // frame 10
    EXPECT_EQ(m_kAlarms.GetDrawnY(), 662);
    // Sinking goes on from 662 by 5 * 18 to 752 in frame 15, still on screen. Frame 16 would reach
    // 770, past 768, and removes the alarm.
    for (int nFrame = 11; nFrame <= 15; ++nFrame)
        m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetCount(), 1);
    m_kAlarms.Render();  // frame 16: below the screen
    EXPECT_EQ(m_kAlarms.GetCount(), 0);
    EXPECT_EQ(m_kAlarms.GetTextList().GetSize(), 1) << "the line stays until the next alarm starts";
}

TEST_F(AlarmTest, QueuedAlarmsWaitForTheOneBeforeThem)
{
    m_kAlarms.AddAlarm(310, cAlime::ALARM_MAIL);
    m_kAlarms.AddAlarm(310, cAlime::ALARM_PC_ROOM);
    m_kAlarms.AddAlarm(310, cAlime::ALARM_EVENT_ITEM);
    EXPECT_EQ(FramesUntilGone(100), 16);
    ASSERT_EQ(m_kAlarms.GetCount(), 2);
    EXPECT_EQ(m_kAlarms.GetFront()->bStarted, 0);
    EXPECT_FLOAT_EQ(m_kAlarms.GetFront()->y, 806.0f) << "the second has not moved during the first's frames";
    m_kAlarms.Render();  // frame 17
    EXPECT_EQ(m_kAlarms.GetDrawnY(), 788);
    // The second alarm already had its first frame in the Render above, so 15 of its 16 are left;
    // the third gets its full 16.
    EXPECT_EQ(FramesUntilGone(100), 15);
    EXPECT_EQ(FramesUntilGone(100), 16);
    EXPECT_EQ(m_kAlarms.GetCount(), 0);
}

TEST_F(AlarmTest, NarrowAlarmsGetTheLeastWidth)
{
    m_kAlarms.AddAlarm(10, cAlime::ALARM_MAIL);
    ASSERT_NE(m_kAlarms.GetFront(), nullptr);
    // A width of 10 is raised to 20, and the position follows the raised width: 1024 - 20 = 1004.
    EXPECT_EQ(m_kAlarms.GetFront()->nWidth, 20);
    EXPECT_FLOAT_EQ(m_kAlarms.GetFront()->x, 1004.0f);
    m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetDrawnX(), 1004);
}

TEST_F(AlarmTest, UnknownKindsAddNothing)
{
    for (int nKind : {0, 4, -1})
        m_kAlarms.AddAlarm(310, nKind);
    EXPECT_EQ(m_kAlarms.GetCount(), 0);
}

TEST_F(AlarmTest, ALongFrameCarriesTheAlarmOutWithinTwoFrames)
{
    // One frame now covers 200 * 18 = 3600 pixels, more than the whole way up or down, so one
    // frame is enough for each direction. The alarm must still be there after the first.
    g_fDeltaTime = 200.0f;
    m_kAlarms.AddAlarm(310, cAlime::ALARM_MAIL);
    m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetCount(), 1);
    m_kAlarms.Render();
    EXPECT_EQ(m_kAlarms.GetCount(), 0);
}

TEST_F(AlarmTest, AnEmptyQueueDrawsNothing)
{
    // Compared with the count before the call, so anything drawn earlier does not matter.
    const size_t nDrawnBefore = m_spRenderer->m_kDrawn.size();
    m_kAlarms.Render();
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), nDrawnBefore);
    EXPECT_EQ(m_kAlarms.GetTextList().GetSize(), 0);
}

TEST_F(AlarmTest, TheLineHoldsTheKindsIconThenItsText)
{
    m_kAlarms.AddAlarm(310, cAlime::ALARM_PC_ROOM);
    m_kAlarms.Render();
    const cString* pLine = m_kAlarms.GetTextList().GetString(0);
    ASSERT_NE(pLine, nullptr);
    ASSERT_EQ(pLine->GetElementCount(), 2);
    EXPECT_EQ(pLine->GetElement(0)->GetType(), cString::SPRITE);
    EXPECT_EQ(pLine->GetElement(0)->m_nWidth, 22 + 10) << "the PC-room icon, widened by 10";
    EXPECT_TRUE(pLine->FindText(L"프리미엄 PC방에 접속중입니다."));
}

TEST_F(AlarmTest, QueuedLinesAreFreedWithTheAlarms)
{
    for (int i = 0; i < 9; ++i)
        m_kAlarms.AddAlarm(310, cAlime::ALARM_MAIL);  // the ring grows past its first size
    EXPECT_EQ(m_kAlarms.GetCount(), 9);
    // Starts the first alarm, so its line is in the text list while the other eight still wait in
    // the queue. Delete has to clear both places, and TearDown then calls it once more on an empty
    // queue.
    m_kAlarms.Render();
    m_kAlarms.Delete();
    EXPECT_EQ(m_kAlarms.GetCount(), 0);
    EXPECT_EQ(m_kAlarms.GetTextList().GetSize(), 0);
}

} // namespace
