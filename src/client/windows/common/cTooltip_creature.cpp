// The tooltips of a partner's experience gauges (kind 9), the battle tag counter (17), the mail notice
// (21), a creature card with its required level (26), the friendship explanation (27) and an evolution
// target (28); and the equipment's attribute damage bonus the experience line shows.
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cStringParser.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"

#include <cwchar>
#include <iterator>
#include <string>

namespace {

// The Build methods turn the ids and values stored in the tooltip (m_nMainId, m_nSubId, m_anValue)
// into text and icon lines, appended in the order they are drawn. The card and evolution target
// tooltips share AddCreatureRows, which reports whether the creature exists. When a needed record
// or manager is absent, they return before adding a line, so the tooltip stays empty. The
// experience tooltip also reads the player's equipment through GetEquipAttributeBonus, a
// fixed-kind call of GetEquipOptionSum.
constexpr int kAttributeOption = 6;  // the option kind of the attribute damage bonus
constexpr int kBattleTagType = 164;
constexpr int kTagLabelColumn = 114;

// Appends one piece of text to an existing line. The text is set as given, so callers pass Korean
// literals through TranslateKorToEng first.
void AddText(cString* pLine, const wchar_t* pText, int nPointSize, const float (&afColor)[3])
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, afColor[0], afColor[1], afColor[2]);
    kInfo.SetText(pText);
    pLine->AddText(&kInfo);
}

} // namespace

float GetEquipAttributeBonus(int nEquipSlot) { return GetEquipOptionSum(nEquipSlot, kAttributeOption); }

// Sums the values of one option kind on a single equipped item and scales the sum by the item's
// rate. The result is 0 when the slot, the item or the player's levels cannot be read.
float GetEquipOptionSum(int nEquipSlot, int nOptionKind)
{
    const IGameFormulaPlayer& kPlayer = GetGameFormulaPlayer();
    int32_t nTamerLevel = 0;
    uint32_t nPelkoId = 0;
    int32_t nPelkoLevel = 0;
    IGameFormulaPlayer::sEQUIP_SLOT kSlot;
    if (!kPlayer.GetTamerLevel(nTamerLevel) || !kPlayer.GetPartner(nPelkoId, nPelkoLevel) ||
        !kPlayer.GetEquipSlot(nEquipSlot, kSlot))
        return 0.0f;
    const CsItemMng::sINFO* pItem = GameFormula::FindItem(kSlot.nItemCode);
    // An item whose partner or tamer level requirement is not met contributes nothing, even though
    // it is worn.
    if (pItem == nullptr || GameFormula::Records::RequiredPelkoLevel(*pItem) > nPelkoLevel ||
        GameFormula::Records::RequiredTamerLevel(*pItem) > nTamerLevel)
        return 0.0f;
    int nSum = 0;
    // The option list ends at its first zero code, so options must be stored without gaps: one
    // placed after a zero is not counted.
    for (int i = 0; i < IGameFormulaPlayer::kOptionCount && kSlot.aOptionCode[i] != 0; ++i) {
        if (kSlot.aOptionCode[i] == nOptionKind)
            nSum += kSlot.aOptionValue[i];
    }
    // nRate is a percentage. Two matching options of 10 and 5 at rate 50 give 15 * 50 * 0.01 =
    // 7.5.
    return static_cast<float>(nSum) * static_cast<float>(kSlot.nRate) * 0.01f;
}

// --- kind 9 ---

void cTooltip::BuildExpTooltip()
{
    AddTextLine(L"경험치", 12, kBody)->AddSizeY(5);
    const int64_t nCurrent = Join64(m_nMainId, m_nSubId);
    const int64_t nLevel = Join64(m_anValue[0], m_anValue[1]);
    std::wstring kText;
    // The division is done in double, since an integer division would give 0 for any unfinished
    // level. 250 of 1000 prints "250 / 1000   ( 25.000 % )".
    FormatW(kText, L"%I64d / %I64d   ( %.3f %% )", nCurrent, nLevel,
            static_cast<double>(nCurrent) / static_cast<double>(nLevel) * 100.0);
    AddTextLine(kText.c_str(), 9, kBody, false);

    const float fBonus = GetEquipAttributeBonus(8) + GetEquipAttributeBonus(7) + GetEquipAttributeBonus(9);
    const int64_t nAttribute = Join64(m_anValue[2], m_anValue[3]);
    // The range check keeps the index into kNames within 0-3: attribute 2 picks the first name and
    // 5 the last. A zero bonus adds no line.
    if (fBonus == 0.0f || (m_anValue[2] == 0 && m_anValue[3] == 0) || nAttribute < 2 || nAttribute > 5)
        return;
    constexpr const wchar_t* kNames[] = {L"데이터", L"백신", L"바이러스", L"불명"};
    std::wstring kLine = TranslateKorToEng(kNames[nAttribute - 2]);
    kLine += TranslateKorToEng(L"속성");
    kLine += L" ";
    kLine += TranslateKorToEng(L"추가 피해");
    std::wstring kValue;
    // A bonus of 7.5 becomes " + 7.50% ", the doubled percent sign printing as one.
    FormatW(kValue, L" + %.2f%% ", static_cast<double>(fBonus));
    kLine += kValue;
    AddTextLine(kLine.c_str(), 9, kBody, false);
}

// --- kind 17 ---

void cTooltip::BuildBattleTagTooltip()
{
    AddTextLine(L"배틀 태그", 12, kYellow);
    AddDividerLine(false);
    auto* pLine = new cString;
    AddText(pLine, TranslateKorToEng(L"개수"), 9, kTitle);
    // Fixing the label's width makes the count start at the same column whatever the length of the
    // translated label. CalMaxSize follows because the width was written directly into the
    // element.
    pLine->GetElement(0)->m_nWidth = kTagLabelColumn;
    pLine->CalMaxSize();
    // Without the data manager the count is 0 and the line is still shown.
    const uint32_t nCount = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCountByType(kBattleTagType, 0) : 0;
    AddText(pLine, std::to_wstring(nCount).c_str(), 9, kBody);
    m_kMainLines.AddTail(pLine);
    AddTextLine(L"전투중 펠코 리더를 교체할 수 있습니다.", 9, kBody);
}

// --- kind 21 ---

void cTooltip::BuildMailTooltip()
{
    auto* pLine = new cString;
    // get() lends the sprite and leaves its ownership with m_pMailIcon, so the icon has to outlive
    // the line that draws it.
    pLine->AddSprite(m_pMailIcon.get());
    pLine->TailAddSizeX(10);
    AddText(pLine, TranslateKorToEng(L"메일이 도착하였습니다."), 11, kBody);
    m_kMainLines.AddTail(pLine);
}

// --- kinds 26 and 28 ---

bool cTooltip::AddCreatureRows(uint32_t nPelkoId, const float (&afNameColor)[3])
{
    // An unknown creature adds nothing and returns false, so a caller can stop before adding rows
    // of its own beneath a card that is not there.
    const CsPelkoMng::sINFO* pPelko = GameFormula::FindPelko(nPelkoId);
    if (pPelko == nullptr)
        return false;
    using namespace GameFormula::Records;
    AddEmptyLine(1);
    // The record's name need not end inside its field.
    const std::wstring kName(pPelko->szName, wcsnlen(pPelko->szName, std::size(pPelko->szName)));
    AddTextLine(kName.c_str(), 11, afNameColor, false)->AddSizeY(3);
    AddDividerLine(false);

    auto* pType = new cString;
    pType->AddIcon(80, 19, 21, pPelko->nEvoType);
    pType->AddSizeY(5);
    m_kMainLines.AddTail(pType);

    // Type sheet cells: group 0 the attributes (1-5), group 1 the families (from 6), group 2 the elements
    // (types 16-26).
    auto* pIcons = new cString;
    // Classes count from 1 and the sheet's cells from 0, so class 1 shows cell 0. The evolution
    // type above is used unshifted.
    pIcons->AddIcon(30, 19, 23, ClassValue(*pPelko) - 1);
    pIcons->AddIcon(19, 19, 22, 0, pPelko->nAttribute - 1);
    for (int i = 0; i < 3; ++i) {
        // An empty family entry is skipped without ending the loop, so later entries still show.
        // Family 8 gives cell 2.
        if (const int32_t nFamily = Family(*pPelko, i); nFamily != 0)
            pIcons->AddIcon(19, 19, 22, 1, nFamily - 6);
    }
    for (const int32_t nType : pPelko->aNature) {
        // Element 16 gives cell 0 and 26 gives cell 10; zero entries are skipped here too.
        if (nType != 0)
            pIcons->AddIcon(19, 19, 22, 2, nType - 16);
    }
    pIcons->AddSizeY(5);
    m_kMainLines.AddTail(pIcons);
    return true;
}

void cTooltip::BuildPelkoCardTooltip()
{
    if (!AddCreatureRows(static_cast<uint32_t>(m_anValue[0]), kTitle))
        return;
    // The required level is optional: when both halves are zero the card ends after the creature
    // rows.
    if (m_anValue[2] == 0 && m_anValue[3] == 0)
        return;
    auto* pLine = new cString;
    AddText(pLine, TranslateKorToEng(L"필요 레벨"), 9, kTitle);
    pLine->GetElement(0)->m_nWidth = kLabelColumn;
    pLine->CalMaxSize();
    AddText(pLine, std::to_wstring(m_anValue[2]).c_str(), 9, kBody);
    m_kMainLines.AddTail(pLine);
}

void cTooltip::BuildEvolutionTargetTooltip()
{
    if (g_pEvolutionMng == nullptr)
        return;
    const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng->GetEvoInfo(m_nMainId);
    const CsEvolutionMng::sEVO_SLOT* pSlot = pTree != nullptr ? pTree->FindSlotByTarget(m_anValue[0]) : nullptr;
    if (pSlot == nullptr)
        return;
    // A pointer to the whole three-float array lets the switch choose a palette colour without
    // copying it, and keeps the type AddCreatureRows expects.
    const float(*pColor)[3] = &kBody;
    // The state counts only while the other half of its pair is zero. Any other value, state 3 for
    // example, keeps the body colour.
    if (m_anValue[3] == 0) {
        switch (m_anValue[2]) {
        case 0:
        case 4: pColor = &kGrey; break;
        case 1: pColor = &kTitle; break;
        case 2: pColor = &kRed; break;
        default: break;
        }
    }
    AddCreatureRows(static_cast<uint32_t>(pSlot->nCreatureID), *pColor);
}

// --- kind 27 ---

void cTooltip::BuildFriendshipTooltip()
{
    // Both texts go through the parser, so without it not even the divider is added.
    if (g_pStringParser == nullptr)
        return;
    const std::wstring kTitleText = GetUIText("FRIENDSHIP_TOOLTIP_TITLE");
    cText::sTEXTINFO kTitleInfo = TextInfo(11, kBody);
    // The parser adds the wrapped title straight to m_kMainLines, so this call, the divider and
    // the message call must stay in this order.
    g_pStringParser->AddStringList(&m_kMainLines, 400, kTitleText.c_str(), &kTitleInfo);
    AddDividerLine(false);
    const std::wstring kMessage = GetUIText("FRIENDSHIP_TOOLTIP_MESSAGE");
    cText::sTEXTINFO kMessageInfo = TextInfo(9, kBody);
    g_pStringParser->AddStringList(&m_kMainLines, 400, kMessage.c_str(), &kMessageInfo);
}
