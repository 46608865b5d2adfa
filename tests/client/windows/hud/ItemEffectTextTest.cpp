// The item tooltip's effect lines: the range a type can roll, an owned slot's rolled values, an appraised
// accessory's two columns, the enchant stone's kind and a socket's contribution; missing records leave
// out what they would have described. Lines are read back as (text, colour, x) rows.
#include "ItemTooltipTables.h"
#include "TooltipTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/cItemData.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/ItemEffectText.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// One text piece of a line in the form the tests compare: its string, its red, green and blue, and
// the x at which it starts within the line.
struct sROW
{
    std::wstring kText;
    float afColor[3];
    int x;
};

// Turns a line into rows by walking its elements and adding up their widths. Elements that are not
// text give no row but still move x, so padding shows up as the start of the next text: after a
// piece 114 wide the following row has x 114.
std::vector<sROW> Rows(const cString* pLine)
{
    std::vector<sROW> kRows;
    int x = 0;
    for (const cString::sELEMENT* pElement : pLine->GetElements()) {
        if (pElement->GetType() == cString::TEXT) {
            const cText::sTEXTINFO& kInfo = static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo();
            kRows.push_back({kInfo.GetText(), {kInfo.fRed, kInfo.fGreen, kInfo.fBlue}, x});
        }
        x += pElement->m_nWidth;
    }
    return kRows;
}

// Expected texts pass through the translation as well, so the comparisons do not depend on the
// language it yields.
std::wstring T(const wchar_t* pKey) { return TranslateKorToEng(pKey); }

class ItemEffectTextTest : public TooltipTest
{
protected:
    void TearDown() override
    {
        // The list is a member and would otherwise keep its lines until after the base class has
        // taken its set-up down.
        m_kList.Delete();
        TooltipTest::TearDown();
    }
    cStringList m_kList;
};

// An owned item with a count of one and the given rolled rate in percent; all other fields are
// zero, so tests set only what they are about.
cItemData Slot(uint32_t nId, uint8_t nRate)
{
    cItemData kSlot{};
    kSlot.m_nType = cItemData::PackType(nId, 1);
    kSlot.m_nRate = nRate;
    return kSlot;
}

TEST_F(ItemEffectTextTest, RoundingKeepsTheSignAndSinglePrecision)
{
    // A plain cast would cut 7.99995 down to 7. Values this close to a whole number have to reach
    // it on both sides of zero, while -0.5 goes to 0 and not to -1.
    EXPECT_EQ(RoundEffectValue(7.99995f), 8);
    EXPECT_EQ(RoundEffectValue(-7.99995f), -8);
    EXPECT_EQ(RoundEffectValue(-0.5f), 0);
    // 10 at 80 percent is 8; below, -10 at 120 percent is -12, so the sign survives both the
    // scaling and the rounding.
    EXPECT_FLOAT_EQ(PercentOf(10, 80), 8.0f);
    EXPECT_EQ(RoundEffectValue(PercentOf(-10, 120)), -12);
}

TEST_F(ItemEffectTextTest, AccessoriesShowTheHintUnappraisedAndTwoColumnsAppraised)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kRing = MakeItem(5001, L"Ring", 29);
    kRing.nSkillCode = 700;
    kData.kItems = {kRing, MakeItem(5002, L"Bare ring", 29)};
    kData.kItems[1].nSkillCode = 701;  // no option record
    CsItemMng::sACCESSORY_OPTION kOptions{};
    kOptions.nID = 700;
    kOptions.nCol1 = 1;  // the first group is one option
    kData.kOptions[700] = kOptions;
    TooltipTableSet kTables(kData);

    // Rate 0 means the accessory is not appraised yet, so the hint is the only line.
    cItemData kSlot = Slot(5001, 0);
    AddItemSlotText(&m_kList, kSlot);
    ASSERT_EQ(m_kList.GetSize(), 1);
    EXPECT_EQ(Rows(m_kList.GetString(0))[0].kText, T(L"우클릭으로 악세서리의 능력치를 감정할 수 있습니다."));
    m_kList.Delete();

    // Rate 80 scales the first column, and the second shows the stored value in brackets. Option
    // kind 1 with 100 gives 80 beside 100, kind 6 with 50 gives 40.00% beside 50%. The renewal
    // count of 2 adds the third line.
    kSlot.m_nRate = 80;
    kSlot.m_nRenewal = 2;
    kSlot.m_nOptionKind[0] = 1;
    kSlot.m_nOptionValue[0] = 100;
    kSlot.m_nOptionKind[1] = 6;
    kSlot.m_nOptionValue[1] = 50;
    AddItemSlotText(&m_kList, kSlot);
    ASSERT_EQ(m_kList.GetSize(), 3);
    const std::vector<sROW> kAttack = Rows(m_kList.GetString(0));
    ASSERT_EQ(kAttack.size(), 2u);
    EXPECT_EQ(kAttack[0].kText, T(L" 공  격  력 ") + L"+ 80 ");
    EXPECT_EQ(kAttack[1].kText, T(L"( 공  격  력 ") + L"+ 100 )");
    // Both second columns start at 190 although the first texts differ in length, so the column
    // does not depend on the text before it.
    EXPECT_EQ(kAttack[1].x, 190);
    const std::vector<sROW> kAttribute = Rows(m_kList.GetString(1));
    ASSERT_EQ(kAttribute.size(), 2u);
    EXPECT_EQ(kAttribute[0].kText, T(L" 속성피해 ") + L"+ 40.00% ");
    EXPECT_EQ(kAttribute[1].kText, T(L"( 속성피해 ") + L"+ 50% )");
    EXPECT_EQ(kAttribute[1].x, 190);
    EXPECT_EQ(Rows(m_kList.GetString(2))[0].kText, T(L" 펠크어블 파워 리뉴얼 : ") + L" 2 " + T(L"회"));
    const int nGap = m_kList.GetString(0)->GetMaxSize().y - m_kList.GetString(1)->GetMaxSize().y;
    EXPECT_EQ(nGap, 13) << "the gap after the first group";
    m_kList.Delete();

    // Without its option record the options are listed, without the gap.
    kSlot.m_nType = cItemData::PackType(5002, 1);
    // Item 5002 names option record 701, which the tables lack. The slot's own options and renewal
    // count are unchanged, so there are still three lines, but nothing says where the first group
    // ends.
    AddItemSlotText(&m_kList, kSlot);
    ASSERT_EQ(m_kList.GetSize(), 3);
    EXPECT_EQ(m_kList.GetString(0)->GetMaxSize().y, m_kList.GetString(1)->GetMaxSize().y);
}

TEST_F(ItemEffectTextTest, TypeRangesFollowTheRates)
{
    struct sCASE
    {
        int32_t e;
        uint8_t nMin;
        uint8_t nMax;
        const wchar_t* pNumbers;
        bool bNegative;
    };
    // Each number is the base value at the lower and upper rate: 10 at 80 and 120 percent gives
    // 8~12. Equal ends collapse to one number, a base of 0 leaves the number out altogether, and a
    // negative base keeps its sign and switches the suffix from rise to fall. A lower rate of 0
    // still prints its end as 0.
    const sCASE kCases[] = {
        {10, 80, 120, L" 8~12 ", false}, {10, 100, 100, L" 10 ", false}, {0, 80, 120, L"", false},
        {-10, 80, 120, L" -8~-12 ", true}, {1, 0, 100, L" 0~1 ", false},
    };
    sTOOLTIP_TABLES kData;
    int32_t nId = 6001;
    for (const sCASE& kCase : kCases) {
        CsItemMng::sINFO kItem = MakeItem(nId, L"Charm", 40);
        kItem.nSkillCode = nId;
        kItem.nRateMin = kCase.nMin;
        kItem.nRateMax = kCase.nMax;
        kData.kItems.push_back(kItem);
        CsSkillMng::sINFO kSkill = MakeSkill(nId);
        // Apply code 5 is the one the tooltip labels as attack power; with a step of 0 the base
        // value alone decides the numbers.
        SetApply(kSkill, 0, 5, kCase.e, 0, 101);
        kData.kSkills.push_back(kSkill);
        ++nId;
    }
    // The set writes and loads the records in its constructor, so it can only be made once the
    // loop has filled them in.
    TooltipTableSet kTables(kData);
    nId = 6001;
    for (const sCASE& kCase : kCases) {
        m_kList.Delete();
        AddItemTypeText(&m_kList, static_cast<uint32_t>(nId++));
        ASSERT_EQ(m_kList.GetSize(), 1) << kCase.e;
        const std::wstring kSuffix = T(kCase.bNegative ? L"감소" : L"상승");
        EXPECT_EQ(Rows(m_kList.GetString(0))[0].kText, T(L"공격력") + kCase.pNumbers + kSuffix)
            << kCase.e << " " << int{kCase.nMin};
    }
}

TEST_F(ItemEffectTextTest, SlotsShowTheirRolledValueAndTurnRedOnceOver)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kTimed = MakeItem(6101, L"Timed", 40);
    kTimed.nSkillCode = 6101;
    kTimed.nTimeKind = 2;
    kData.kItems = {kTimed};
    CsSkillMng::sINFO kSkill = MakeSkill(6101);
    SetApply(kSkill, 0, 83, 10, 0, 101);
    SetApply(kSkill, 1, 5, 10, 0, 101);
    SetApply(kSkill, 2, 84, 10, 0, 101);
    kData.kSkills = {kSkill};
    TooltipTableSet kTables(kData);

    // Rate 150 turns the base of 10 into 15. Of the three apply entries only the middle one, code
    // 5, may produce a slot line.
    cItemData kSlot = Slot(6101, 150);
    kSlot.m_nEndTime = 0;
    AddItemSlotText(&m_kList, kSlot);
    ASSERT_EQ(m_kList.GetSize(), 1) << "codes 83 and 84 stay out of the slot's lines";
    sROW kRow = Rows(m_kList.GetString(0))[0];
    EXPECT_EQ(kRow.kText, T(L"공격력") + L" 15 " + T(L"상승"));
    EXPECT_FLOAT_EQ(kRow.afColor[0], 0.98f);

    m_kList.Delete();
    // An end time of -1 marks the item as run out and colours its line red, whereas the 0 used
    // above keeps the normal colour.
    kSlot.m_nEndTime = -1;
    AddItemSlotText(&m_kList, kSlot);
    ASSERT_EQ(m_kList.GetSize(), 1);
    kRow = Rows(m_kList.GetString(0))[0];
    EXPECT_FLOAT_EQ(kRow.afColor[0], 240.0f / 255.0f);
    EXPECT_FLOAT_EQ(kRow.afColor[1], 0.0f);
    EXPECT_FLOAT_EQ(kRow.afColor[2], 0.2f);

    m_kList.Delete();
    // Asked by type and not by slot, codes 83 and 84 are listed too.
    AddItemTypeText(&m_kList, 6101);
    EXPECT_EQ(m_kList.GetSize(), 3) << "the type lists all three";
}

TEST_F(ItemEffectTextTest, TheEnchantStoneNamesItsKind)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kStone = MakeItem(6201, L"Stone", 110);
    kStone.nSkillCode = 900;
    CsItemMng::sINFO kLost = MakeItem(6202, L"Lost stone", 110);
    kLost.nSkillCode = 901;
    kData.kItems = {kStone, kLost};
    // The enchant record is found through the item's skill code: 900 leads to this one, whose kind
    // 3 gives the name expected below, while 901 of the other stone leads nowhere.
    CsItemMng::sACCESSORY_ENCHANT kEnchant{};
    kEnchant.nID = 900;
    kEnchant.nCol1 = 3;
    kData.kEnchants[900] = kEnchant;
    TooltipTableSet kTables(kData);

    AddItemTypeText(&m_kList, 6201);
    AddItemTypeText(&m_kList, 6202);
    ASSERT_EQ(m_kList.GetSize(), 2);
    const std::vector<sROW> kKnown = Rows(m_kList.GetString(0));
    ASSERT_EQ(kKnown.size(), 2u);
    EXPECT_EQ(kKnown[0].kText, T(L"강화 종류"));
    EXPECT_FLOAT_EQ(kKnown[0].afColor[1], 211.0f / 255.0f);
    EXPECT_EQ(kKnown[1].kText, T(L"악세서리 옵션 변경"));
    EXPECT_EQ(kKnown[1].x, 114);
    const std::vector<sROW> kUnknown = Rows(m_kList.GetString(1));
    ASSERT_EQ(kUnknown.size(), 2u);
    EXPECT_EQ(kUnknown[1].kText, L"") << "no enchant record: an empty piece";
}

TEST_F(ItemEffectTextTest, SocketLinesStandUnderTheGivenLine)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kHelmet = MakeItem(6301, L"Helmet", 21);
    kHelmet.nCol11 = 80;  // its effect value: no linked skill
    CsItemMng::sINFO kGem = MakeItem(6302, L"Gem", 40);
    kGem.nSkillCode = 6302;
    kData.kItems = {kHelmet, kGem};
    CsSkillMng::sINFO kSkill = MakeSkill(6302);
    SetApply(kSkill, 0, 5, 10, 0, 101);
    SetApply(kSkill, 1, 7, 20, 0, 101);
    kData.kSkills = {kSkill};
    TooltipTableSet kTables(kData);

    // The socket holds item 6302 at a rate of 50 percent, and the helmet passes on 80 percent of
    // it. A base of 10 becomes 5 and then 4; the second effect's 20 becomes 10 and then 8. The
    // tooltip prints the result with the sum behind it, as in "4 ... (5 x 80%)".
    cItemData kSlot = Slot(6301, 0);
    kSlot.m_nSocket[0] = 6302;
    kSlot.m_aBytes14[0] = 50;
    auto pGiven = std::make_unique<cString>();
    // The raw pointer is kept because ownership moves into the list; it later shows that the given
    // line itself became the first entry and was not copied.
    cString* pLine = pGiven.get();
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kInfo.SetText(L"Slot 1");
    // The width is set by hand so that the effect's x is a known 114, whatever the font measures
    // for "Slot 1". CalMaxSize follows the change of width.
    pLine->AddText(&kInfo)->m_nWidth = 114;
    pLine->CalMaxSize();
    AddItemSocketText(&m_kList, std::move(pGiven), kSlot, 0, false);
    ASSERT_EQ(m_kList.GetSize(), 2);
    EXPECT_EQ(m_kList.GetString(0), pLine);
    const std::vector<sROW> kFirst = Rows(m_kList.GetString(0));
    ASSERT_EQ(kFirst.size(), 2u);
    EXPECT_EQ(kFirst[1].kText, T(L"공격력") + L" 4 " + T(L"상승") + L"  (5 x 80%)");
    EXPECT_EQ(kFirst[1].x, 114);
    EXPECT_FLOAT_EQ(kFirst[1].afColor[1], 1.0f) << "socket green";
    const std::vector<sROW> kSecond = Rows(m_kList.GetString(1));
    ASSERT_EQ(kSecond.size(), 2u);
    EXPECT_EQ(kSecond[1].kText, T(L"방어력") + L" 8 " + T(L"상승") + L"  (10 x 80%)");
    EXPECT_EQ(kSecond[1].x, 114) << "indented by the given line's width";

    // A socket whose item the table lacks adds nothing beyond the given line; red on request.
    m_kList.Delete();
    kSlot.m_nSocket[1] = 9999;
    AddItemSocketText(&m_kList, std::make_unique<cString>(), kSlot, 1, true);
    EXPECT_EQ(m_kList.GetSize(), 1);
    // One line is already in the list, so the two effects of socket 0 bring it to three. The
    // colour is read from the second text piece of the first new line.
    AddItemSocketText(&m_kList, nullptr, kSlot, 0, true);
    ASSERT_EQ(m_kList.GetSize(), 3) << "without a line both effects get their own";
    EXPECT_FLOAT_EQ(Rows(m_kList.GetString(1))[1].afColor[0], 240.0f / 255.0f);
    // Valid socket indices are 0 to 2; index 3 must leave the list as it was.
    AddItemSocketText(&m_kList, nullptr, kSlot, 3, false);
    EXPECT_EQ(m_kList.GetSize(), 3) << "a socket index beyond the three";
}

TEST_F(ItemEffectTextTest, MissingRecordsLeaveOutWhatTheyWouldDescribe)
{
    sTOOLTIP_TABLES kData;
    // Three ways to miss a record: item 6401 names a skill that does not exist, item 6402 of type
    // 180 has a skill 777 but no tamer skill of that number, and 424242 is no item at all.
    CsItemMng::sINFO kNoSkill = MakeItem(6401, L"No skill", 40);
    kNoSkill.nSkillCode = 12345;
    CsItemMng::sINFO kNoTamerSkill = MakeItem(6402, L"No tamer skill", 180);
    kNoTamerSkill.nSkillCode = 777;
    kData.kItems = {kNoSkill, kNoTamerSkill};
    CsSkillMng::sINFO kSkill = MakeSkill(777);
    SetApply(kSkill, 0, 5, 10, 0, 101);
    kData.kSkills = {kSkill};
    TooltipTableSet kTables(kData);

    AddItemTypeText(&m_kList, 6401);
    AddItemTypeText(&m_kList, 6402);
    AddItemTypeText(&m_kList, 424242);
    // The same missing skill reached through a slot with a full rate must stay just as quiet.
    cItemData kSlot = Slot(6401, 100);
    AddItemSlotText(&m_kList, kSlot);
    EXPECT_EQ(m_kList.GetSize(), 0);
}

} // namespace
} // namespace test
