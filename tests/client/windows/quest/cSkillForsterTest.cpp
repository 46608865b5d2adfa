// The tamer skill window: which skills a tamer model sees, the two sections, the details of a skill, the
// learn button that stays off and the NPC's range.
#include "TalkTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/quest/cSkillForster.h"
#include "client/windows/quest/cTalk.h"

#include "base/StringFormat.h"

#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

namespace test {
namespace {

constexpr int32_t kTrainerID = 90020;
constexpr int kTrainerType = 11; // an NPC type whose talk offers the tamer skills

// Builds a skill record with the fields the window reads. The kind decides the section, and a
// learn level of 0 keeps the skill out of the list. The record starts zeroed, so whatever is not
// set here is 0.
CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nKind, uint16_t nLearnLevel = 10, const wchar_t* szName = L"Skill")
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = nCode;
    std::wcsncpy(kSkill.szName, szName, 31);
    std::wcsncpy(kSkill.szDesc, L"What it does", 255);
    kSkill.nCol30 = nKind;
    kSkill.nCol31 = 1001;
    kSkill.nRequiredValue = nLearnLevel;
    kSkill.nCol35 = 3000;
    kSkill.nCol37 = 5;
    return kSkill;
}

// Models 80001 to 80004 share the skills from 8000000 up to and including 8100000, and each adds a
// range of its own: 80002 gets 8200000 to 8299999 but not 8300000. Model 80009 has no such range
// and sees everything from 8000000 to 8999999. The cases sit on both sides of these limits, where
// a wrong comparison would show.
TEST(cSkillForsterFilter, EachTamerModelSeesTheSharedSkillsAndItsOwnRange)
{
    struct sCASE
    {
        int32_t nID;
        uint32_t nModel;
        bool bListed;
    };
    const sCASE kCases[] = {
        {8000000, 80002, true},  {8100000, 80002, true},  {8100001, 80002, false}, {8199999, 80002, false},
        {8200000, 80002, true},  {8299999, 80002, true},  {8300000, 80002, false}, {8400000, 80002, false},
        {8000000, 80001, true},  {8100001, 80001, true},  {8199999, 80001, true},  {8200000, 80001, false},
        {8350000, 80003, true},  {8250000, 80003, false}, {8450000, 80004, true},  {8150000, 80004, false},
        {8100001, 80009, true},  {8299999, 80009, true},  {8999999, 80009, true},  {7999999, 80009, false},
        {9000000, 80009, false}, {8999999, 80001, false},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(cSkillForster::IsListed(Skill(kCase.nID, 1), kCase.nModel), kCase.bListed)
            << kCase.nID << " for model " << kCase.nModel;
    // Model 80009 accepts this id in any other case, so the missing level alone is what excludes
    // the skill.
    EXPECT_FALSE(cSkillForster::IsListed(Skill(8000001, 1, 0), 80009)) << "no required level: never listed";

    // Kind 4 is passive and kind 0 belongs to no section; the other kinds tried here, 1 and 7,
    // count as active.
    EXPECT_EQ(cSkillForster::SectionOf(Skill(8000001, 4)), cSkillForster::SECTION_PASSIVE);
    EXPECT_EQ(cSkillForster::SectionOf(Skill(8000001, 0)), cSkillForster::SECTION_NONE);
    EXPECT_EQ(cSkillForster::SectionOf(Skill(8000001, 1)), cSkillForster::SECTION_ACTIVE);
    EXPECT_EQ(cSkillForster::SectionOf(Skill(8000001, 7)), cSkillForster::SECTION_ACTIVE);
}

class cSkillForsterTest : public TalkTest {
protected:
    void SetUp() override
    {
        TalkTest::SetUp();
        m_kHost.pSecondFont = &m_kFont;
        // Of these seven skills model 80001 gets four: 8000001 to 8000003 as active and 8000004 as
        // passive. 8000005 has kind 0 and so no section, 8000006 has no learn level, and 8200001
        // is outside the model's range.
        m_pSkills = std::make_unique<SkillTable>(
            std::vector<CsSkillMng::sINFO>{Skill(8000001, 1, 10, L"Dash"), Skill(8000002, 2), Skill(8000003, 3),
                                           Skill(8000004, 4), Skill(8000005, 0), Skill(8000006, 1, 0),
                                           Skill(8200001, 1)},
            std::vector<CsSkillMng::sTAMER_SKILL>{});
        ASSERT_TRUE(m_pSkills->Loaded());
        MakeNpcs({TalkNpc(kTrainerID, kTrainerType, L"Trainer")});
        m_pCharacters->kTamer.m_nModelID = 80001; // 8200001 belongs to another model
        SetTamerLevel(20);
    }
    void TearDown() override
    {
        // The windows go first, because they use the skill table and the second font that are
        // taken away next.
        cGameInterface::DestroyGameIF();
        m_pSkills.reset();
        m_kHost.pSecondFont = nullptr;
        TalkTest::TearDown();
    }
    cSkillForster* Open()
    {
        return dynamic_cast<cSkillForster*>(g_pGameIF->OpenWindow(cSkillForster::kWindowType, 0, 0, true));
    }
    // Collects the index tag of each row in display order. The expected lists then check both the
    // number of rows and that the numbering runs on without gaps.
    static std::vector<int> RowIndices(const cSkillForster& kWindow)
    {
        std::vector<int> kIndices;
        for (const cString* pRow : kWindow.GetRows().GetList())
            kIndices.push_back(pRow->m_anTag[cSkillForster::ROW_INDEX]);
        return kIndices;
    }

    // Has to outlive the windows that show its skills, which is why TearDown destroys the
    // interface before releasing it.
    std::unique_ptr<SkillTable> m_pSkills;
};

TEST_F(cSkillForsterTest, CollapsedItShowsTheTwoHeadersAndExpandedTheTamersSkills)
{
    cSkillForster* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetWindowName(), "SkillForster");
    EXPECT_EQ(RowIndices(*pWindow), (std::vector<int>{0, 1}));

    pWindow->ToggleSection(cSkillForster::SECTION_ACTIVE);
    // Row 0 is the active header, rows 1 to 3 are its skills, and the passive header moves from 1
    // to 4.
    EXPECT_EQ(RowIndices(*pWindow), (std::vector<int>{0, 1, 2, 3, 4})) << "three active skills, then the passive header";
    EXPECT_EQ(pWindow->GetRows().GetString(1)->m_anTag[cSkillForster::ROW_SKILL_ID], 8000001);
    pWindow->ToggleSection(cSkillForster::SECTION_PASSIVE);
    EXPECT_EQ(RowIndices(*pWindow), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pWindow->GetRows().GetString(5)->m_anTag[cSkillForster::ROW_SKILL_ID], 8000004);
    pWindow->ToggleSection(cSkillForster::SECTION_ACTIVE);
    // With the active section closed again, the passive header returns to row 1 and its one skill
    // becomes row 2; the passive section stays open meanwhile.
    EXPECT_EQ(RowIndices(*pWindow), (std::vector<int>{0, 1, 2}));
}

TEST_F(cSkillForsterTest, ASkillClickShowsItsDetailsAndAHeaderClickClearsThem)
{
    cSkillForster* pWindow = Open();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_FALSE(pWindow->GetLearnButton()->IsEnable()) << "made disabled";
    pWindow->ToggleSection(cSkillForster::SECTION_ACTIVE);
    // Row 0 is the active header, so row 1 is the first skill, Dash.
    const CsPoint kRow = pWindow->GetRowPoint(1);
    Click(*pWindow, {kRow.x + 30, kRow.y + 5});
    const cStringList& kDetails = pWindow->GetDetails();
    ASSERT_GE(kDetails.GetSize(), 4);
    EXPECT_NE(kDetails.GetString(0)->FindElementByType(cString::ICON), nullptr);
    EXPECT_TRUE(kDetails.GetString(0)->FindText(L"Dash"));
    std::wstring kRequirement;
    // The expected text goes through the same translation as the window's, so the check does not
    // depend on the language of the table. The 10 is the learn level given to Dash in SetUp.
    FormatW(kRequirement, TranslateKorToEng(L"요구사항 : %d 레벨, %s (%d레벨)"), 10, L"Dash", 1);
    EXPECT_TRUE(kDetails.GetString(1)->FindText(kRequirement.c_str()));
    EXPECT_TRUE(kDetails.GetString(2)->FindText(TranslateKorToEng(L"비용 : "))) << "the cost row";
    // The tamer's level is 20 and the skill needs 10, so the button is not off because of an unmet
    // level.
    EXPECT_FALSE(pWindow->GetLearnButton()->IsEnable()) << "learning is not offered";

    // A click on the header does two things at once: it empties the details and collapses the
    // section that the skill was in.
    const CsPoint kHeader = pWindow->GetRowPoint(0);
    Click(*pWindow, {kHeader.x + 30, kHeader.y + 5});
    EXPECT_EQ(pWindow->GetDetails().GetSize(), 0);
    EXPECT_FALSE(pWindow->IsExpanded(cSkillForster::SECTION_ACTIVE));
    EXPECT_FALSE(pWindow->GetLearnButton()->IsEnable());
}

TEST_F(cSkillForsterTest, TheTalkWindowOpensItForItsNpcAndLeavingTheRangeClosesIt)
{
    CNpc* pTrainer = Npc(kTrainerID);
    ASSERT_NE(pTrainer, nullptr);
    cTalk* pTalk = OpenTalk(pTrainer);
    ASSERT_NE(pTalk, nullptr);
    const int nRow = FindRow(*pTalk, cTalk::ACT_SKILL);
    ASSERT_GE(nRow, 0);
    ClickRow(*pTalk, nRow);
    auto* pWindow = cGameInterface::GetWindowSafe<cSkillForster>();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetTarget(), pTrainer);

    // No time passes between the updates, so only the tamer's position can close the window. At
    // 499 it stays and at 500 it closes, which means that the limit itself is already out of
    // range.
    float fElapsed = 0.0f;
    m_pCharacters->kTamer.SetPos(499.0f, 0.0f, 0.0f);
    pWindow->Update(&fElapsed);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_FALSE(pWindow->OnEscape()) << "Esc leaves it open";
    m_pCharacters->kTamer.SetPos(500.0f, 0.0f, 0.0f);
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(pWindow->IsShowWindow());
}

} // namespace
} // namespace test
