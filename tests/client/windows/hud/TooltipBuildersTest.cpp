// The builders of the attribute, tendency, experience and creature tooltips: which lines, icons and
// texts each request gives.
#include "TooltipTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"

#include "support/client/FakeGameFormulaPlayer.h"

#include <cwchar>
#include <string>
#include <vector>

namespace test {
namespace {

using TooltipBuildersTest = TooltipTest;

// The two arrows pick the sprite file the test expects. They are not passed to the tooltip.
constexpr int kDown = 0;
constexpr int kUp = 1;

// Lines count from 0 and include the heading and the divider, so the first line of content is
// usually index 2.
const cString* Line(cTooltip& kTooltip, int n)
{
    return kTooltip.GetMainLines().GetString(n);
}

// A missing line gives -1, which differs from the 0 of a line that has no icons, so a failed count
// tells the two apart.
int Icons(const cString* pLine)
{
    return pLine != nullptr ? TooltipTest::CountElements(pLine, cString::ICON) : -1;
}

// The sub indices (cells) of a line's icons.
std::vector<int> IconCells(const cString* pLine)
{
    // Cells are kept in the order of the line. Unlike the icon count above, this needs a line that
    // exists, so callers check the number of lines first.
    std::vector<int> kCells;
    for (const cString::sELEMENT* pElement : pLine->GetElements()) {
        if (pElement->GetType() == cString::ICON)
            kCells.push_back(static_cast<const cString::sICON*>(pElement)->m_nSubIndex);
    }
    return kCells;
}

TEST_F(TooltipBuildersTest, AttributeTooltipsShowTheirRelationLines)
{
    struct sCASE
    {
        int nMainId;
        int nValue1;
        int nValue2;
        int nLines;       // all lines
        int nArrowLine;   // the relation line checked (-1: none)
        int nArrow;       // kUp or kDown
        int nIcons;
    };
    const sCASE kCases[] = {
        {0, 0, 0, 4, 3, kDown, 4},   // no attribute: weak against the four others
        {0, 4, 0, 4, 3, kUp, 4},     // unknown: strong against the four others
        {0, 1, 0, 5, 4, kDown, 2},   // data: up 0, 2; down 3, 4
        {2, 10, 0, 4, 3, kDown, 11}, // no element: no strong line, weak against all (blank + ten)
        {2, 0, 0, 5, 3, kUp, 1},     // fire: strong against ice
        {0, 0, 1, 0, -1, 0, 0},      // value2 must be 0
        {1, 3, 0, 3, -1, 0, 0},      // a family: heading, divider, name (+ its description below)
    };
    for (const sCASE& kCase : kCases) {
        auto pTooltip = MakeTooltip();
        pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_ATTRIBUTE, kCase.nMainId, 0, kCase.nValue1, kCase.nValue2);
        const int nLines = pTooltip->GetMainLines().GetSize();
        // A family's description adds a number of lines the table does not fix, so that row is
        // checked as a lower bound. The other rows must match exactly.
        if (kCase.nMainId == 1)
            EXPECT_GT(nLines, kCase.nLines) << "the family's description follows";
        else
            EXPECT_EQ(nLines, kCase.nLines) << kCase.nMainId << "/" << kCase.nValue1;
        // Rows without a relation line end here, since they have no arrow or icons to compare.
        if (kCase.nArrowLine < 0)
            continue;
        const cString* pLine = Line(*pTooltip, kCase.nArrowLine);
        ASSERT_NE(pLine, nullptr);
        EXPECT_EQ(FirstSpriteFile(pLine), kCase.nArrow == kUp ? "PelkoStatus\\Up.tga" : "PelkoStatus\\Down.tga")
            << kCase.nMainId << "/" << kCase.nValue1;
        EXPECT_EQ(Icons(pLine), kCase.nIcons) << kCase.nMainId << "/" << kCase.nValue1;
    }
}

TEST_F(TooltipBuildersTest, AnUnknownTendencyLeavesTheHeadingAndTheDivider)
{
    auto pTooltip = MakeTooltip();
    // Type 5 has no name, and the builder stops after the two lines it adds for any type.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_ATTACK_TENDENCY, 5, 0);
    ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 2);
    EXPECT_EQ(LineText(Line(*pTooltip, 0)), TranslateKorToEng(L"공격성향"));
    EXPECT_EQ(CountElements(Line(*pTooltip, 1), cString::SPRITE), 1) << "the divider";

    // The same tooltip is filled a second time. The name can stand at index 2 only if the lines of
    // the first request were removed; had they stayed, index 2 would hold the second heading.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_ATTACK_TENDENCY, 2, 0);
    ASSERT_GE(pTooltip->GetMainLines().GetSize(), 4);
    EXPECT_EQ(LineText(Line(*pTooltip, 2)), L"Near Attacker") << "the type's name as it stands";
}

TEST_F(TooltipBuildersTest, ElementStrengthWordsFollowTheirBands)
{
    struct sCASE
    {
        int64_t nValue;
        const wchar_t* pWord;
    };
    // The bands end at 20 and -20 inclusive, so 21 and -21 take the stronger words and 0 the
    // middle one. The last value has a low word of 0 and a high word of -1. Read from the low word
    // alone it would be average, so it shows that both halves are joined.
    const sCASE kCases[] = {{20, L"강함"}, {21, L"아주 강함"}, {-20, L"약함"}, {-21, L"아주 약함"},
                            {0, L"보통"}, {-0x100000000LL, L"아주 약함"}};
    for (const sCASE& kCase : kCases) {
        auto pTooltip = MakeTooltip();
        // The signed value is cut into its low and high words, the form in which the tooltip takes
        // 64-bit numbers.
        pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_NATURE_STRENGTH, 0, 0,
                             static_cast<int>(static_cast<uint64_t>(kCase.nValue) & 0xFFFFFFFFu),
                             static_cast<int>(static_cast<uint64_t>(kCase.nValue) >> 32));
        ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 2);
        EXPECT_EQ(LineText(Line(*pTooltip, 0)), TranslateKorToEng(L"불"));
        EXPECT_EQ(LineText(Line(*pTooltip, 1)), TranslateKorToEng(kCase.pWord)) << kCase.nValue;
    }
}

TEST_F(TooltipBuildersTest, TargetAttributeAndElementLines)
{
    auto pVaccine = MakeTooltip();
    // Attribute 3 gets one line for what it is strong against (cell 3) and one for what it is weak
    // against (cell 1, data). The strong line comes first.
    pVaccine->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_TARGET_ATTRIBUTE, 3, 0);
    ASSERT_EQ(pVaccine->GetMainLines().GetSize(), 4);
    EXPECT_EQ(IconCells(Line(*pVaccine, 2)), std::vector<int>{3});
    EXPECT_EQ(IconCells(Line(*pVaccine, 3)), std::vector<int>{1});
    EXPECT_EQ(LineText(Line(*pVaccine, 3)), TranslateKorToEng(L"(데이터)에 약함"));

    auto pDark = MakeTooltip();
    pDark->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_TARGET_NATURE, 23, 0);
    ASSERT_EQ(pDark->GetMainLines().GetSize(), 4);
    EXPECT_NE(LineText(Line(*pDark, 0)).find(TranslateKorToEng(L"어둠")), std::wstring::npos);
    // Darkness is strong against thunder (type 24) and weak against light (22): cells type - 16.
    EXPECT_EQ(IconCells(Line(*pDark, 2)), std::vector<int>{8});
    EXPECT_EQ(IconCells(Line(*pDark, 3)), std::vector<int>{6});

    // Type 26 is the last one accepted. It replaces the two icon lines with one sentence about
    // being weak to all elements, which leaves three lines. Type 27 is past the range and gives an
    // empty tooltip.
    auto pNone = MakeTooltip();
    pNone->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_TARGET_NATURE, 26, 0);
    ASSERT_EQ(pNone->GetMainLines().GetSize(), 3);
    EXPECT_EQ(LineText(Line(*pNone, 2)), TranslateKorToEng(L"모든 자연속성에 약함"));

    auto pOutside = MakeTooltip();
    pOutside->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_TARGET_NATURE, 27, 0);
    EXPECT_EQ(pOutside->GetMainLines().GetSize(), 0);
}

TEST_F(TooltipBuildersTest, ExperienceShowsTheAttributeBonusOnlyForAnAttributeGauge)
{
    CsItemMng::sINFO kRing{};
    // The record needs no more than its id here, because the bonus comes from the options of the
    // equipped slot.
    kRing.nID = 7001;
    TooltipTables kTables({}, {kRing}, {});
    FakeGameFormulaPlayer kPlayer;
    // Each call builds a new tooltip from the slots as they are at that moment, so calling it
    // before and after the ring is equipped shows the ring's effect.
    auto Lines = [&](int nAttribute) {
        auto pTooltip = MakeTooltip();
        pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_EXP, 500, 0, 1000, 0, nAttribute, 0);
        return pTooltip->GetMainLines().GetSize();
    };
    EXPECT_EQ(Lines(2), 2) << "no bonus";

    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    kSlot.nItemCode = 7001;
    // The option value is scaled by the slot's rate: 10 at 50% gives the 5.0 expected below, which
    // the tooltip prints as 5.00%.
    kSlot.nRate = 50;
    kSlot.aOptionCode[0] = 6;
    kSlot.aOptionValue[0] = 10;
    kPlayer.mapSlots[8] = kSlot;
    EXPECT_FLOAT_EQ(GetEquipAttributeBonus(8), 5.0f);
    // The ring is already equipped here, so the missing line depends on the gauge's attribute and
    // not on the bonus being zero.
    EXPECT_EQ(Lines(1), 2) << "attribute 1 has no bonus line";
    EXPECT_EQ(Lines(2), 3);

    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_EXP, 500, 0, 1000, 0, 2, 0);
    EXPECT_NE(LineText(Line(*pTooltip, 2)).find(L" + 5.00% "), std::wstring::npos);
    EXPECT_NE(LineText(Line(*pTooltip, 1)).find(L"500 / 1000"), std::wstring::npos);
}

TEST_F(TooltipBuildersTest, CreatureCardsShowTheirIconRows)
{
    CsPelkoMng::sINFO kPlain{};
    kPlain.nId = 31001;
    std::wcsncpy(kPlain.szName, L"Plainmon", 63);
    kPlain.nEvoType = 3;
    kPlain.nAttribute = 2;
    kPlain.nCol21 = 1;
    // The second creature is a copy with two more fields set, so the two extra icons on its card,
    // four instead of two, can come only from those fields.
    CsPelkoMng::sINFO kRich = kPlain;
    kRich.nId = 31002;
    kRich.nCol15 = 7;
    kRich.aNature[0] = 18;
    TooltipTables kTables({kPlain, kRich}, {}, {});

    auto pPlain = MakeTooltip();
    pPlain->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PELKO_CARD, 0, 0, 31001);
    // Empty line, name, divider, evolution type, the icon row; no required level.
    ASSERT_EQ(pPlain->GetMainLines().GetSize(), 5);
    EXPECT_EQ(LineText(Line(*pPlain, 1)), L"Plainmon");
    EXPECT_EQ(Icons(Line(*pPlain, 4)), 2) << "class and attribute only";

    auto pRich = MakeTooltip();
    // The 25 is the required level and adds a sixth line under the icon row. The first card left
    // it out and therefore has no such line.
    pRich->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PELKO_CARD, 0, 0, 31002, 0, 25, 0);
    ASSERT_EQ(pRich->GetMainLines().GetSize(), 6);
    EXPECT_EQ(Icons(Line(*pRich, 4)), 4);
    EXPECT_EQ(LineText(Line(*pRich, 5)), std::wstring(TranslateKorToEng(L"필요 레벨")) + L"25");

    // An id the table lacks gives no lines, but the frame still has a height of 25.
    auto pMissing = MakeTooltip();
    pMissing->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PELKO_CARD, 0, 0, 99999);
    EXPECT_EQ(pMissing->GetMainLines().GetSize(), 0);
    EXPECT_EQ(pMissing->GetFrameSize().y, 25);
}

TEST_F(TooltipBuildersTest, EvolutionTargetsTakeTheirStateColourOnlyWithoutTheSecondWord)
{
    CsPelkoMng::sINFO kBase{};
    kBase.nId = 31001;
    CsPelkoMng::sINFO kTarget{};
    kTarget.nId = 41001;
    std::wcsncpy(kTarget.szName, L"Grownmon", 63);
    kTarget.nAttribute = 3;
    // The one evolution line puts 31001 in slot 1 and 41001 in slot 2. Asking for slot 2 of 31001
    // must therefore show the name of 41001.
    TooltipTables kTables({kBase, kTarget}, {}, {}, {{31001, 41001}});

    struct sCASE
    {
        int nState;
        int nSecond;
        const float* pColour;
    };
    // States 0 and 4 share grey, 1 takes the title colour, 2 red and 3 the body colour. The last
    // row repeats state 2 with the second word set, and the body colour replaces the red.
    const sCASE kCases[] = {
        {0, 0, cTooltip::kGrey},  {4, 0, cTooltip::kGrey}, {1, 0, cTooltip::kTitle},
        {2, 0, cTooltip::kRed},   {3, 0, cTooltip::kBody}, {2, 1, cTooltip::kBody},
    };
    for (const sCASE& kCase : kCases) {
        auto pTooltip = MakeTooltip();
        // The tree of 31001, its slot 2 (41001).
        pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_EVOL_TARGET, 31001, 0, 2, 0, kCase.nState, kCase.nSecond);
        ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 5) << kCase.nState;
        const auto* pName = static_cast<const cString::sTEXT*>(Line(*pTooltip, 1)->GetElement(0));
        EXPECT_EQ(LineText(Line(*pTooltip, 1)), L"Grownmon");
        EXPECT_FLOAT_EQ(pName->m_kText.GetInfo().fRed, kCase.pColour[0]) << kCase.nState << "/" << kCase.nSecond;
        EXPECT_FLOAT_EQ(pName->m_kText.GetInfo().fGreen, kCase.pColour[1]) << kCase.nState << "/" << kCase.nSecond;
    }

    auto pMissing = MakeTooltip();
    // The tree ends at slot 2, so slot 7 finds no creature and the tooltip stays empty.
    pMissing->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_EVOL_TARGET, 31001, 0, 7);
    EXPECT_EQ(pMissing->GetMainLines().GetSize(), 0) << "a slot the tree lacks";
}

TEST_F(TooltipBuildersTest, MailAndBattleTagLines)
{
    auto pMail = MakeTooltip();
    // The mail notice has no heading or divider: the letter sprite and its sentence share a single
    // line.
    pMail->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_MAIL, 0, 0);
    ASSERT_EQ(pMail->GetMainLines().GetSize(), 1);
    EXPECT_EQ(FirstSpriteFile(Line(*pMail, 0)), "Mail\\Letter_One.tga");
    EXPECT_EQ(LineText(Line(*pMail, 0)), TranslateKorToEng(L"메일이 도착하였습니다."));

    auto pTag = MakeTooltip();
    // The count is at index 2, after the heading and the divider, and is shown as 0 instead of
    // being left out.
    pTag->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_BATTLE_TAG, 0, 0);
    ASSERT_EQ(pTag->GetMainLines().GetSize(), 4);
    EXPECT_EQ(LineText(Line(*pTag, 2)), std::wstring(TranslateKorToEng(L"개수")) + L"0") << "no player data: none";
}

} // namespace
} // namespace test
