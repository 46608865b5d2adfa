// The skill tooltips: an owned skill of the tamer or the partner (kind 3) and a skill by its code (29).
#include "CardTooltipSupport.h"
#include "ItemTooltipTables.h"

#include "client/table/CsSkillMng_records.h"
#include "client/world/skills/cSkillList.h"

#include "support/client/FakeGameFormulaPlayer.h"

#include "base/StringFormat.h"

#include <cwchar>
#include <iterator>

namespace test {
namespace {

// Checks the text, colours and icons of skill tooltips against small skill, item and creature
// tables. The fixture installs the tables first, then builds the tamer's learned list and puts the
// partner into a form, since both are looked up in those tables. Tests of owned skills name a
// position in one of the two lists, and the value list says whose list and which window is meant.
// Tests of skills by code install a table set of their own. The damage test also changes the
// partner's enchantment and the fake player's equipment between one tooltip and the next.
constexpr int kTamerSkill = 1001;
constexpr int kPartnerSkill = 1002;
constexpr int kChipSkill = 1003;
constexpr int kPassiveSkill = 1004;
constexpr int kDamageSkill = 1005;
constexpr int kLevelledSkill = 1006;

// Fills the single %d of a translated format. A doubled %% comes out as one, so "%d %% 증가" with 10
// reads "10 % 증가".
std::wstring F(const std::wstring& kFormat, int n)
{
    std::wstring kText;
    FormatW(kText, kFormat.c_str(), n);
    return kText;
}

// Starts from MakeSkill() and sets the columns these tests vary: nCol37 is the maximum level,
// nCol30 the kind (4 for the passive skill, 1 for the others) and nCol31 the icon number.
CsSkillMng::sINFO Skill(int32_t nCode, int nMaxLevel, int nKind, float fCooldownMs, int nIcon = 100)
{
    CsSkillMng::sINFO kSkill = MakeSkill(nCode);
    std::wcsncpy(kSkill.szName, L"Skill", 31);
    kSkill.nCol37 = static_cast<uint16_t>(nMaxLevel);
    kSkill.nCol30 = static_cast<uint16_t>(nKind);
    kSkill.fCooldownMs = fCooldownMs;
    kSkill.nCol31 = static_cast<uint16_t>(nIcon);
    return kSkill;
}

class SkillTooltipTest : public CardTooltipTest
{
protected:
    void SetUp() override
    {
        CardTooltipTest::SetUp();
        // 3661000 ms is 3661 seconds, or 1 hour, 1 minute and 1 second, so this one skill covers
        // all three units of the cooldown line.
        CsSkillMng::sINFO kTamer = Skill(kTamerSkill, 5, 1, 3661000.0f, 2500);
        CsSkillMng::sINFO kPartner = Skill(kPartnerSkill, 1, 1, 1000.0f);
        CsSkillMng::sINFO kChips = Skill(kChipSkill, 3, 1, 60000.0f);
        kChips.nItemRequire = 1;
        kChips.nItemCount = 4;
        SetApply(kChips, 0, 5, 7, 1, 102);
        CsSkillMng::sINFO kPassive = Skill(kPassiveSkill, 3, 4, 1000.0f);
        CsSkillMng::sINFO kDamage = Skill(kDamageSkill, 3, 1, 1000.0f);
        SetApply(kDamage, 0, 1, 100, 0, 2);
        CsSkillMng::sINFO kLevelled = Skill(kLevelledSkill, 3, 1, 1000.0f);
        kData.kSkills = {kTamer, kPartner, kChips, kPassive, kDamage, kLevelled};
        for (const int nCode : {kTamerSkill, kChipSkill, kPassiveSkill}) {
            CsSkillMng::sTAMER_SKILL kEntry{};
            // The indexes come out as 1, 3 and 4, the numbers anLearned lists below. The tamer's
            // list thus holds the tamer, chip and passive skills at positions 0, 1 and 2, which
            // the tests pass as the skill's index.
            kEntry.nIndex = static_cast<uint16_t>(nCode - 1000);
            kEntry.nSkillCode = nCode;
            kData.kTamerSkills.push_back(kEntry);
        }
        CsItemMng::sINFO kRing = MakeItem(7001, L"Ring", 29);
        kData.kItems = {kRing};
        m_pTables = std::make_unique<TooltipTableSet>(kData);

        CsPelkoMng::sINFO kForm = MakePelko(501, L"Form");
        // The column's order gives the partner's skill positions: 0 has a maximum level of 1, 1
        // deals damage and 2 has three levels.
        kForm.aCol48[0].nFirst = kPartnerSkill;
        kForm.aCol48[1].nFirst = kDamageSkill;
        kForm.aCol48[2].nFirst = kLevelledSkill;
        kCreatures.kPelkos = {MakePelko(500, L"Base"), kForm};
        kCreatures.kTrees = {{MakeSlot(500, 1), MakeSlot(501, 2)}};
        m_pCreatures = std::make_unique<CreatureTableSet>(kCreatures);

        const int32_t anLearned[5] = {1, 3, 4, 0, 0};
        m_kOwn.kTamer.GetSkillList()->BuildTamerList(&m_kOwn.kTamer, anLearned, 0);
        // Both lookups use numbers from the creature tables, so those must be installed before
        // this line. Form 501 is the second slot of the tree that begins with 500.
        m_kOwn.kPartner.SetCreature(FindRecord(g_pPelkoMng->GetPelkoMap(), 501u), g_pEvolutionMng->GetEvoInfo(500));
        sEVOLUTION_SLOT kSlot{};
        kSlot.aBytes[1 + 2] = 2;  // the level of the skill of index 2
        m_kOwn.kPartner.SetSlot(2, 1, kSlot);
    }
    void TearDown() override
    {
        // The list is emptied while the tables it was built from still stand; the table sets then
        // go in the reverse order of their making.
        m_kOwn.kTamer.GetSkillList()->Clear();
        m_pCreatures.reset();
        m_pTables.reset();
        CardTooltipTest::TearDown();
    }

    // A member, so that a test can swap its skills and build another table set from it.
    sTOOLTIP_TABLES kData;
    sCREATURE_TABLES kCreatures;
    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<CreatureTableSet> m_pCreatures;
    OwnCharacters m_kOwn;
    FakeGameFormulaPlayer m_kPlayer;
};

TEST_F(SkillTooltipTest, OwnedSkillLevelsCooldownsAndHints)
{
    struct sCASE
    {
        const char* szName;
        int nIndex;
        std::vector<int> kValues;  // value1 .. value6
        std::vector<std::wstring> kHas;
        std::vector<std::wstring> kLacks;
    };
    const std::wstring kLevel = T(L"Lv");
    const std::wstring kCooldown = T(L"재사용시간");
    const std::wstring kRedHint = T(L"항상 발동되는 효과입니다. 단축창에 등록할 수 없습니다.");
    const std::wstring kGreenHint = T(L"스킬 단축창에 등록하여 사용하실 수 있습니다.");
    // Value1 of 2 picks the partner's list, 0 or nothing the tamer's. Value3 names the window, 52
    // for the tamer's and 53 for the partner's; without it the hint about registering is not
    // shown.
    const sCASE kCases[] = {
        {"tamer skill", 0, {}, {kLevel + L"1 / 5", kCooldown + F(T(L"%d 시간"), 1) + F(T(L"%d 분"), 1) + F(T(L"%d 초"), 1)},
         {kGreenHint}},
        {"partner skill of maximum 1", 0, {2}, {kLevel + L"1 / 1"}, {}},
        {"partner skill at its form's level", 2, {2}, {kLevel + L"2 / 3"}, {}},
        {"memory chips", 1, {}, {T(L"필요메모리칩") + F(T(L"%d 개"), 4), kCooldown + F(T(L"%d 분"), 1)},
         {T(L"공격력")}},
        {"passive skill in the tamer window", 2, {0, 0, 52}, {kRedHint}, {kGreenHint, kCooldown}},
        {"active skill in the partner window", 0, {0, 0, 53}, {kGreenHint}, {kRedHint}},
    };
    for (const sCASE& kCase : kCases) {
        auto pTooltip = Show(cTooltip::KIND_SKILL, kCase.nIndex, 0, kCase.kValues);
        // Only texts of more than 30 characters may pass on their beginning alone, so a wrong
        // level or cooldown cannot slip through as a partial match.
        for (const std::wstring& kLine : kCase.kHas)
            EXPECT_TRUE(HasLine(*pTooltip, kLine) || (kLine.size() > 30 && FindLine(*pTooltip, kLine.substr(0, 30))))
                << kCase.szName << " (a long hint wraps)";
        // Looking for the beginning only makes the absence hold even for a hint that would have
        // wrapped.
        for (const std::wstring& kLine : kCase.kLacks)
            EXPECT_EQ(FindLine(*pTooltip, kLine.substr(0, 30)), nullptr) << kCase.szName;
    }
    auto pTamer = Show(cTooltip::KIND_SKILL, 0, 0);
    const cString* pCooldown = FindLine(*pTamer, kCooldown);
    ASSERT_NE(pCooldown, nullptr);
    EXPECT_FLOAT_EQ(TextElement(pCooldown, 0)->fGreen, cTooltip::kBody[1]) << "the cooldown's label in the value colour";
    // Value5 is the level needed to learn the skill. 1000 is not met here, so the label and the
    // number both turn red.
    auto pLearn = Show(cTooltip::KIND_SKILL, 0, 0, {0, 0, 0, 0, 1000, 0});
    const cString* pLevel = FindLine(*pLearn, T(L"습득레벨"));
    ASSERT_NE(pLevel, nullptr);
    EXPECT_FLOAT_EQ(TextElement(pLevel, 0)->fGreen, cTooltip::kMessageRed[1]);
    EXPECT_FLOAT_EQ(TextElement(pLevel, 1)->fGreen, cTooltip::kMessageRed[1]);
    EXPECT_EQ(FindLine(*pTamer, T(L"습득레벨")), nullptr) << "only when value5 asks";

    auto pPassive = Show(cTooltip::KIND_SKILL, 2, 0, {0, 0, 52});
    const cText::sTEXTINFO* pHint = LastTextOf(*pPassive, kRedHint.substr(0, 30));
    ASSERT_NE(pHint, nullptr);
    EXPECT_FLOAT_EQ(pHint->fRed, cTooltip::kRed[0]);
    EXPECT_EQ(Show(cTooltip::KIND_SKILL, 9, 0)->GetMainLines().GetSize(), 0) << "no such entry";
}

TEST_F(SkillTooltipTest, IconsByNumber)
{
    struct sICON_CASE
    {
        int nIcon;
        int nKind;
        int nCell;
    };
    // The thousands pick the icon kind and the rest is the cell: 2500 gives kind 12, cell 500. The
    // exception is 50001, which has kind 14 and keeps its whole number as the cell, so 4002 goes
    // to kind 15.
    constexpr sICON_CASE kCases[] = {{2500, 12, 500}, {50001, 14, 50001}, {1999, 11, 999}, {3001, 13, 1}, {4002, 15, 2}};
    for (const auto& [nIcon, nKind, nCell] : kCases) {
        CsSkillMng::sINFO kSkill = Skill(2000, 1, 1, 0.0f, nIcon);
        kData.kSkills = {kSkill};
        // Made anew for each case. The tooltip is declared after it and so destroyed first, which
        // keeps the tables in place for the tooltip's whole life.
        TooltipTableSet kTables(kData);
        auto pTooltip = Show(cTooltip::KIND_SKILL_SECOND, 2000, 0);
        ASSERT_GE(pTooltip->GetMainLines().GetSize(), 2);
        // The icon opens the second line. The cast is unchecked, so the type is asserted before
        // the icon's own fields are read.
        const auto* pIcon = static_cast<const cString::sICON*>(
            (*std::next(pTooltip->GetMainLines().GetList().begin()))->GetElement(0));
        ASSERT_EQ(pIcon->GetType(), cString::ICON);
        EXPECT_EQ(pIcon->m_nKind, nKind) << nIcon;
        EXPECT_EQ(pIcon->m_nIndex, nCell) << nIcon;
    }
}

TEST_F(SkillTooltipTest, SkillByCodeLevelsAndCosts)
{
    CsSkillMng::sINFO kOne = Skill(2001, 1, 1, 0.0f);
    CsSkillMng::sINFO kThree = Skill(2002, 3, 1, 0.0f);
    kThree.nUseRequire1 = 30;  // HP
    kThree.nUseRequire2 = 40;  // DS
    SetApply(kThree, 0, 5, 7, 1, 102);
    kData.kSkills = {kOne, kThree};
    TooltipTableSet kTables(kData);
    const std::wstring kLevel = T(L"Lv");

    auto pOne = Show(cTooltip::KIND_SKILL_SECOND, 2001, 0);
    EXPECT_EQ(FindLine(*pOne, kLevel), nullptr);
    // A code alone carries no learned level, so the highest one is shown, 3 / 3.
    auto pThree = Show(cTooltip::KIND_SKILL_SECOND, 2002, 0, {1});
    EXPECT_TRUE(HasLine(*pThree, kLevel + L"3 / 3"));
    EXPECT_TRUE(HasLine(*pThree, T(L"소비DS") + L"40"));
    EXPECT_TRUE(HasLine(*pThree, T(L"소비HP") + L"30"));
    EXPECT_TRUE(HasLine(*pThree, T(L"공격력") + F(T(L"%d %% 증가"), 10))) << "7 + 3 x 1 at the highest level";
    auto pNoEffects = Show(cTooltip::KIND_SKILL_SECOND, 2002, 0, {0});
    EXPECT_EQ(FindLine(*pNoEffects, T(L"공격력")), nullptr) << "effects only when value1 asks";
}

TEST_F(SkillTooltipTest, DamageWithEnchantmentAndEquipment)
{
    const std::wstring kLabel = T(L"공격력");
    // Position 1 is the damage skill: 100 at the base and nothing more per level, so its level,
    // left at zero in the slot, does not change the number.
    auto pPlain = Show(cTooltip::KIND_SKILL, 1, 0, {2});
    EXPECT_TRUE(HasLine(*pPlain, kLabel + L"100"));

    m_kOwn.kPartner.Enchant().anWord[1] = 1;   // attack enchant level
    m_kOwn.kPartner.Enchant().anWord[5] = 33;  // attack enchant value
    auto pEnchanted = Show(cTooltip::KIND_SKILL, 1, 0, {2});
    const cString* pLine = FindLine(*pEnchanted, kLabel);
    ASSERT_NE(pLine, nullptr);
    // The raised total, 110, comes first, and the 10 that the enchantment added to the base of 100
    // follows as a separate text.
    EXPECT_EQ(LineText(pLine), kLabel + L"110" + L"10");
    EXPECT_FLOAT_EQ(TextElement(pLine, 1)->fGreen, 0.98f);
    EXPECT_FLOAT_EQ(TextElement(pLine, 1)->fRed, 0.0f);
    EXPECT_EQ(CountElements(pLine, cString::ICON), 1);

    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    kSlot.nItemCode = 7001;
    // At a rate of 50 half of the option's 20 counts, which gives the + 10. It is shown apart, so
    // the 110 before it stays as it was.
    kSlot.nRate = 50;
    kSlot.aOptionCode[0] = 5;
    kSlot.aOptionValue[0] = 20;
    m_kPlayer.mapSlots[8] = kSlot;
    auto pEquipped = Show(cTooltip::KIND_SKILL, 1, 0, {2});
    EXPECT_TRUE(HasLine(*pEquipped, kLabel + L"110" + L"10" + L" + 10"));
}

} // namespace
} // namespace test
