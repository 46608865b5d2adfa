// The skill tooltips: a skill the player's tamer or partner owns (kind 3), with the owner's level, the
// live expiry and the cooldown, and a skill shown by its code alone (kind 29), with its highest level;
// each with up to three effect lines.
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cIcon.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/cStatusTabWindow.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/TooltipFormat.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/playerdata/cData_Tactics.h"
#include "client/world/skills/cSkillList.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

using namespace HudRecords;

// The wrap width passed to AddParsedLines for the description and for the shortcut hints of kind
// 3, so all of these paragraphs break at the same width.
constexpr int kDescriptionWrap = 330;
constexpr size_t kDescriptionChars = 512;
constexpr int kPassiveKind = 4;
// With three open slots, indices 0 to 7 get the level block; otherwise the limit is 7 and index 7
// goes without it.
constexpr int kLevelLinesOpen = 8;     // skills indexed below this show their level with three open slots
constexpr int kLevelLinesClosed = 7;
constexpr int kFullSlots = 3;
constexpr int kLearnLevelAsk = 1000;   // value5 asking for the learn-level line
constexpr int kEnchantIconKind = 33;
constexpr int kEnchantIconCell = 8;
constexpr int kDamageSlots[] = {8, 7, 9};
constexpr int kDamageOption = 5;       // the option kind that adds to skill damage
constexpr float kEnchantGreen[3] = {0.0f, 0.98f, 0.0f};

// The effect operations the lines tell apart.
enum eOPERATION : int {
    // Damage has its own branch in AddSkillEffectLine, because an owned skill also shows the
    // enchantment and equipment parts there.
    OP_DAMAGE = 2,
    OP_VALUE = 10,
    OP_ADD = 101,
    OP_INCREASE = 102,
    OP_DECREASE = 103,
    // The chance operations are tested as a closed range from this value to OP_CHANCE_LAST, so 206
    // is handled too although it has no name here. An operation inserted between the two would be
    // worded as a chance effect.
    OP_CHANCE_FIRST = 205,
    OP_CHANCE_PERCENT = 207,
    OP_CHANCE_LAST = 208,
};

const CsSkillMng::sINFO* FindSkillRecord(int32_t nCode)
{
    // Callers must test the result for null: without a skill manager there is no table to search.
    return g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nCode)) : nullptr;
}

CTamer* OwnTamer() { return g_pCharMng != nullptr ? AsTamer(g_pCharMng->GetMyTamer()) : nullptr; }
CPelkoUser* OwnPartner() { return g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr; }

constexpr int kPartnerSlotIconKind = 14;  // the line's icon kind that draws a mercenary slot's portrait

bool IsPartnerSlotIcon(int nNumber)
{
    // Both ends are included. The title code later subtracts PARTNER_SLOT_FIRST from the number to
    // get a roster index, which holds for numbers inside this range.
    return nNumber >= cIcon::PARTNER_SLOT_FIRST && nNumber <= cIcon::PARTNER_SLOT_LAST;
}

// The icon kind of a skill's icon number (AddIconLine takes the cell from the number): a mercenary slot's
// portrait, else the skill sheet of the number.
int SkillIconKind(int nNumber)
{
    return IsPartnerSlotIcon(nNumber) ? kPartnerSlotIconKind : cIcon::GetSkillSheet(nNumber);
}

void AppendText(cString* pLine, const std::wstring& kText, const float (&afColor)[3], int nPointSize = 9)
{
    // The font and colour are set before the text, and the finished text is appended behind
    // whatever the line already holds. Calling this several times therefore builds one line from
    // differently coloured pieces.
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, afColor[0], afColor[1], afColor[2]);
    kInfo.SetText(kText);
    pLine->AddText(&kInfo);
}

// "%d 시간", "%d 분", "%d 초" of the non-zero parts of a cooldown in milliseconds.
std::wstring CooldownText(float fMs)
{
    // Fractions of a second are dropped: 1500 ms counts as 1 second, and a cooldown under 1000 ms
    // gives an empty text because all three parts are zero.
    const int nSeconds = static_cast<int>(fMs * 0.001f);
    std::wstring kText;
    // Hours, minutes and seconds are split from the whole seconds. For 3,725,000 ms there are 3725
    // seconds: 3725 / 3600 = 1 hour, the remaining 125 / 60 = 2 minutes, and 125 % 60 = 5 seconds.
    const int anPart[] = {nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 3600 % 60};
    const wchar_t* apFormat[] = {L"%d 시간", L"%d 분", L"%d 초"};
    for (size_t i = 0; i < std::size(anPart); ++i) {
        // Zero parts are left out, so exactly two hours shows the hour part alone. Each translated
        // format must keep its one %d, since one int is passed to it.
        if (anPart[i] != 0)
            kText += FormatText(TranslateKorToEng(apFormat[i]), anPart[i]);
    }
    return kText;
}

// The equipment's bonus to skill damage of the option kind in slots 8, 7 and 9, each truncated.
int EquipDamageBonus()
{
    // Truncating before adding matters: sums of 1.6 and 1.6 in two slots give 1 + 1 = 2, not 3.
    int nTotal = 0;
    for (const int nSlot : kDamageSlots)
        nTotal += static_cast<int>(GetEquipOptionSum(nSlot, kDamageOption));
    return nTotal;
}

// The percent the attack enchantment adds to damage: its value / 3.3, truncated.
int EnchantRate(int nValue) { return static_cast<int>(nValue / 3.3); }

// The label "속성" with the natural element's icon and name.
cString* NatureLine(int nNature)
{
    cString* pLine = cTooltip::MakeLabelLine(L"속성");
    // The fifth argument counts nature codes from 16, so code 16 passes 0 and code 18 passes 2.
    // Callers leave out nature 0 before coming here.
    pLine->AddIcon(19, 19, 22, 2, nNature - 16, 0, -2);
    // The buffer starts zeroed, so it reads as an empty string if the lookup writes nothing. Its
    // size is passed in characters, not bytes.
    wchar_t szNature[64] = {};
    GetNatureNameByType(szNature, static_cast<int>(std::size(szNature)), nNature);
    AppendText(pLine, szNature, cTooltip::kYellow);
    return pLine;
}

// The first 512 characters of the description.
std::wstring Description(const CsSkillMng::sINFO& kSkill)
{
    // The length is bounded by the field's own size as well as by 512, so a description that fills
    // its field without a terminator is not read past the end.
    return std::wstring(kSkill.szDesc, wcsnlen(kSkill.szDesc, std::min(std::size(kSkill.szDesc), kDescriptionChars)));
}

} // namespace

// --- kind 3 ---

void cTooltip::BuildSkillTooltip()
{
    // A non-zero value 0 or 1 marks the partner's skill; value 0 is then also the evolution target
    // used to find the form and, later, the skill level. With both zero the skill is the tamer's.
    // The main id is an index into the owner's skills here, not a skill code.
    const bool bPartner = m_anValue[0] != 0 || m_anValue[1] != 0;
    const int64_t nIndex = Join64(m_nMainId, m_nSubId);
    CPelkoUser* pPartner = OwnPartner();
    CTamer* pTamer = OwnTamer();
    const CsSkillMng::sINFO* pSkill = nullptr;
    if (bPartner) {
        if (pPartner == nullptr)
            return;
        // The skill is first sought in the form's own record: the evolution slot for the target
        // names a creature, and the main id picks one of that creature's skills. If the tree, the
        // slot or the skill is missing, the partner's skill list is asked for the same index, and
        // the code found there is looked up again in the skill table.
        const CsEvolutionMng::sEVO_INFO* pTree = pPartner->GetEvolTree();
        const CsEvolutionMng::sEVO_SLOT* pSlot = pTree != nullptr ? pTree->FindSlotByTarget(m_anValue[0]) : nullptr;
        if (pSlot != nullptr)
            pSkill = GetCreatureSkill(static_cast<uint32_t>(pSlot->nCreatureID), m_nMainId);
        if (pSkill == nullptr) {
            const cSkillList::sSKILL* pEntry = pPartner->GetSkillList()->GetSkill(m_nMainId);
            if (pEntry != nullptr && pEntry->pSkill != nullptr)
                pSkill = FindSkillRecord(pEntry->pSkill->nCode);
        }
    } else if (pTamer != nullptr) {
        pSkill = pTamer->GetSkillList()->GetSkillData(m_nMainId);
    }
    // This return comes before the first line is added, so a skill that cannot be resolved leaves
    // the tooltip's lines untouched.
    if (pSkill == nullptr)
        return;

    const int nIcon = pSkill->GetIconNumber();
    cString* pTitle = AddIconLine(SkillIconKind(nIcon), nIcon, 32, 32, kLabelColumn, 12, -7, nullptr);
    std::wstring kName = FieldText(pSkill->szName);
    // A skill drawn with a mercenary slot's portrait also names the partner in that slot, as
    // "skill (partner)". The slot index is the icon number minus PARTNER_SLOT_FIRST. A missing
    // record or an empty name keeps the plain skill name.
    if (IsPartnerSlotIcon(nIcon) && g_pDataMng != nullptr) {
        const sCHAR_INFO* pRecord = g_pDataMng->GetTactics().GetRecord(nIcon - cIcon::PARTNER_SLOT_FIRST);
        const std::wstring kSlotName = pRecord != nullptr ? FieldText(pRecord->szName) : std::wstring();
        if (!kSlotName.empty())
            kName = FormatText(L"%s (%s)", kName.c_str(), kSlotName.c_str());
    }
    AppendText(pTitle, kName, kYellow, 12);
    m_kMainLines.AddTail(pTitle);

    const int nOpenSlots = g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetOpenSlotCount() : 0;
    const int nLevelLimit = nOpenSlots == kFullSlots ? kLevelLinesOpen : kLevelLinesClosed;
    // This flag governs both the level block and the effect lines further down. A maximum level of
    // 0 or an index at or past the limit drops both, while memory chips, cooldown and description
    // keep their own conditions.
    const bool bLevelLines = MaxLevel(*pSkill) != 0 && nIndex < nLevelLimit;
    int nLevel = 1;
    if (bLevelLines) {
        AddDividerLine(false);
        std::wstring kLevel;
        // The tamer's skill is written as level 1 of its maximum, and a one-level partner skill as
        // "1 / 1" without asking. For other partner skills the real level is fetched and kept in
        // nLevel, from which the effect values are computed later.
        if (!bPartner) {
            kLevel = FormatText(L"1 / %d", MaxLevel(*pSkill));
        } else if (MaxLevel(*pSkill) == 1) {
            kLevel = L"1 / 1";
        } else {
            nLevel = pPartner->GetSkillLevel(m_anValue[0], static_cast<int32_t>(m_nMainId));
            kLevel = FormatText(L"%d / %d", nLevel, MaxLevel(*pSkill));
        }
        AddLabelledLine(L"Lv", kLevel.c_str());
        // One cost line is written here, even when the cost is 0. A DS cost takes precedence;
        // without one, the HP cost field is shown, labelled HP for the partner and SP for the
        // tamer.
        if (DsCost(*pSkill) != 0)
            AddLabelledLine(L"소비DS", std::to_wstring(DsCost(*pSkill)).c_str());
        else
            AddLabelledLine(bPartner ? L"소비HP" : L"소비SP", std::to_wstring(HpCost(*pSkill)).c_str());
        if (const int nNature = NatureCode(*pSkill); nNature != 0)
            m_kMainLines.AddTail(NatureLine(nNature));
        AddLabelledLine(L"필요스킬포인트", std::to_wstring(SkillPoints(*pSkill)).c_str());
    }
    if (NeedsMemoryChips(*pSkill))
        AddLabelledLine(L"필요메모리칩",
                        FormatText(TranslateKorToEng(L"%d 개"), MemoryChipCount(*pSkill)).c_str());

    const int nKind = pSkill->GetSkillKind();
    // A skill of kind 0 without memory chips skips this whole block: no effects, cooldown, expiry
    // or learn level. The description below is still added.
    if (nKind != 0 || NeedsMemoryChips(*pSkill)) {
        if (bLevelLines)
            AddSkillEffectLines(*pSkill, nLevel, true);
        // A passive skill gets no cooldown section unless it needs memory chips. The label is
        // translated here because MakeLabelledLineAsIs is handed finished text.
        if ((nKind != 0 && nKind != kPassiveKind) || NeedsMemoryChips(*pSkill)) {
            AddDividerLine(false);
            m_kMainLines.AddTail(
                MakeLabelledLineAsIs(TranslateKorToEng(L"재사용시간"), kBody, CooldownText(pSkill->fCooldownMs), kBody));
        }
        const cSkillList::sSKILL* pEntry = pTamer != nullptr ? pTamer->GetSkillList()->GetSkill(m_nMainId) : nullptr;
        // The expiry belongs to the tamer's own list entry, so partner skills are left out, as is
        // an entry whose nExtra is 0. The line starts with a single space as its value and is
        // handed over together with the expiry.
        if (!bPartner && pEntry != nullptr && pEntry->nExtra != 0)
            AddTimeLeftEntry(static_cast<uint32_t>(pEntry->nExtra), AddLabelledLine(L"만료시간", L" "));
        // The learn level appears when the caller passes 1000 in value 4 and 0 in value 5; it is
        // drawn in the warning red.
        if (m_anValue[4] == kLearnLevelAsk && m_anValue[5] == 0) {
            m_kMainLines.AddTail(MakeLabelledLineAsIs(TranslateKorToEng(L"습득레벨"), kMessageRed,
                                                      std::to_wstring(LearnLevel(*pSkill)), kMessageRed));
        }
    }

    AddDividerLine(false);
    AddParsedLines(Description(*pSkill).c_str(), kDescriptionWrap, 9, kBody);

    const int64_t nWindow = Join64(m_anValue[2], m_anValue[3]);
    // The hint about the shortcut bar is shown when the tooltip was opened from the tamer or
    // partner status window. Passive skills get the red text that they cannot be registered, other
    // kinds the green one that they can.
    if (nWindow == WT_TAMER_STATUS || nWindow == WT_PARTNER_STATUS) {
        AddDividerLine(false);
        if (nKind == kPassiveKind)
            AddParsedLines(TranslateKorToEng(L"항상 발동되는 효과입니다. 단축창에 등록할 수 없습니다."),
                           kDescriptionWrap, 9, kRed);
        else
            AddParsedLines(TranslateKorToEng(L"스킬 단축창에 등록하여 사용하실 수 있습니다."), kDescriptionWrap, 9,
                           kGreen);
    }
}

// --- kind 29 ---

void cTooltip::BuildSkillTooltipById()
{
    // Here the main id is the skill code itself, not an index as in BuildSkillTooltip, so no tamer
    // or partner is needed.
    const CsSkillMng::sINFO* pSkill = FindSkillRecord(m_nMainId);
    if (pSkill == nullptr)
        return;
    const int nIcon = pSkill->GetIconNumber();
    cString* pTitle = AddIconLine(SkillIconKind(nIcon), nIcon, 32, 32, kLabelColumn, 12, -7, nullptr);
    AppendText(pTitle, FieldText(pSkill->szName), kYellow, 12);
    m_kMainLines.AddTail(pTitle);

    // The highest level stands in for an owner's level: a five-level skill shows "5 / 5", and the
    // effect values below are computed for level 5. One-level skills have no level line.
    const int nMax = MaxLevel(*pSkill);
    if (nMax > 1) {
        AddDividerLine(false);
        AddLabelledLine(L"Lv", FormatText(L"%d / %d", nMax, nMax).c_str());
    }
    // Unlike kind 3, the two costs are tested separately: both can appear, and a cost of 0 is left
    // out.
    if (DsCost(*pSkill) != 0)
        AddLabelledLine(L"소비DS", std::to_wstring(DsCost(*pSkill)).c_str());
    if (HpCost(*pSkill) != 0)
        AddLabelledLine(L"소비HP", std::to_wstring(HpCost(*pSkill)).c_str());
    if (const int nNature = NatureCode(*pSkill); nNature != 0)
        m_kMainLines.AddTail(NatureLine(nNature));
    if (NeedsMemoryChips(*pSkill) && MemoryChipCount(*pSkill) != 0)
        AddLabelledLine(L"필요메모리칩",
                        FormatText(TranslateKorToEng(L"%d 개"), MemoryChipCount(*pSkill)).c_str());
    // Effect lines appear when the caller asks for them with value 0 equal to 1 and value 1 equal
    // to 0. Passing false for bOwned keeps the player's enchantment and equipment out of the
    // numbers.
    if (m_anValue[0] == 1 && m_anValue[1] == 0)
        AddSkillEffectLines(*pSkill, nMax, false);
    const int nKind = pSkill->GetSkillKind();
    if ((nKind != 0 && nKind != kPassiveKind) || NeedsMemoryChips(*pSkill)) {
        AddDividerLine(false);
        m_kMainLines.AddTail(
            MakeLabelledLineAsIs(TranslateKorToEng(L"재사용시간"), kBody, CooldownText(pSkill->fCooldownMs), kBody));
    }
    // A learn level of 0 or 1 is no restriction worth a line, so the line starts at 2.
    if (LearnLevel(*pSkill) > 1)
        m_kMainLines.AddTail(
            MakeLabelledLineAsIs(TranslateKorToEng(L"습득레벨"), kBody, std::to_wstring(LearnLevel(*pSkill)), kBody));
    AddDividerLine(false);
    AddParsedLines(Description(*pSkill).c_str(), kDescriptionWrap, 9, kBody);
}

// --- effect lines ---

namespace {

// The label of an effect line by its target and operation; empty for a target without one.
std::wstring EffectLabel(int nTarget, int nOperation)
{
    // A target not listed gives an empty label; the effect line is still made, with its label
    // column blank and the value behind it.
    switch (nTarget) {
    case 1: return TranslateKorToEng(nOperation == OP_DAMAGE ? L"공격력" : L"스킬 효과");
    case 2: return TranslateKorToEng(L"스킬 효과");
    case 5: return TranslateKorToEng(L"공격력");
    case 6:
    case 8:
    case 24:
    case 33:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41: return TranslateKorToEng(L"스킬 효과");
    case 7: return TranslateKorToEng(L"방어력");
    case 48: return GetUIText("SKILL_APPLY_TYPE_NAME_CAT");
    case 49: return GetUIText("SKILL_APPLY_TYPE_NAME_RDD");
    default: return std::wstring();
    }
}

// Decides the wording of chance effects: stats 11, 12, 13 and 25 read as a recovery or rise,
// others as a decrease.
bool IsRecoveryStat(int nStat) { return (nStat >= 11 && nStat <= 13) || nStat == 25; }

// The first buff of the table whose skill is the code; null when none.
const CsBuffMng::sBUFF_INFO* BuffOfSkill(int32_t nCode)
{
    if (g_pBuffMng == nullptr)
        return nullptr;
    // This is a linear scan in the map's order, so of several buffs with the same skill code the
    // first one met wins. The returned pointer is borrowed; the map's entry keeps ownership.
    for (const auto& kEntry : g_pBuffMng->GetBuffMap()) {
        if (kEntry.second->GetSkillCode() == nCode)
            return kEntry.second.get();
    }
    return nullptr;
}

} // namespace

void cTooltip::AddSkillEffectLines(const CsSkillMng::sINFO& kSkill, int nLevel, bool bOwned)
{
    // Leaving before the divider keeps a memory chip skill from getting an empty effect section,
    // so callers need not test for it.
    if (NeedsMemoryChips(kSkill))
        return;
    AddDividerLine(false);
    for (int i = 0; i < 3; ++i)
        AddSkillEffectLine(kSkill, i, nLevel, bOwned);
}

void cTooltip::AddSkillEffectLine(const CsSkillMng::sINFO& kSkill, int i, int nLevel, bool bOwned)
{
    const CsSkillMng::sAPPLY& kApply = kSkill.aApply[i];
    // Operation 0 marks an unused effect slot. The other two slots are still tried, since the
    // caller loops over all three.
    const int nOperation = GameFormula::Records::Operation(kApply);
    if (nOperation == 0)
        return;
    const int nValue = GameFormula::GetSkillApplyValue(static_cast<uint32_t>(kSkill.nCode), nLevel, i);
    // A value of 0 is hidden for a skill shown by its code, but an owned skill keeps the line.
    if (!bOwned && nValue == 0)
        return;
    const int nTarget = GameFormula::Records::Target(kApply);
    cString* pLine = MakeTextLine(EffectLabel(nTarget, nOperation).c_str(), 9, kTitle, false);
    // Fixing the label's width makes the values of the effect lines start in the same column. The
    // line joins the list here, and the branches below append their text through the same pointer.
    pLine->GetElement(0)->m_nWidth = kItemLabelColumn;
    pLine->CalMaxSize();
    m_kMainLines.AddTail(pLine);

    const bool bRecovery = IsRecoveryStat(StatCode(kApply));
    switch (nOperation) {
    case OP_DAMAGE: {
        if (!bOwned) {
            AppendText(pLine, std::to_wstring(nValue), kBody);
            return;
        }
        const CPelko* pPartner = OwnPartner();
        const CPelko::sENCHANT_STAT* pEnchant = pPartner != nullptr ? pPartner->GetEnchantStat() : nullptr;
        // With an attack enchantment above level 0, the raised value comes first in green, then
        // the icon and the part the enchantment adds. For damage 250 and enchant value 100, the
        // rate is 100 / 3.3 = 30, giving 250 * 130 / 100 = 325 and 250 * 30 / 100 = 75.
        // Multiplying before dividing keeps the integer division from losing the percent.
        if (pEnchant != nullptr && pEnchant->GetLevel(CPelko::sENCHANT_STAT::KIND_AT) > 0) {
            const int nRate = EnchantRate(pEnchant->GetValue(CPelko::sENCHANT_STAT::KIND_AT));
            AppendText(pLine, std::to_wstring(nValue * (nRate + 100) / 100), kEnchantGreen);
            pLine->TailAddSizeX(5);
            pLine->AddIcon(19, 19, kEnchantIconKind, kEnchantIconCell, 0, 0, -2);
            AppendText(pLine, std::to_wstring(nValue * nRate / 100), kBody);
        } else {
            AppendText(pLine, std::to_wstring(nValue), kBody);
        }
        // The equipment's bonus is appended as its own " + n" and is not included in the number
        // before it.
        if (const int nBonus = EquipDamageBonus(); nBonus != 0)
            AppendText(pLine, FormatText(L" + %d", nBonus), kBody);
        return;
    }
    case OP_ADD:
        AppendText(pLine,
                   nTarget == 1 || nTarget == 2 ? FormatText(TranslateKorToEng(L"%d 회복"), nValue)
                                                : std::to_wstring(nValue),
                   kBody);
        return;
    case OP_INCREASE: AppendText(pLine, FormatText(TranslateKorToEng(L"%d %% 증가"), nValue), kBody); return;
    case OP_DECREASE: AppendText(pLine, FormatText(TranslateKorToEng(L"%d %% 감소"), nValue), kBody); return;
    default: break;
    }
    // Operations without a wording of their own, OP_VALUE among them, end here with the bare
    // number; what passes is a chance operation from 205 to 208.
    if (nOperation < OP_CHANCE_FIRST || nOperation > OP_CHANCE_LAST) {
        AppendText(pLine, std::to_wstring(nValue), kBody);
        return;
    }
    std::wstring kText;
    // The chance is stored in hundredths of a percent: 2500 is written as 25%, and 2550 also as
    // 25% through integer division. A chance of 0 drops the prefix, so the effect reads as
    // unconditional.
    if (Chance(kApply) != 0)
        kText = FormatText(TranslateKorToEng(L"%d%% 확률로 "), Chance(kApply) / 100);
    if (nTarget == 1 || nTarget == 2) {
        kText += TranslateKorToEng(nTarget == 1 ? L"체력" : L"크베사");
        AppendText(pLine, kText, kBody);
        pLine->TailAddSizeX(2);
        // For targets 1 and 2, operation 207 writes the value as a percentage and its neighbours
        // write it as a plain amount.
        std::wstring kValue = nOperation == OP_CHANCE_PERCENT ? FormatText(L"%d%% ", nValue) : FormatText(L"%d ", nValue);
        AppendText(pLine, kValue + TranslateKorToEng(bRecovery ? L"회복" : L"감소"), kBody);
    } else if (nTarget == 6 || nTarget == 8) {
        kText += TranslateKorToEng(nTarget == 6 ? L"크리티컬" : L"회피");
        AppendText(pLine, kText, kBody);
        pLine->TailAddSizeX(2);
        // Operation 207 carries whole percents, the others hundredths: 12 gives 12.00% with the
        // first, and 1250 gives 12.50% with the second.
        const double dValue = nOperation == OP_CHANCE_PERCENT ? nValue * 100 * 0.01 : nValue * 0.01;
        AppendText(pLine, FormatText(L"%.2f%% ", dValue) + TranslateKorToEng(bRecovery ? L"상승" : L"감소"), kBody);
    } else if (const CsBuffMng::sBUFF_INFO* pBuff = bOwned ? BuffOfSkill(kSkill.nCode) : nullptr) {
        AppendText(pLine, kText + FormatText(TranslateKorToEng(L"%s 효과 발동"), FieldText(pBuff->szName).c_str()),
                   kBody);
    } else {
        AppendText(pLine, kText, kBody);
    }
}
