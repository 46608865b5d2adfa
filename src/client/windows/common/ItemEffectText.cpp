/*
 * Builds tooltip lines from item, skill and accessory records and appends them to the caller's
 * list. The usual path finds the item record, takes its skill code, walks the skill's three apply
 * entries and writes name, number and suffix of each into one fixed buffer that becomes a line. In
 * the type and slot texts, accessories and enchant stones branch off before the skill lookup. An
 * unrolled slot is handed on to the type text. Nothing is kept between calls, so the entry points
 * can be used in any order.
 */
#include "client/windows/common/ItemEffectText.h"

#include "client/network/GameRules.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/StatTexts.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/cItemData.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/windows/common/HudRecords.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace HudRecords;

constexpr float kPlain[3] = {0.98f, 0.98f, 0.98f};
constexpr float kHeadingGold[3] = {247.0f / 255.0f, 211.0f / 255.0f, 0.6f};
constexpr float kExpiredRed[3] = {240.0f / 255.0f, 0.0f, 0.2f};
constexpr float kSocketGreen[3] = {0.0f, 1.0f, 0.0f};

constexpr int kPointSize = 9;
// Counted in wide characters and including the terminator, so a text holds at most 127.
constexpr size_t kBufferSize = 128;
constexpr int kEnchantColumn = 114;  // where the enchant kind starts
constexpr int kOptionColumn = 190;   // where an option's base value starts
constexpr int kGroupGap = 13;        // below the last option of the first group
constexpr int kOptionSlots = 8;

// Both ends belong to the range: types 28, 29 and 30 are accessories.
constexpr int kAccessoryFirst = 28;
constexpr int kAccessoryLast = 30;
constexpr int kEnchantStone = 110;
constexpr int kTamerSkillItem = 180;
constexpr int32_t kHiddenInSlot[] = {83, 84};  // evolution and attribute damage: shown only by type

bool IsAccessory(int32_t nType) { return nType >= kAccessoryFirst && nType <= kAccessoryLast; }

using GameFormula::FindItem;

const CsSkillMng::sINFO* FindSkill(int32_t nCode) { return GameFormula::FindSkill(static_cast<uint32_t>(nCode)); }

cText::sTEXTINFO Style(const float (&afColor)[3])
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kPointSize, afColor[0], afColor[1], afColor[2]);
    return kInfo;
}

// The returned piece lets the caller adjust it after it was added; AddItemSocketText sets the
// width of its indent that way.
cString::sTEXT* AddPiece(cString* pLine, const std::wstring& kText, const float (&afColor)[3])
{
    cText::sTEXTINFO kInfo = Style(afColor);
    kInfo.SetText(kText);
    return pLine->AddText(&kInfo);
}

// Widens the line so that what follows starts nColumn pixels from its start (nothing when it is there).
void PadTo(cString* pLine, int nColumn)
{
    const int nWidth = pLine->GetMaxSize().x;
    if (nWidth < nColumn)
        pLine->TailAddSizeX(nColumn - nWidth);
}

// The effect name of an apply entry into the buffer; answers whether a value and suffix follow.
bool WriteName(wchar_t (&szBuffer)[kBufferSize], const CsSkillMng::sAPPLY& kApply)
{
    // Terminated first because the callers put the buffer into a line even when the answer is
    // false, and AppendFormat measures what is already there.
    szBuffer[0] = L'\0';
    return GetStatName(GameFormula::Records::Target(kApply), kBufferSize, szBuffer, NameParameter(kApply));
}

// Appends behind the text already in the buffer. A format with a single %d may be used too: the
// surplus argument is ignored.
void AppendFormat(wchar_t (&szBuffer)[kBufferSize], const wchar_t* pFormat, int32_t nA, int32_t nB = 0)
{
    const size_t nUsed = wcsnlen(szBuffer, kBufferSize);
    // Stops when no room is left for even one character besides the terminator. wcsnlen answers
    // the full size if it finds no terminator, so that case ends here as well and the size passed
    // below cannot wrap.
    if (nUsed + 1 >= kBufferSize)
        return;
    std::swprintf(szBuffer + nUsed, kBufferSize - nUsed, pFormat, nA, nB);
}

// The sign is passed separately from the printed number. The callers take it from the unrounded
// value, so an effect that rounds to 0 can still get the negative form.
void AppendSuffix(wchar_t (&szBuffer)[kBufferSize], const CsSkillMng::sAPPLY& kApply, bool bNegative)
{
    GetStatSuffix(szBuffer, kBufferSize, GameFormula::Records::Operation(kApply), bNegative ? 1 : 0);
}

void AddLine(cStringList* pList, const wchar_t* pText, const float (&afColor)[3])
{
    auto* pLine = new cString;
    AddPiece(pLine, pText, afColor);
    pList->AddTail(pLine);
}

// The enchant stone's line: the heading, then the kind of its accessory enchant record.
void AddEnchantStoneLine(cStringList* pList, const CsItemMng::sINFO& kItem)
{
    // Ordered by enchant kind, which counts from 1: kind 1 is the first entry and kind 4 the last.
    // A new kind must be added at the end.
    constexpr const wchar_t* kKinds[] = {L"펠크터리 파워 증가/감소", L"리뉴얼 횟수 증가/보존", L"악세서리 옵션 변경",
                                         L"악세서리 수치 변경"};
    const CsItemMng::sACCESSORY_ENCHANT* pEnchant =
        FindRecord(g_pItemMng->GetAccessoryEnchantMap(), GameFormula::Records::SkillCode(kItem));
    // A missing record becomes kind 0, which fails the range test below; the heading is then shown
    // with an empty text beside it.
    const int32_t nKind = pEnchant != nullptr ? EnchantKind(*pEnchant) : 0;
    auto* pLine = new cString;
    AddPiece(pLine, TranslateKorToEng(L"강화 종류"), kHeadingGold);
    PadTo(pLine, kEnchantColumn);
    const bool bKnown = nKind >= 1 && nKind <= static_cast<int32_t>(std::size(kKinds));
    AddPiece(pLine, bKnown ? TranslateKorToEng(kKinds[nKind - 1]) : L"", kPlain);
    pList->AddTail(pLine);
}

// The two pieces of one appraised option of kind nKind with value v at rate r.
void OptionPieces(int32_t nKind, int32_t v, int32_t r, std::wstring& kFirst, std::wstring& kSecond)
{
    // Wraps the translation in a std::wstring so that the pieces below can be joined with +.
    auto Key = [](const wchar_t* pKey) { return std::wstring(TranslateKorToEng(pKey)); };
    std::wstring kValue;
    std::wstring kBase;
    // The rolled value, shown in the first column; the second column shows the base v in brackets.
    // A base of 50 at rate 120 gives 60.
    const float fShare = PercentOf(v, r);
    switch (nKind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        constexpr const wchar_t* kFirstKeys[] = {L" 공  격  력 ", L" 방  어  력 ", L" 최대체력 ", L" 크베사 ", L" 스킬피해 "};
        constexpr const wchar_t* kSecondKeys[] = {L"( 공  격  력 ", L"( 방  어  력 ", L"( 최대체력 ", L"( 크베사 ",
                                                  L"( 스킬피해 "};
        // The fraction is cut off here, without the small addition of RoundEffectValue: 45 at rate
        // 110 is 49.5 and shows as 49.
        FormatW(kValue, L"+ %d ", static_cast<int32_t>(fShare));
        FormatW(kBase, L"+ %d )", v);
        kFirst = Key(kFirstKeys[nKind - 1]) + kValue;
        kSecond = Key(kSecondKeys[nKind - 1]) + kBase;
        return;
    }
    case 6:
    case 7: {
        // These kinds keep two decimals for the rolled value, while the base is a whole
        // percentage: 7 at rate 115 shows 8.05% beside 7%.
        FormatW(kValue, L"+ %.2f%% ", static_cast<double>(fShare));
        FormatW(kBase, L"+ %d%% )", v);
        kFirst = Key(nKind == 6 ? L" 속성피해 " : L" 크리티컬 ") + kValue;
        kSecond = Key(nKind == 6 ? L"( 속성피해 " : L"( 크리티컬 ") + kBase;
        return;
    }
    case 8:
    case 9: {
        const wchar_t* pName = nKind == 8 ? L"치명피해" : L"공격속도";
        // For these two kinds v counts hundredths of a percent. With v 250 the base is 2.5, and
        // rate 120 makes it 3. The format pads to five characters with zeros, so they show as
        // 03.00% and 02.50%.
        const float fValue = static_cast<float>(v) * 0.01f;
        FormatW(kValue, L" + %05.2f%% ", static_cast<double>(fValue * (static_cast<float>(r) * 0.01f)));
        FormatW(kBase, L" + %05.2f%% )", static_cast<double>(fValue));
        kFirst = L" " + Key(pName) + kValue;
        kSecond = L"( " + Key(pName) + kBase;
        return;
    }
    case 10:
    case 11: {
        const wchar_t* pName = nKind == 10 ? L"회피" : L"블럭";
        FormatW(kValue, L"+ %.2f%% ", static_cast<double>(fShare));
        FormatW(kBase, L"+ %d%% )", v);
        kFirst = L" " + Key(pName) + kValue;
        kSecond = L"( " + Key(pName) + kBase;
        return;
    }
    case 12:
        FormatW(kValue, L"+ %d ", static_cast<int32_t>(static_cast<float>(v * r) * 0.01f));
        FormatW(kBase, L"+ %d )", v);
        kFirst = Key(L" 적  중  도 ") + kValue;
        kSecond = Key(L"( 적  중  도 ") + kBase;
        return;
    // An unknown kind fills both columns with a placeholder and no numbers, so the option still
    // takes its line and the group gap stays in place.
    default:
        kFirst = Key(L" 알 수 없는 옵션 ");
        kSecond = Key(L"( 알 수 없는 옵션 ) ");
        return;
    }
}

void AddAccessoryOptions(cStringList* pList, const cItemData& kSlot, const CsItemMng::sINFO& kItem)
{
    const CsItemMng::sACCESSORY_OPTION* pOptions =
        FindRecord(g_pItemMng->GetAccessoryOptionMap(), GameFormula::Records::SkillCode(kItem));
    // Without its option record the options are still listed, only without the group gap.
    const int32_t nGroupSize = pOptions != nullptr ? GroupSize(*pOptions) : 0;
    // The list ends at the first kind of 0 or after eight options, so options must be stored
    // without holes: one behind a 0 would not be listed.
    for (int k = 0; k < kOptionSlots && kSlot.m_nOptionKind[k] != 0; ++k) {
        std::wstring kFirst;
        std::wstring kSecond;
        // One rate belongs to the whole item and scales each of its options.
        OptionPieces(kSlot.m_nOptionKind[k], kSlot.m_nOptionValue[k], kSlot.m_nRate, kFirst, kSecond);
        auto* pLine = new cString;
        AddPiece(pLine, kFirst, kPlain);
        PadTo(pLine, kOptionColumn);
        AddPiece(pLine, kSecond, kPlain);
        // k counts from 0, so a group size of 3 puts the gap under the third option, at k 2. A
        // size of 0 matches no option.
        if (k + 1 == nGroupSize)
            pLine->AddSizeY(kGroupGap);
        pList->AddTail(pLine);
    }
    std::wstring kRenewal;
    FormatW(kRenewal, L" %d ", static_cast<int32_t>(kSlot.m_nRenewal));
    auto* pLine = new cString;
    AddPiece(pLine, TranslateKorToEng(L" 펠크어블 파워 리뉴얼 : ") + kRenewal + TranslateKorToEng(L"회"), kPlain);
    pList->AddTail(pLine);
}

} // namespace

// Works on the magnitude so that both signs behave alike: 2.99995 gives 3 and -2.99995 gives -3,
// while 2.5 and -2.5 give 2 and -2. Adding to the signed value would turn -2.99995 into -2.
int32_t RoundEffectValue(float fValue)
{
    const auto nMagnitude = static_cast<int32_t>(std::fabs(fValue) + 0.0001f);
    return fValue < 0.0f ? -nMagnitude : nMagnitude;
}

float PercentOf(int32_t x, int32_t p)
{
    // Both factors become float before they are multiplied, so a product beyond the int32_t range
    // does not overflow; very large products lose exactness instead.
    return static_cast<float>(x) * static_cast<float>(p) * 0.01f;
}

void AddItemTypeText(cStringList* pList, uint32_t nItemId)
{
    // A null list skips the lookup and leaves pItem null, so the one test below covers both a
    // missing list and an unknown item.
    const CsItemMng::sINFO* pItem = pList != nullptr ? FindItem(nItemId) : nullptr;
    if (pItem == nullptr)
        return;
    const int32_t nType = ItemType(*pItem);
    if (IsAccessory(nType)) {
        AddLine(pList, TranslateKorToEng(L"우클릭으로 악세서리의 능력치를 감정할 수 있습니다."), kPlain);
        return;
    }
    if (nType == kEnchantStone) {
        AddEnchantStoneLine(pList, *pItem);
        return;
    }
    // For most types this is the skill itself. For type 180 it is only a key into the tamer skill
    // table, whose record holds the real skill code, so it must be replaced before FindSkill.
    int32_t nSkillCode = static_cast<int32_t>(GameFormula::Records::SkillCode(*pItem));
    if (nType == kTamerSkillItem) {
        const CsSkillMng::sTAMER_SKILL* pTamerSkill =
            g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, nSkillCode) : nullptr;
        if (pTamerSkill == nullptr)
            return;
        nSkillCode = pTamerSkill->nSkillCode;
    }
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    if (pSkill == nullptr)
        return;
    // The hide test does not depend on i; a skill that hides its effects gets no lines at all.
    for (int i = 0; i < 3 && !HidesEffects(*pSkill); ++i) {
        const CsSkillMng::sAPPLY& kApply = pSkill->aApply[i];
        // Operation 0 marks an unused entry. The loop goes on, since a later entry may still be in
        // use.
        if (GameFormula::Records::Operation(kApply) == 0)
            continue;
        wchar_t szBuffer[kBufferSize];
        if (WriteName(szBuffer, kApply)) {
            const int32_t e = GameFormula::GetSkillApplyValue(static_cast<uint32_t>(nSkillCode), OptionLevel(*pItem), i);
            // Lowest and highest roll: an effect of 200 with rates 80 and 120 gives 160 and 240,
            // printed as 160~240.
            const int32_t w = RoundEffectValue(PercentOf(e, MinRate(*pItem)));
            const int32_t a = RoundEffectValue(PercentOf(e, MaxRate(*pItem)));
            // Two different ends print as a range, also when only the lower one rounds to 0. Equal
            // ends print one number, and if both are 0 just the name and suffix remain.
            if ((w != 0 && a != w) || (w == 0 && a != 0))
                AppendFormat(szBuffer, L" %d~%d ", w, a);
            else if (w != 0 && e != 0)
                AppendFormat(szBuffer, L" %d ", w);
            AppendSuffix(szBuffer, kApply, e < 0);
        }
        // Stands outside the name test because some effects consist of a name alone, without value
        // or suffix.
        AddLine(pList, szBuffer, kPlain);
    }
}

void AddItemSlotText(cStringList* pList, const cItemData& kSlot)
{
    if (pList == nullptr)
        return;
    // The item has no rolled rate to multiply by, so the possible range is shown instead.
    if (kSlot.m_nRate == 0) {
        AddItemTypeText(pList, kSlot.GetId());
        return;
    }
    const CsItemMng::sINFO* pItem = FindItem(kSlot.GetId());
    if (pItem == nullptr)
        return;
    const int32_t nType = ItemType(*pItem);
    if (IsAccessory(nType)) {
        AddAccessoryOptions(pList, kSlot, *pItem);
        return;
    }
    if (nType == kEnchantStone) {
        AddEnchantStoneLine(pList, *pItem);
        return;
    }
    const int32_t nSkillCode = static_cast<int32_t>(GameFormula::Records::SkillCode(*pItem));
    const CsSkillMng::sINFO* pSkill = FindSkill(nSkillCode);
    if (pSkill == nullptr)
        return;
    // Asked once before the loop, so that the effect lines cannot differ in colour when the period
    // ends in between.
    const bool bExpired = kSlot.IsTimeOver(*pItem, net::GetGameServerTime());
    for (int i = 0; i < 3 && !HidesEffects(*pSkill); ++i) {
        const CsSkillMng::sAPPLY& kApply = pSkill->aApply[i];
        const int32_t nCode = GameFormula::Records::Target(kApply);
        if (GameFormula::Records::Operation(kApply) == 0 ||
            std::find(std::begin(kHiddenInSlot), std::end(kHiddenInSlot), nCode) != std::end(kHiddenInSlot))
            continue;
        wchar_t szBuffer[kBufferSize];
        if (WriteName(szBuffer, kApply)) {
            const int32_t e = GameFormula::GetSkillApplyValue(static_cast<uint32_t>(nSkillCode), OptionLevel(*pItem), i);
            const float fShare = PercentOf(e, kSlot.m_nRate);
            const int32_t nShown = RoundEffectValue(fShare);
            // A share that rounds to 0 prints no number: 3 at rate 20 is 0.6, and the line keeps
            // only its name and suffix.
            if (nShown != 0)
                AppendFormat(szBuffer, L" %d ", nShown);
            AppendSuffix(szBuffer, kApply, fShare < 0.0f);
        }
        AddLine(pList, szBuffer, bExpired ? kExpiredRed : kPlain);
    }
}

void AddItemSocketText(cStringList* pList, std::unique_ptr<cString> pLine, const cItemData& kSlot, int nSocket,
                       bool bRed)
{
    // Without a list nobody takes the given line over, and it is destroyed with the unique_ptr on
    // return.
    if (pList == nullptr)
        return;
    const float(&afColor)[3] = bRed ? kExpiredRed : kSocketGreen;
    // A second percentage, applied after the socket's own rate and after rounding; it is also
    // printed in the brackets.
    const int32_t m = kSlot.GetEffectValue(net::GetGameServerTime());
    // Guards the reads of the socket arrays. An index out of range leaves no item and no skill, so
    // only the given line is appended.
    const bool bSocket = nSocket >= 0 && nSocket < kSocketCount;
    const CsItemMng::sINFO* pSocketItem = bSocket ? FindItem(kSlot.m_nSocket[nSocket]) : nullptr;
    const int32_t nSkillCode =
        pSocketItem != nullptr ? static_cast<int32_t>(GameFormula::Records::SkillCode(*pSocketItem)) : 0;
    const CsSkillMng::sINFO* pSkill = pSocketItem != nullptr ? FindSkill(nSkillCode) : nullptr;
    // Measured before any effect text is added, since the first effect widens this same line and
    // would push the later ones too far right.
    const int nIndent = pLine != nullptr ? pLine->GetMaxSize().x : 0;
    const int32_t nRate = bSocket ? SocketRate(kSlot, nSocket) : 0;

    std::unique_ptr<cString> pGiven = std::move(pLine);
    for (int j = 0; pSkill != nullptr && j < 3; ++j) {
        const CsSkillMng::sAPPLY& kApply = pSkill->aApply[j];
        if (GameFormula::Records::Operation(kApply) == 0)
            continue;
        // The move empties pGiven, so only the first effect in use gets the given line; later ones
        // find null and start their own. If no line was given, the first effect starts one too,
        // with an indent of 0.
        std::unique_ptr<cString> pTarget = std::move(pGiven);
        if (pTarget == nullptr) {
            // The new line starts under the given line's end, so that the texts stand under each other.
            pTarget = std::make_unique<cString>();
            cString::sTEXT* pIndent = AddPiece(pTarget.get(), L"", afColor);
            // The empty piece gets its width by hand after it was added, so the line's size must
            // be worked out again.
            pIndent->m_nWidth = nIndent;
            pTarget->CalMaxSize();
        }
        wchar_t szBuffer[kBufferSize];
        if (WriteName(szBuffer, kApply)) {
            // Still in hundredths: a value of 50 at socket rate 80 gives 4000, hence a share of
            // 40. With m at 50 the line shows 20, followed by (40 x 50%).
            const int32_t d = GameFormula::GetSkillApplyValue(static_cast<uint32_t>(nSkillCode),
                                                              OptionLevel(*pSocketItem), j) * nRate;
            const float fShare = static_cast<float>(d) * 0.01f;
            const int32_t l = RoundEffectValue(fShare);
            AppendFormat(szBuffer, L" %d ",
                         static_cast<int32_t>(static_cast<float>(l * m) * 0.01f + 0.0001f));
            AppendSuffix(szBuffer, kApply, fShare < 0.0f);
            AppendFormat(szBuffer, L"  (%d x %d%%)", l, m);
        }
        AddPiece(pTarget.get(), szBuffer, afColor);
        pList->AddTail(pTarget.release());
    }
    // A line that took no effect still belongs in the list (it holds the socket's number and icon).
    if (pGiven != nullptr)
        pList->AddTail(pGiven.release());
}
