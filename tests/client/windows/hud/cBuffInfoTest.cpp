// The buff rows: capacity and overflow panel, time labels, the target row, the cancel prompt, the
// battle-end buff, the condition shade and the deck effects.
#include "HudFramesTestSupport.h"

#include "client/network/GameRules.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/characters/CTamer.h"
#include "support/net/game/GameTables.h"

#include <cwchar>
#include <string>

namespace test {
namespace {

// Opens cBuffInfo rows over a small hand-made buff table and a clock that stands still, then
// checks what a row draws, hides, removes or asks. A typical test fills a cBuffList, hands it to
// the row with SetBuff and calls Step, so that the row has taken in the list before Render or a
// click is checked. Drawn positions are read back from the row itself, not from pixels. The
// fixture replaces the server clock and the buff table for each test and puts the clock back
// afterwards.
constexpr int32_t kNow = 100000;
constexpr uint32_t kCancellable = 501;
constexpr uint32_t kPlain = 502;
constexpr uint32_t kShadeBuff = 503;
constexpr uint32_t kDebuff = 601;
constexpr int32_t kShadeSkill = 9001;

CsBuffMng::sBUFF_INFO Buff(uint32_t nId, uint16_t nType, uint16_t nIcon, bool bCancel = false, int32_t nSkill = 0)
{
    // Value-initialised, so columns that a test does not name are zero.
    CsBuffMng::sBUFF_INFO kBuff{};
    kBuff.nID = static_cast<uint16_t>(nId);
    kBuff.nClass = nType;
    kBuff.nCol5 = nIcon;
    kBuff.nCol8 = bCancel ? 1 : 0;
    kBuff.nCol14 = nSkill;
    return kBuff;
}

// Because the time never moves, a buff's remaining seconds are exactly its end time less kNow,
// however long the test takes.
class FixedClock final : public net::IGameServerClock
{
public:
    int32_t GetTime() override { return kNow; }
};

// The player's tamer whose battle state the test sets.
class FightingTamer : public CTamer
{
public:
    void Fight() { m_nBattleState = BS_BATTLE; }
};

class cBuffInfoTest : public HudFramesTest {
protected:
    void SetUp() override
    {
        HudFramesTest::SetUp();
        // The previous clock is kept because the global would otherwise still point to m_kClock
        // after the fixture is gone.
        m_pSavedClock = net::SetGameServerClock(&m_kClock);
        // Only kCancellable has both the cancel flag and a skill, 77. kDebuff is the one record of
        // class 2, which places it in the debuff row.
        m_pBuffs = std::make_unique<BuffTable>(std::vector<CsBuffMng::sBUFF_INFO>{
            Buff(kCancellable, 1, 1005, true, 77), Buff(kPlain, 1, 2010), Buff(kShadeBuff, 1, 3001, false, kShadeSkill),
            Buff(cBuffInfo::kBattleEndBuff, 1, 1001), Buff(kDebuff, 2, 2002)});
        ASSERT_TRUE(m_pBuffs->Loaded());
        // Each printed message also opens a real box under the same code, which lets a test look
        // up the box and the values the row stored in it.
        m_kMessages.kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        m_pBuffs.reset();
        net::SetGameServerClock(m_pSavedClock);
        HudFramesTest::TearDown();
    }
    cBuffInfo* Row(int nSub)
    {
        auto* pRow = static_cast<cBuffInfo*>(Open(cBuffInfo::kWindowType, nSub, nSub));
        EXPECT_NE(pRow, nullptr);
        return pRow;
    }
    // The list takes an absolute end time: 50 seconds become 100050. A negative number asks for a
    // permanent buff instead. A failed assertion here leaves only this helper, and the test goes
    // on.
    void Add(cBuffList& kList, uint32_t nBuff, int32_t nSeconds)
    {
        ASSERT_TRUE(kList.AddBuff(nBuff, 0, nSeconds < 0 ? cBuffList::kPermanent : static_cast<uint32_t>(kNow + nSeconds),
                                  1, 0));
    }
    // Zero elapsed time: the row takes in its list without any animation moving on.
    static void Step(cBuffInfo& kRow)
    {
        float fElapsed = 0.0f;
        kRow.Update(&fElapsed);
    }
    // "(none)" stands for FormatTimeLabel answering false, so a refused label cannot be mistaken
    // for an empty one.
    static std::wstring Label(int32_t nRemain, int nSub)
    {
        wchar_t szText[32] = {};
        return cBuffInfo::FormatTimeLabel(nRemain, nSub, szText, std::size(szText)) ? szText : L"(none)";
    }
    // Sends the Korean format through the translation first, so the expected label follows the
    // translated wording and needs no fixed text here.
    static std::wstring Format(const wchar_t* szKorean, int nValue)
    {
        wchar_t szText[32] = {};
        std::swprintf(szText, std::size(szText), TranslateKorToEng(szKorean), nValue);
        return szText;
    }

    FixedClock m_kClock;
    net::IGameServerClock* m_pSavedClock = nullptr;
    std::unique_ptr<BuffTable> m_pBuffs;
    cBuffList m_kList;
};

TEST_F(cBuffInfoTest, FiveBuffsFillFourSlotsAndTheArrowOpensThePanelWithTheFifth)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_PARTNER);
    for (int i = 0; i < 5; ++i)
        Add(m_kList, kPlain, 100 + i);
    pRow->SetBuff(&m_kList);
    Step(*pRow);
    // The width of 155 pixels holds four icons of 32 and leaves 27, too few for a fifth.
    EXPECT_EQ(pRow->GetCapacity(), 4) << "(394 - 239) / 32";
    pRow->Render();
    EXPECT_EQ(pRow->GetDrawnIcons().size(), 4u);
    ASSERT_TRUE(pRow->IsArrowShown());
    EXPECT_EQ(pRow->GetArrowPos(), (CsPoint{116, 5}));

    // The row's corner, plus the arrow's place, plus a few pixels to land inside it: (358, 117) on
    // the screen.
    const CsPoint kArrow = {239 + 116 + 3, 103 + 5 + 9};
    Click(*pRow, kArrow);
    ASSERT_TRUE(pRow->IsPanelOpen(0));
    // The drawn icons are those of the last Render, so the row must be rendered again once the
    // panel is open.
    pRow->Render();
    EXPECT_EQ(pRow->GetPanelSize(), (CsPoint{34, 33}));
    ASSERT_EQ(pRow->GetDrawnIcons().size(), 5u);
    EXPECT_EQ(pRow->GetDrawnIcons()[4], (CsPoint{4 * 32 + 5, 0})) << "the fifth in the panel";
    Click(*pRow, kArrow);
    EXPECT_FALSE(pRow->IsPanelOpen(0)) << "a second click closes it";
}

TEST_F(cBuffInfoTest, TimeLabels)
{
    // Units are whole and rounded down: 61 s is 1 minute, 3599 s is 59 and 7300 s is 2 hours. From
    // 3600 s on, sub 0 shows nothing while sub 2 changes to hours. Zero still gets a label; only a
    // negative remainder gets none.
    const struct
    {
        int32_t nRemain;
        int nSub;
        std::wstring strLabel;
    } kCases[] = {
        {59, 0, Format(L"%d초", 59)},   {61, 0, Format(L"%d분", 1)}, {3599, 1, Format(L"%d분", 59)},
        {3600, 0, L"(none)"},           {3600, 2, L"1 H"},          {7300, 2, L"2 H"},
        {-1, 0, L"(none)"},             {0, 0, Format(L"%d초", 0)},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(Label(kCase.nRemain, kCase.nSub), kCase.strLabel) << kCase.nRemain << " in sub " << kCase.nSub;
}

TEST_F(cBuffInfoTest, TheTargetRowHidesWithoutAListAndTakesNoClick)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_TARGET);
    // A buff that can be cancelled, so the refused click below is due to the row and not to the
    // buff.
    Add(m_kList, kCancellable, 50);
    pRow->SetBuff(&m_kList);
    EXPECT_TRUE(pRow->IsShowWindow());
    Step(*pRow);
    EXPECT_FALSE(pRow->OnRButtonUp({394 + 5, 88 + 5}));
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    pRow->SetBuff(nullptr);
    EXPECT_FALSE(pRow->IsShowWindow());
}

TEST_F(cBuffInfoTest, ACancellableBuffWithASkillAsksToCancelIt)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_TAMER);
    FrameCharacter kOwner(CHAR_CLASS_TAMER_USER, L"Tai");
    // The list needs its owner here, because the cancel box carries the owner's class.
    m_kList.Init(&kOwner);
    // The order of adding fixes the places: the plain buff stands first and the cancellable one 29
    // pixels to its right.
    Add(m_kList, kPlain, 10);
    Add(m_kList, kCancellable, 20);
    pRow->SetBuff(&m_kList);
    Step(*pRow);
    EXPECT_FALSE(pRow->OnRButtonUp({239 + 5, 26 + 5})) << "the first buff cannot be cancelled";
    ASSERT_TRUE(pRow->OnRButtonUp({239 + 29 + 5, 26 + 5}));
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{cBuffInfo::kCancelBox}));
    const cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nValue1, CHAR_CLASS_TAMER_USER) << "the owner's kind";
    EXPECT_EQ(pBox->m_nValue2, static_cast<int>(kCancellable));
}

TEST_F(cBuffInfoTest, TheBattleEndBuffLeavesTheTamersListOnlyFromTheTamersRow)
{
    FightingTamer kTamer;
    kTamer.Fight();
    m_pChars->SetMyTamer(&kTamer);
    // Both lists hold the same buff, so the row that is stepped is the only difference between the
    // two halves of the test.
    Add(*kTamer.GetBuffList(), cBuffInfo::kBattleEndBuff, 300);
    Add(m_kList, cBuffInfo::kBattleEndBuff, 300);

    cBuffInfo* pTarget = Row(cBuffInfo::SUB_TARGET);
    pTarget->SetBuff(&m_kList);
    Step(*pTarget);
    EXPECT_TRUE(kTamer.GetBuffList()->HasBuff(cBuffInfo::kBattleEndBuff)) << "a target holding it changes nothing";

    cBuffInfo* pTamerRow = Row(cBuffInfo::SUB_TAMER);
    pTamerRow->SetBuff(kTamer.GetBuffList());
    Step(*pTamerRow);
    EXPECT_FALSE(kTamer.GetBuffList()->HasBuff(cBuffInfo::kBattleEndBuff));
    // kTamer is a local object; the manager must not keep its address after the test ends.
    m_pChars->SetMyTamer(nullptr);
}

TEST_F(cBuffInfoTest, TheConditionShadeFollowsThePartnersHealth)
{
    FrameCharacter kPartner(CHAR_CLASS_PELKO_USER, L"Agu");
    kPartner.GetBaseStat()->m_nHP = 153;  // 0.6 of the gauge
    m_pChars->SetMyPelko(0, &kPartner);
    const CsBuffMng::sBUFF_INFO* pBuff = g_pBuffMng->FindBuff(kShadeBuff);
    // Health stands at 60 percent. Kind 42 shades at a threshold of 50 but not at 70, and at a
    // threshold of 10 kind 44 shades while kind 43 does not.
    const struct
    {
        int32_t nKind;
        int32_t nThreshold;
        bool bShaded;
    } kCases[] = {{42, 50, true}, {42, 70, false}, {44, 10, true}, {47, 59, true}, {43, 10, false}};
    for (const auto& kCase : kCases) {
        CsSkillMng::sINFO kSkill{};
        // This code ties the skill to kShadeBuff, whose record names kShadeSkill.
        kSkill.nCode = kShadeSkill;
        kSkill.aApply[0].nType = kCase.nKind;
        kSkill.aApply[0].nValue = kCase.nThreshold;
        // Lives for one pass of the loop, so each case is judged against its own skill record
        // alone.
        SkillTable kSkills({kSkill}, {});
        EXPECT_EQ(cBuffInfo::IsShaded(pBuff, kPartner.GetBaseStat()->GetHPRate()), kCase.bShaded)
            << kCase.nKind << " at " << kCase.nThreshold;
    }
    m_pChars->SetMyPelko(0, nullptr);
}

TEST_F(cBuffInfoTest, TheSelectedDecksEffectsFollowTheBuffs)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_TAMER);
    pRow->SetBuff(&m_kList);
    Step(*pRow);
    pRow->Render();
    EXPECT_TRUE(pRow->GetDrawnDeckIcons().empty()) << "event 161 unanswered: no deck";

    Answer(161, [](void* p) { *static_cast<uint32_t*>(p) = 12; });
    // The query is a pair of ints: the first holds the effect's index, the second receives the
    // answer. Index 0 gets 40, index 2 gets 42, and index 1 gets 0, which means no effect.
    Answer(167, [](void* p) {
        int* pQuery = static_cast<int*>(p);
        pQuery[1] = pQuery[0] == 1 ? 0 : 40 + pQuery[0];
    });
    Step(*pRow);
    // The empty middle effect still counts as a place here, though the drawing below closes the
    // gap.
    EXPECT_EQ(pRow->GetShownSlots(), 3) << "three deck places";
    pRow->Render();
    EXPECT_EQ(pRow->GetDrawnDeckIcons(), (std::vector<CsPoint>{{0, 0}, {29, 0}})) << "effects 0 and 2 side by side";
    EXPECT_EQ(m_kInts[151], (std::vector<int>{12}));

    Answer(161, [](void* p) { *static_cast<uint32_t*>(p) = cBuffInfo::kNoDeck; });
    // No Step comes before this Render: the drawing itself notices that the deck is gone.
    pRow->Render();
    EXPECT_TRUE(pRow->GetDrawnDeckIcons().empty());
}

TEST_F(cBuffInfoTest, TheDebuffRowStopsAtTheCapacity)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_PARTNER);
    // Six debuffs are two more than fit. Unlike the ordinary buffs, the surplus is just not drawn,
    // and no arrow offers it.
    for (int i = 0; i < 6; ++i)
        Add(m_kList, kDebuff, 30 + i);
    pRow->SetBuff(&m_kList);
    Step(*pRow);
    pRow->Render();
    ASSERT_EQ(pRow->GetDrawnIcons().size(), 4u);
    EXPECT_EQ(pRow->GetDrawnIcons()[3], (CsPoint{3 * 29, 37}));
    EXPECT_FALSE(pRow->IsArrowShown());
}

TEST_F(cBuffInfoTest, TheRowLiftFollowsTheExtraBarAndTheEquipment)
{
    cBuffInfo* pRow = Row(cBuffInfo::SUB_THIRD);
    EXPECT_EQ(pRow->GetRowLift(), 0);
    // The lift is given as a positive height and read back as an upward, negative offset.
    pRow->SetRowLift(44);
    EXPECT_EQ(pRow->GetRowLift(), -44);
    // An item of type 5 in equipment slot 11 lifts the row by 18 more: -44 - 18 = -62.
    m_pData->GetEquip().GetSlot(11)->m_nType = cItemData::PackType(5, 1);
    EXPECT_EQ(pRow->GetRowLift(), -62);
}

} // namespace
} // namespace test
