// The on-screen announcements: the bless notice line's fade, the queue of announcements and the placement
// of a line's texts.
#include "client/windows/hud/cGlobalMessage.h"

#include "client/windows/hud/cFileBless.h"
#include "client/windows/hud/cLevelUpMsg.h"
#include "client/windows/hud/cRandomRegen.h"

#include "client/shell/ShellGlobals.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sLINE = cFileBless::sLINE;

// Checks the timing of announcements at two levels: the fade of a single bless line, stepped
// directly, and the queue in cGlobalMessage, which shows its announcements one after another. A
// line's state runs from 0, fading in, through 1, holding, and 2, fading out, to 3, finished. The
// queue tests add messages with AddMessage and move time on with Frame. Steps are multiples of a
// quarter second, which floats hold exactly, so sums can be compared for equality right at the
// limits.
sLINE LineWithTexts()
{
    sLINE kLine;
    for (std::unique_ptr<cText>& pText : kLine.apText)
        pText = std::make_unique<cText>();
    return kLine;
}

int Step(sLINE& kLine, float fElapsed)
{
    return kLine.UpdateFade(&fElapsed);
}

TEST(cFileBlessLine, TheQuarterSecondSequenceFadesInHoldsFourSecondsAndFadesOut)
{
    sLINE kLine = LineWithTexts();
    // The alpha rises by 1 per second, so four steps of 0.25 land exactly on 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Step(kLine, 0.25f), 0) << "step " << i + 1;
    EXPECT_EQ(kLine.fAlpha, 1.0f) << "exactly 1 is not above 1: still fading in";

    // The fifth step would make 1.25; the alpha is cut back to 1 and the full hold of 4 s is set,
    // with the surplus dropped.
    EXPECT_EQ(Step(kLine, 0.25f), 1);
    EXPECT_EQ(kLine.fHold, 4.0f);
    EXPECT_EQ(kLine.fAlpha, 1.0f);
    // Sixteen quarter seconds use up the 4 s exactly. It takes a seventeenth step to go below 0
    // and change the state.
    for (int i = 0; i < 16; ++i)
        Step(kLine, 0.25f);
    EXPECT_EQ(kLine.fHold, 0.0f);
    EXPECT_EQ(kLine.nState, 1) << "0 is not below 0: still holding";

    EXPECT_EQ(Step(kLine, 0.25f), 2);
    EXPECT_EQ(kLine.fAlpha, 1.0f) << "the step that ends the hold does not fade";
    Step(kLine, 0.25f);
    // Fading out is twice as fast as fading in: 0.25 s takes away 0.5.
    EXPECT_EQ(kLine.fAlpha, 0.5f);
    Step(kLine, 0.25f);
    EXPECT_EQ(kLine.fAlpha, 0.0f);
    EXPECT_EQ(kLine.nState, 2);

    // An alpha of exactly 0 did not end the line; this step goes below it, releases the texts and
    // sets the alpha back to 0.
    EXPECT_EQ(Step(kLine, 0.25f), 3) << "the 25th step";
    for (const std::unique_ptr<cText>& pText : kLine.apText)
        EXPECT_EQ(pText.get(), nullptr);
    EXPECT_EQ(kLine.fAlpha, 0.0f);
}

TEST(cFileBlessLine, OneLongStepMakesOneTransitionAndDropsTheRest)
{
    // This line has no texts at all, so the fade also has to work with null pointers.
    sLINE kLine;
    EXPECT_EQ(Step(kLine, 5.0f), 1);
    // The 4 s left over from the step are not taken off the hold.
    EXPECT_EQ(kLine.fHold, 4.0f);
    EXPECT_EQ(kLine.fAlpha, 1.0f);
}

TEST(cFileBlessLine, AStepOfNothingChangesNothingAndAFinishedLineStaysFinished)
{
    sLINE kLine;
    kLine.fAlpha = 0.5f;
    EXPECT_EQ(Step(kLine, 0.0f), 0);
    EXPECT_EQ(kLine.fAlpha, 0.5f);

    kLine.nState = 3;
    EXPECT_EQ(Step(kLine, 1.0f), 3);
    EXPECT_EQ(kLine.fAlpha, 0.5f);
}

TEST(cFileBlessLine, ReleasingTheTextsTwiceIsSafeAndKeepsTheState)
{
    sLINE kLine = LineWithTexts();
    kLine.nState = 1;
    kLine.fAlpha = 1.0f;
    kLine.ReleaseTexts();
    // The second call meets texts that are already null. Releasing clears the alpha as well, but
    // nState is left to the caller.
    kLine.ReleaseTexts();
    for (const std::unique_ptr<cText>& pText : kLine.apText)
        EXPECT_EQ(pText.get(), nullptr);
    EXPECT_EQ(kLine.fAlpha, 0.0f);
    EXPECT_EQ(kLine.nState, 1);
}

// Frame overwrites the global g_fDeltaTime, so the fixture saves it before each test and restores
// it for the tests that follow.
class cGlobalMessageTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_fSavedDelta = g_fDeltaTime;
    }
    void TearDown() override
    {
        g_fDeltaTime = m_fSavedDelta;
        FontTest::TearDown();
    }
    void Frame(float fElapsed)
    {
        // The elapsed time goes both into the global and into the argument, so code that reads
        // either one sees the same step.
        g_fDeltaTime = fElapsed;
        m_kMessages.Update(fElapsed);
    }
    // Walks the list to the n-th announcement without a bounds check, so n must be below the
    // list's size.
    cGlobal& Message(size_t n) { return *std::next(m_kMessages.GetMessages().begin(), static_cast<long>(n))->get(); }

    cGlobalMessage m_kMessages;
    float m_fSavedDelta = 0.0f;
};

TEST_F(cGlobalMessageTest, TwoLevelUpsInOneFrameAreShownOneAfterTheOther)
{
    m_kMessages.AddMessage(cGlobalMessage::KIND_LEVEL_UP, L"Tamer", L"Item", L"31");
    m_kMessages.AddMessage(cGlobalMessage::KIND_LEVEL_UP, L"Other", L"Item", L"32");
    ASSERT_EQ(m_kMessages.GetMessages().size(), 2u);
    EXPECT_FLOAT_EQ(Message(0).GetHoldCounter(), 5.0f);

    float fTime = 0.0f;
    // The 20 s limit ends the loop if the first announcement never finishes; the time check below
    // then fails instead of the test hanging.
    while (m_kMessages.GetMessages().size() == 2 && fTime < 20.0f) {
        EXPECT_EQ(Message(1).GetBackgroundAlpha(), 0.0f) << "the second waits, at " << fTime;
        Frame(0.25f);
        fTime += 0.25f;
    }
    // 1 s in, the hold counter from 5 down below 1, 1 s out.
    EXPECT_EQ(fTime, 6.75f) << "1.25 s to pass alpha 1, 4.25 s to bring 5 below 1, 1.25 s to pass 0";
    ASSERT_EQ(m_kMessages.GetMessages().size(), 1u);
    EXPECT_FLOAT_EQ(Message(0).GetBackgroundAlpha(), 0.25f)
        << "the walk goes on to the second in the frame the first is done";
}

TEST_F(cGlobalMessageTest, TheBackgroundRunsThroughItsStates)
{
    m_kMessages.AddMessage(cGlobalMessage::KIND_REGEN_APPEARED, L"Boss");
    Frame(1.25f);
    EXPECT_EQ(Message(0).GetBackgroundState(), cGlobal::STATE_HOLD);
    EXPECT_EQ(Message(0).GetBackgroundAlpha(), 1.0f);
    // The hold counter drops from 5 to 0.5. Being below 1 is what starts the fade-out, not
    // reaching 0.
    Frame(4.5f);
    EXPECT_EQ(Message(0).GetBackgroundState(), cGlobal::STATE_FADE_OUT);
    Frame(1.25f);
    EXPECT_TRUE(m_kMessages.GetMessages().empty()) << "a finished announcement is deleted";
}

TEST_F(cGlobalMessageTest, AnEmptyFirstTextOrAnotherKindMakesNoAnnouncement)
{
    // The first three kinds are real and fail on their empty first text; the last two have a name
    // and fail on the kind.
    const struct
    {
        int32_t nKind;
        const wchar_t* szFirst;
    } kCases[] = {{cGlobalMessage::KIND_REGEN_APPEARED, L""}, {cGlobalMessage::KIND_BLESS, L""},
                  {cGlobalMessage::KIND_LEVEL_UP, L""},       {2, L"Name"},
                  {1607, L"Name"}};
    for (const auto& kCase : kCases) {
        m_kMessages.AddMessage(kCase.nKind, kCase.szFirst, L"b", L"c", L"d");
        EXPECT_TRUE(m_kMessages.GetMessages().empty()) << "kind " << kCase.nKind;
    }
}

TEST_F(cGlobalMessageTest, TextsAreCutToSixtyThreeCharacters)
{
    m_kMessages.AddMessage(cGlobalMessage::KIND_REGEN_DEFEATED, std::wstring(100, L'x'));
    const auto& kRegen = static_cast<const cRandomRegen&>(Message(0));
    ASSERT_EQ(kRegen.GetLines().size(), 1u);
    // The cut comes before the quotes are added, so the finished text has 65 characters.
    EXPECT_EQ(std::wstring(kRegen.GetLines().front()->apText[1]->GetInfo().GetText()),
              L"'" + std::wstring(63, L'x') + L"'");
}

TEST_F(cGlobalMessageTest, ALongerTamerNameMovesTheFollowingTextsRightAndTheGroupStaysCentred)
{
    // The two messages differ only in the tamer's name, so any shift between them comes from its
    // width.
    m_kMessages.AddMessage(cGlobalMessage::KIND_LEVEL_UP, L"Al", L"Item", L"31");
    m_kMessages.AddMessage(cGlobalMessage::KIND_LEVEL_UP, L"Alexandrina", L"Item", L"31");
    const cLevelUpMsg::sLINE& kShort = *static_cast<const cLevelUpMsg&>(Message(0)).GetLines().front();
    const cLevelUpMsg::sLINE& kLong = *static_cast<const cLevelUpMsg&>(Message(1)).GetLines().front();

    EXPECT_GT(kLong.apText[2]->GetClientPos().x, kShort.apText[2]->GetClientPos().x);
    for (const cLevelUpMsg::sLINE* pLine : {&kShort, &kLong}) {
        int nTotal = 0;
        // Texts 0 to 3 form one row, each starting where the one before it ends. The fifth text
        // stands apart, 35 pixels lower, and does not count towards the centring.
        for (int i = 0; i < 4; ++i)
            nTotal += pLine->apText[i]->GetWidth();
        ASSERT_GT(nTotal, 0);
        EXPECT_EQ(pLine->apText[0]->GetClientPos().x, g_nScreenWidth / 2 - nTotal / 2);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(pLine->apText[i]->GetClientPos().x,
                      pLine->apText[i - 1]->GetClientPos().x + pLine->apText[i - 1]->GetWidth());
        EXPECT_EQ(pLine->apText[0]->GetClientPos().y, g_nScreenHeight / 5 + 25);
        EXPECT_EQ(pLine->apText[4]->GetClientPos().y, g_nScreenHeight / 5 + 60);
    }
}

TEST_F(cGlobalMessageTest, TheBlessNoticeHoldsFiveSecondsFromTheEndOfItsFadeIn)
{
    m_kMessages.AddMessage(cGlobalMessage::KIND_BLESS, L"Finder", L"Hunter", L"Creature", L"Reward");
    const auto& kBless = static_cast<const cFileBless&>(Message(0));
    ASSERT_EQ(kBless.GetLines().size(), 1u);
    const cFileBless::sLINE& kLine = *kBless.GetLines().front();
    // The texts do not follow the order of the arguments: the second argument opens the notice,
    // and the first appears only in the third text.
    EXPECT_EQ(std::wstring(kLine.apText[0]->GetInfo().GetText()), L"'Hunter'");
    EXPECT_EQ(std::wstring(kLine.apText[1]->GetInfo().GetText()), L"'s 'Creature' killed");
    EXPECT_EQ(std::wstring(kLine.apText[2]->GetInfo().GetText()), L"'Finder'");
    EXPECT_EQ(std::wstring(kLine.apText[3]->GetInfo().GetText()), L"'Reward'");
    EXPECT_EQ(kLine.apText[3]->GetInfo().nFontSize, 19);

    Frame(1.25f);
    EXPECT_EQ(Message(0).GetBackgroundState(), cGlobal::STATE_HOLD);
    // The fade-in overshot by 0.25 s, yet the counter is still full: the hold does not pay for the
    // surplus.
    EXPECT_FLOAT_EQ(Message(0).GetHoldCounter(), 5.0f);
}

} // namespace
