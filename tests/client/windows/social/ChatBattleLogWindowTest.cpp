// The battle log: which combat results make which line, the waiting lines and the row cap.
#include "ChatWindowsTestSupport.h"

#include "base/StringFormat.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsSkillMng_records.h"
#include "client/windows/social/ChatBattleLogWindow.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cwchar>

namespace test {
namespace {

// A fighter in the character manager: its class and name.
class Fighter final : public CsC_AvObject
{
public:
    Fighter(int32_t nClass, const wchar_t* szName) : m_nClass(nClass), m_strName(szName) {}
    // The pointer is into the object's own string, so it stays valid for as long as the fighter
    // lives.
    const wchar_t* GetName() override { return m_strName.c_str(); }
    int32_t GetClassID() const override { return m_nClass; }

private:
    int32_t m_nClass;
    std::wstring m_strName;
};

// The upper bits of a number give the type, 0x1000 for partners, 0x2000 for tamers and 0x4000 for
// monsters, and the low twelve bits give the index. The fixture registers the fighters by that
// index alone, with the type masked off.
constexpr uint16_t kPartnerID = 0x1000 | 7;  // the player's partner
constexpr uint16_t kOwnTamerID = 0x2000 | 1; // the player's tamer ("Myself")
constexpr uint16_t kOtherID = 0x2000 | 8;    // another player's tamer
constexpr uint16_t kOtherPartnerID = 0x1000 | 9;
constexpr uint16_t kMonsterID = 0x4000 | 3;

// Tests fire a combat result as an event, look at the lines waiting in GetPending, and then move
// time on with Step, which turns lines that are due into rows. The fighters are members, so they
// live as long as the manager may look them up.
class ChatBattleLogWindowTest : public ChatWindowsTest
{
protected:
    void SetUp() override
    {
        ChatWindowsTest::SetUp();
        // A failed ASSERT in the base only leaves the base function, so it has to be asked for
        // here before its objects are used.
        if (HasFatalFailure())
            return;
        CCharMng& kCharacters = m_kChat.m_kCharacters;
        kCharacters.AddPelko(kPartnerID & 0xFFF, &m_kPartner);
        kCharacters.AddTamer(kOtherID & 0xFFF, &m_kOther);
        kCharacters.AddPelko(kOtherPartnerID & 0xFFF, &m_kOtherPartner);
        kCharacters.AddMonster(kMonsterID & 0xFFF, &m_kMonster);
        MakeInterface();
        ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_BATTLE_LOG, 0, 0, false), nullptr);
    }
    void TearDown() override
    {
        // The windows go first, while the fighters they may look up are still registered. Then the
        // fighters leave the manager, before the fixture destroys them.
        cGameInterface::DestroyGameIF();
        CCharMng& kCharacters = m_kChat.m_kCharacters;
        kCharacters.Pelkos().Remove(kPartnerID & 0xFFF);
        kCharacters.Tamers().Remove(kOtherID & 0xFFF);
        kCharacters.Pelkos().Remove(kOtherPartnerID & 0xFFF);
        kCharacters.Monsters().Remove(kMonsterID & 0xFFF);
        ChatWindowsTest::TearDown();
    }
    // The window is looked up on each call, because a test may close it and open it again.
    static ChatBattleLogWindow* Log() { return cGameInterface::GetWindowSafe<ChatBattleLogWindow>(); }
    // Game event 37 as the combat messages write it.
    static void Result(uint16_t nActor, int32_t nHit, int32_t nCode, uint16_t nTarget, int32_t nAction, float fDelay,
                       int32_t nAmount, int nKilled = -1)
    {
        // The fields have no names in the stream, so their order and widths here must match what
        // ReadResult takes. The zeros only fill the places between the fields under test.
        ContentsStream kStream;
        kStream.WriteShort(nActor);
        kStream.WriteInt(nHit);
        kStream.WriteInt(nCode);
        kStream.WriteByte(0);
        for (int i = 0; i < 4; ++i)
            kStream.WriteInt(0);
        kStream.WriteShort(nTarget);
        kStream.WriteInt(nAction);
        for (int i = 0; i < 6; ++i)
            kStream.WriteInt(0);
        // The delay travels as the bits of the float, not as a rounded number: 0.5 is written as
        // 0x3F000000.
        kStream.WriteInt(std::bit_cast<int32_t>(fDelay));
        kStream.WriteInt(nAmount);
        // With the default of -1 the byte is left off altogether, and the log reads that as not
        // killed.
        if (nKilled >= 0)
            kStream.WriteByte(static_cast<uint8_t>(nKilled));
        ChatWorld::Fire(ChatContents::EVENT_BATTLE_LOG, &kStream);
    }
    static void Step(float fSeconds) { Log()->Update(&fSeconds); }
    static std::wstring Format(const wchar_t* szFormat) { return TranslateKorToEng(szFormat); }

    Fighter m_kPartner{11, L"Pelko"};
    Fighter m_kOther{14, L"Stranger"};
    Fighter m_kOtherPartner{12, L"StrangePelko"};
    Fighter m_kMonster{15, L"Goblin"};
};

std::wstring Filled(const std::wstring& strFormat, const wchar_t* szFirst, int nAmount)
{
    std::wstring strText;
    // Some formats have no place for the amount; it is then left unused, so callers can pass 0.
    FormatW(strText, strFormat.c_str(), szFirst, nAmount);
    return strText;
}

TEST_F(ChatBattleLogWindowTest, EachSideAndResultPicksItsFormat)
{
    // The two records form a chain: tamer skill index 4 leads to skill code 8001, which has the
    // name Cheer. The tamer case below passes 4 as its code and expects that name in the line.
    SkillTable kSkills({[] {
                           CsSkillMng::sINFO kSkill{};
                           kSkill.nCode = 8001;
                           std::wcscpy(kSkill.szName, L"Cheer");
                           return kSkill;
                       }()},
                       {[] {
                           CsSkillMng::sTAMER_SKILL kTamerSkill{};
                           kTamerSkill.nIndex = 4;
                           kTamerSkill.nSkillCode = 8001;
                           return kTamerSkill;
                       }()});
    struct sCASE
    {
        uint16_t nActor;
        int32_t nHit;
        int32_t nCode;
        uint16_t nTarget;
        int32_t nAction;
        std::wstring strExpected; // empty: nothing queued
    };
    std::wstring szTamerCritical;
    // This line takes two names and an amount, one more than Filled can pass.
    FormatW(szTamerCritical, Format(L"[ %s ] 에 의해 [ %s ] 을/를 공격하여 %d의 치명상을 입혔습니다.").c_str(), L"Cheer",
            L"Goblin", 55);
    // The action chooses between damage (100), no damage (101) and a defeat (107), and the actor
    // and target choose whose side the line is told from. The amount 55 is sent in every case, so
    // its absence from a line shows that the format left it out.
    const sCASE kCases[] = {
        {kPartnerID, 10, 0, kMonsterID, 100, Filled(Format(L"[ %s ] 을/를 공격하여 %d의 피해를 입혔습니다."), L"Goblin", 55)},
        {kOwnTamerID, 11, 4, kMonsterID, 100, szTamerCritical},
        {kPartnerID, 10, 0, kMonsterID, 101, Filled(Format(L"[ %s ] 에게 피해를 주지 못했습니다."), L"Goblin", 0)},
        {kMonsterID, 13, 0, kPartnerID, 100, Filled(Format(L"[ %s ] 에게 공격을 받아 %d의 피해를 입었습니다."), L"Goblin", 55)},
        {kMonsterID, 10, 0, kPartnerID, 107, Format(L"파트너펠코이 쓰러졌습니다.")},
        {kOtherID, 10, 0, kOtherPartnerID, 100, L""},
    };
    for (const sCASE& kCase : kCases) {
        // Opening the window afresh drops the line of the case before, which is still waiting
        // because no time passes here. The count of exactly one depends on it.
        Log()->CloseInternal();
        ASSERT_NE(g_pGameIF->OpenWindow(WT_CHAT_BATTLE_LOG, 0, 0, false), nullptr);
        Result(kCase.nActor, kCase.nHit, kCase.nCode, kCase.nTarget, kCase.nAction, 0.0f, 55);
        if (kCase.strExpected.empty()) {
            EXPECT_TRUE(Log()->GetPending().empty()) << "between two other players";
            continue;
        }
        ASSERT_EQ(Log()->GetPending().size(), 1u) << kCase.strExpected;
        EXPECT_EQ(std::wstring(Log()->GetPending().front()->szText), kCase.strExpected);
    }
}

TEST_F(ChatBattleLogWindowTest, ALineWaitsForItsDelayAndAKillLineComesATenthLater)
{
    // One result with the killed flag queues two lines, the damage at 0.5 s and the kill at 0.6 s.
    Result(kPartnerID, 10, 0, kMonsterID, 100, 0.5f, 40, 1);
    ASSERT_EQ(Log()->GetPending().size(), 2u);
    EXPECT_FLOAT_EQ(Log()->GetPending().back()->fDelay, 0.6f);
    Step(0.25f);
    EXPECT_EQ(Log()->GetRows().GetSize(), 0);
    // Two steps of 0.25 make exactly 0.5, so this also tests that a line is shown when its delay
    // is just reached.
    Step(0.25f);
    ASSERT_EQ(Log()->GetRows().GetSize(), 1) << "shown after half a second";
    EXPECT_EQ(TextOf(Log()->GetRows().GetList().back()),
              Filled(Format(L"[ %s ] 을/를 공격하여 %d의 피해를 입혔습니다."), L"Goblin", 40));
    // The time is now 0.5625 s, short of 0.6; the next step makes it 0.625 and the kill line is
    // due.
    Step(0.0625f);
    EXPECT_EQ(Log()->GetRows().GetSize(), 1);
    Step(0.0625f);
    ASSERT_EQ(Log()->GetRows().GetSize(), 2);
    std::wstring szKill;
    FormatW(szKill, Format(L"[ %s ] 을/를 처치했습니다!").c_str(), L"Goblin");
    EXPECT_EQ(TextOf(Log()->GetRows().GetList().back()), szKill) << "the kill line comes last";
    EXPECT_TRUE(Log()->GetPending().empty());
}

TEST_F(ChatBattleLogWindowTest, TheTwentySixthRowDropsTheOldest)
{
    // The amounts number the lines from 1 to 26, so the text of a row tells which result it came
    // from.
    for (int i = 1; i <= 26; ++i)
        Result(kPartnerID, 10, 0, kMonsterID, 100, 0.0f, i);
    // A step of no time is enough for lines without a delay, but they do need an update to become
    // rows.
    Step(0.0f);
    const std::vector<std::wstring> kRows = Texts(Log()->GetRows());
    ASSERT_EQ(kRows.size(), 25u);
    const std::wstring strFormat = Format(L"[ %s ] 을/를 공격하여 %d의 피해를 입혔습니다.");
    EXPECT_EQ(kRows.front(), Filled(strFormat, L"Goblin", 2)) << "oldest first";
    EXPECT_EQ(kRows.back(), Filled(strFormat, L"Goblin", 26));
}

TEST_F(ChatBattleLogWindowTest, AClosedLogQueuesNothing)
{
    g_pGameIF->CloseWindow(WT_CHAT_BATTLE_LOG);
    ASSERT_NE(Log(), nullptr) << "the window stays made";
    // The killed flag is set as well, so an open log would have queued two lines.
    Result(kPartnerID, 10, 0, kMonsterID, 100, 0.0f, 5, 1);
    EXPECT_TRUE(Log()->GetPending().empty());
}

TEST_F(ChatBattleLogWindowTest, AShortResultReadsMissingFieldsAsZero)
{
    ContentsStream kStream;
    kStream.WriteShort(kPartnerID);
    kStream.WriteInt(10);
    // The stream ends after two fields, and each later read must give zero instead of failing.
    // Result relies on this when it leaves off the killed byte.
    const ChatBattleLogWindow::sRESULT kResult = ChatBattleLogWindow::ReadResult(kStream);
    EXPECT_EQ(kResult.nActor, kPartnerID);
    EXPECT_EQ(kResult.nHitResult, 10);
    EXPECT_EQ(kResult.nTarget, 0);
    EXPECT_EQ(kResult.nAction, 0);
    EXPECT_EQ(kResult.nAmount, 0);
    EXPECT_EQ(kResult.bKilled, 0);
}

} // namespace
} // namespace test
