// The partner's speech: the tokens of a line, the switches that silence it, the chance of the player's own
// line, the voice that waits for the last one and the balloon over the partner.
#include "PelkoTalkTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cTalkBalloon.h"
#include "client/windows/quest/PelkoTalkSpeech.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace test {
namespace {

// The two talks stand for the two kinds of line: kTalk has a quest token and flag bit 0 set,
// kOtherTalk is plain text with no flags, so it can be shown without a context.
constexpr int32_t kTalk = 11012;
constexpr int32_t kOtherTalk = 11013;

class PelkoTalkSpeechTest : public PelkoTalkTest {
protected:
    void SetUp() override
    {
        PelkoTalkTest::SetUp();
        LoadTalks({{kTalk, 1, L"Done with [QUEST]!"}, {kOtherTalk, 0, L"Level up"}});
    }
    // The expansion rewrites its buffer in place, so the line is copied into a local one first.
    // wstring::copy writes no terminator; the zeroed buffer and the limit of kLineLength - 1
    // characters supply it.
    std::wstring Expand(const std::wstring& kLine, const net::sPELKO_TALK_CONTEXT* pContext)
    {
        wchar_t szLine[::PelkoTalkSpeech::kLineLength] = {};
        kLine.copy(szLine, ::PelkoTalkSpeech::kLineLength - 1);
        return ExpandPelkoTalkTokens(szLine, std::size(szLine), pContext);
    }
    const std::vector<std::string>& Voices() const { return m_pPartner->kVoices; }
};

TEST_F(PelkoTalkSpeechTest, TokensBecomeTheNamesOfTheContextOrTheirBareName)
{
    LoadQuests({QuestRow(5, 0, L"Group", L"Rescue")});
    // Only the quest id is set. A zero in the other fields means the context has nothing to name
    // for that token.
    const net::sPELKO_TALK_CONTEXT kQuest{5, 0, 0, 0};
    struct sCASE
    {
        const wchar_t* szLine;
        const wchar_t* szShown;
    };
    // In "[a[b]" the first bracket opens a token, the second is dropped and the name collected is
    // "ab". No token has that name, so it is shown bare, just as "[Hero]" becomes "Hero".
    const sCASE kCases[] = {
        {L"[QUEST] [npc]", L"Rescue npc"}, // the NPC id is absent: the bare name, as written
        {L"[quest]!", L"Rescue!"},         // compared without case
        {L"go [QUEST", L"go QUEST"},       // an open token at the end keeps its name
        {L"a]b", L"a]b"},                  // a closing bracket outside a token stays
        {L"[a[b]", L"ab"},                 // a second opening bracket is dropped
        {L"[Hero]", L"Hero"},              // an unknown token
        {L"", L""},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(Expand(kCase.szLine, &kQuest), kCase.szShown) << "line: " << testing::PrintToString(std::wstring(kCase.szLine));
    EXPECT_EQ(Expand(L"[QUEST]", nullptr), L"[QUEST]") << "without a context the line stays as it is";
}

TEST_F(PelkoTalkSpeechTest, EachTokenNamesItsOwnTable)
{
    LoadQuests({QuestRow(5, 0, L"Group", L"Rescue")});
    // The third value belongs to the skill and is zero, so [SKILL] falls back to its bare name
    // while the other three are looked up in the NPC, creature and quest tables.
    const net::sPELKO_TALK_CONTEXT kAll{5, kNpcID, 0, static_cast<int32_t>(kSpecies)};
    EXPECT_EQ(Expand(L"[NPC], [PELKO], [QUEST], [SKILL]", &kAll), L"Keeper, Agu, Rescue, SKILL");
}

TEST_F(PelkoTalkSpeechTest, ALongExpansionEndsAtTheLineAndAtTheBuffer)
{
    const std::wstring kTitle(79, L'T'); // the longest title the quest table holds
    LoadQuests({QuestRow(5, 0, L"Group", kTitle)});
    const net::sPELKO_TALK_CONTEXT kQuest{5, 0, 0, 0};
    // Four tokens of 7 characters and 172 more make 200. Expanded in full they would need 4 * 79 +
    // 172 = 488 characters, so the cut at 255 falls inside the fourth title, after 3 * 79 = 237
    // characters of whole ones.
    const std::wstring kLine = L"[QUEST][QUEST][QUEST][QUEST]" + std::wstring(172, L'x');
    ASSERT_EQ(kLine.size(), 200u);
    const std::wstring kShown = Expand(kLine, &kQuest);
    EXPECT_EQ(kShown.size(), 255u);
    EXPECT_EQ(kShown.substr(0, 237), kTitle + kTitle + kTitle);

    wchar_t szSmall[20];
    // The filler makes a stray write visible. The array has 20 places but the call is told 16: 15
    // letters and the terminator fill indexes 0 to 15, and index 16 must still hold its mark.
    std::wmemset(szSmall, L'#', std::size(szSmall));
    std::wcscpy(szSmall, L"[QUEST]");
    ExpandPelkoTalkTokens(szSmall, 16, &kQuest);
    EXPECT_EQ(std::wstring(szSmall), std::wstring(15, L'T'));
    EXPECT_EQ(szSmall[16], L'#') << "nothing is written past the capacity";
}

TEST_F(PelkoTalkSpeechTest, FastPlayOrTheSpeechOptionSilenceTheLineAndAnswerTrue)
{
    // Each switch is tried alone: first the play mode with the option on, then the option with the
    // play mode back at 1. Silence by a switch still answers true, while an unknown talk id
    // answers false.
    g_nPlayMode = 2;
    EXPECT_TRUE(ShowPelkoTalk(kTalk, nullptr));
    g_nPlayMode = 1;
    m_pResist->m_Global.bPartnerTalkBalloon = 0;
    EXPECT_TRUE(ShowPelkoTalk(kTalk, nullptr));
    EXPECT_EQ(BalloonCount(), 0u);
    EXPECT_TRUE(Voices().empty());
    m_pResist->m_Global.bPartnerTalkBalloon = 1;
    EXPECT_FALSE(ShowPelkoTalk(4242, nullptr)) << "an unknown talk id";
    EXPECT_EQ(BalloonCount(), 0u);
}

TEST_F(PelkoTalkSpeechTest, TheLineShowsInThePartnersBalloonForFiveSecondsWithItsVoice)
{
    LoadQuests({QuestRow(5, 0, L"Group", L"Rescue")});
    const net::sPELKO_TALK_CONTEXT kQuest{5, 0, 0, 0};
    EXPECT_TRUE(ShowPelkoTalk(kTalk, &kQuest));
    const sBALLOON* pBalloon = OnlyBalloon();
    ASSERT_NE(pBalloon, nullptr);
    EXPECT_EQ(pBalloon->nType, 2);
    EXPECT_EQ(pBalloon->nTargetID, static_cast<uint32_t>(m_pPartner->GetID()));
    EXPECT_EQ(pBalloon->nKind, UI::OBJECT_CHARACTER);
    EXPECT_EQ(pBalloon->strTitle, L"Done with Rescue!") << "the default line, no custom entry";
    EXPECT_FLOAT_EQ(pBalloon->fLife, 5.0f);
    EXPECT_EQ(Voices(), std::vector<std::string>{"Agu\\dv_11012.wav"});
    EXPECT_EQ(m_kRandom.drawn, 0) << "a line without a custom entry draws nothing";

    // The first voice started at T and counts as two seconds. At T + 1999 the new line is shown
    // but stays mute, and at T + 2000 a voice may play again. The mute line must not restart the
    // wait, or the last call would be silent too.
    m_kClock.uNow += 1999;
    EXPECT_TRUE(ShowPelkoTalk(kOtherTalk, nullptr));
    ASSERT_NE(OnlyBalloon(), nullptr) << "the new line replaces the balloon";
    EXPECT_EQ(OnlyBalloon()->strTitle, L"Level up");
    EXPECT_EQ(Voices().size(), 1u) << "within the first voice's two seconds no second voice";
    m_kClock.uNow += 1;
    EXPECT_TRUE(ShowPelkoTalk(kOtherTalk, nullptr));
    EXPECT_EQ(Voices().back(), "Agu\\dv_11013.wav");
}

TEST_F(PelkoTalkSpeechTest, ThePlayersLineSpeaksInItsChanceOutOfTen)
{
    ASSERT_TRUE(m_pResist->SetTalkEntry(kTalk, L"Mine [QUEST]", 0));
    // The line speaks when the draw is below the chance. Even the draw 0 is not below 0, so all
    // three calls stay silent, and they answer false, unlike the silence of the switches.
    m_kRandom.Script({0, 5, 9});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ShowPelkoTalk(kTalk, nullptr)) << "chance 0 never speaks";
    EXPECT_EQ(BalloonCount(), 0u);
    EXPECT_TRUE(Voices().empty());

    ASSERT_TRUE(m_pResist->SetTalkEntry(kTalk, L"Mine [QUEST]", 10));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ShowPelkoTalk(kTalk, nullptr)) << "chance 10 always speaks";
    ASSERT_NE(OnlyBalloon(), nullptr);
    EXPECT_EQ(OnlyBalloon()->strTitle, L"Mine [QUEST]") << "the player's line, no context";

    ASSERT_TRUE(m_pResist->SetTalkEntry(kTalk, L"Mine", 7));
    // With chance 7 the draws 0 to 6 speak. The script tests both sides of that edge: 6 is below
    // 7, 7 is not.
    m_kRandom.Script({6, 7});
    EXPECT_TRUE(ShowPelkoTalk(kTalk, nullptr)) << "a draw below the chance speaks";
    EXPECT_FALSE(ShowPelkoTalk(kTalk, nullptr)) << "a draw at the chance does not";
}

} // namespace
} // namespace test
