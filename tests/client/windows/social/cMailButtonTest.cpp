// The new-mail button: its place, the glow's pulse, and a click that takes the oldest alarm off the ring
// queue (its head moving on and wrapping at the ring's end), opens the letter and closes the button.
#include "MailTestSupport.h"

#include "client/windows/social/cMail.h"
#include "client/windows/social/cMailButton.h"
#include "client/windows/system/cAlime.h"

namespace test {
namespace {

using cMailButtonTest = MailTest;

TEST_F(cMailButtonTest, TheGlowRisesInASecondAndFallsInHalfOne)
{
    // The arrival of a mail is what brings the button up, so each test receives one before asking
    // for the window.
    Receive(L"Ann", 0, L"Hello", 0);
    auto* pButton = Window<cMailButton>();
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->GetRootSize(), (CsPoint{cMailButton::kWidth, cMailButton::kHeight}));
    EXPECT_FLOAT_EQ(pButton->GetGlow().GetAlpha(), 0.0f);
    float fFrame = 0.125f; // exact in binary: eight frames make a second
    // Seven frames make 0.875 s, just short of the turn; the eighth reaches 1.0 s, where the glow
    // peaks at 0.25 and starts to fall.
    for (int i = 0; i < 7; ++i)
        pButton->Update(&fFrame);
    EXPECT_TRUE(pButton->GetGlow().IsRising());
    pButton->Update(&fFrame);
    EXPECT_FLOAT_EQ(pButton->GetGlow().GetAlpha(), 0.25f);
    EXPECT_FALSE(pButton->GetGlow().IsRising());
    // Four frames of 0.125 s are the half second of the fall.
    for (int i = 0; i < 4; ++i)
        pButton->Update(&fFrame);
    EXPECT_FLOAT_EQ(pButton->GetGlow().GetAlpha(), 0.0f);
    EXPECT_TRUE(pButton->GetGlow().IsRising());
}

TEST_F(cMailButtonTest, AClickDropsTheOldestAlarmOpensTheLetterAndCloses)
{
    Receive(L"Ann", 1, L"one", 0);
    Receive(L"Bob", 2, L"two", 0);
    Receive(L"Cid", 3, L"three", 0);
    ASSERT_EQ(AlarmCount(), 3);
    // Taken before the click: dropping an alarm moves the head and leaves the stored alarms where
    // they are, so this same address must become the front.
    const cAlime::sALIME* pSecond = g_pAlime->GetAt(1);
    const int nHead = g_pAlime->GetHead();
    auto* pButton = Window<cMailButton>();
    ASSERT_NE(pButton, nullptr);
    const CsPoint kRoot = pButton->GetRootClient();
    Click(*pButton, {kRoot.x + 30, kRoot.y + 20});
    EXPECT_EQ(AlarmCount(), 2);
    EXPECT_EQ(g_pAlime->GetHead(), (nHead + 1) % g_pAlime->GetCapacity());
    EXPECT_EQ(g_pAlime->GetFront(), pSecond) << "the next alarm is the front now";
    EXPECT_TRUE(Shown(WT_MAIL));
    EXPECT_FALSE(Shown(WT_MAIL_BUTTON));
}

TEST_F(cMailButtonTest, TheHeadWrapsAtTheRingsEndAndAnEmptiedQueueStartsOver)
{
    Receive(L"Ann", 1, L"one", 0);
    auto* pButton = Window<cMailButton>();
    ASSERT_NE(pButton, nullptr);
    const int nCapacity = g_pAlime->GetCapacity();
    // With a single slot the head could not move, and the wrap would prove nothing.
    ASSERT_GT(nCapacity, 1);
    // Counts from 1 because the received mail already holds one slot.
    for (int i = 1; i < nCapacity; ++i)
        g_pAlime->AddAlarm(MailContents::kAlarmPlace, cAlime::ALARM_MAIL);
    ASSERT_EQ(AlarmCount(), nCapacity) << "the ring is full, not grown";
    // Leaves one alarm, in the last slot. With a capacity of 4, three drops take the head from 0
    // to 3.
    for (int i = 0; i < nCapacity - 1; ++i)
        pButton->OpenMail();
    EXPECT_EQ(g_pAlime->GetHead(), nCapacity - 1);
    // Added before the last slot is dropped, so the queue does not run empty and the head's return
    // to 0 is a true wrap.
    g_pAlime->AddAlarm(MailContents::kAlarmPlace, cAlime::ALARM_MAIL); // stored at the ring's start
    pButton->OpenMail();
    EXPECT_EQ(g_pAlime->GetHead(), 0) << "wrapped";
    EXPECT_EQ(AlarmCount(), 1);
    pButton->OpenMail();
    EXPECT_EQ(AlarmCount(), 0);
    // Moving on as usual would give 1; 0 shows that emptying the queue resets the head.
    EXPECT_EQ(g_pAlime->GetHead(), 0);
    pButton->OpenMail();
    EXPECT_EQ(AlarmCount(), 0) << "nothing to drop";
}

} // namespace
} // namespace test
