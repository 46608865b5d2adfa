// The stat tooltips of the status windows: a stat of the player's tamer or partner broken down into its
// sources (kind 5) and a short explanation of what a stat does (kind 6).
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"

#include "base/StringFormat.h"

#include <iterator>
#include <string>

namespace {

constexpr int kStatIconKind = 33;
constexpr float kStatGreen[3] = {0.0f, 0.98f, 0.0f};
constexpr int kSealBonusEvent = 236;  // {stat code, bonus}: the seal master content fills the bonus
constexpr int kDeviceSlot = 5;
// The equipment slots whose option bonuses are added into one line of the partner's breakdown.
constexpr int kEquipSlots[] = {8, 7, 9};
constexpr int kAttackSpeed = 10;
constexpr int kEnchantLevelIconKind = 36;

// The line icons of kind 5.
enum eLINE_ICON : int {
    ICON_ENCHANT = 8,
    ICON_TAMER_BASE = 10,  // also the partner's second window bonus
    ICON_PARTNER_BASE = 11,
    ICON_WINDOW_BONUS = 12,
    ICON_BONUS = 13,       // the tamer's window bonus, the partner's equipment and device
    ICON_TOTAL = 14,
    ICON_SEAL = 15,
};

// How a stat's value is written.
enum eFORM : int { FORM_INTEGER, FORM_HUNDREDTHS, FORM_MILLISECONDS };

// One row describes how a stat is presented. The title is the Korean source text and is translated
// when the line is built; the form decides the scale and decimals of the numbers written for that
// stat.
struct sSTAT_ROW
{
    int nStat;
    const wchar_t* pTitle;
    int nIcon;
    eFORM eForm;
};

// The table also decides which stats have a breakdown: AddStatTitle fails for a code not listed,
// and BuildStatTooltip then stops. A new stat needs a row here first.
constexpr sSTAT_ROW kStats[] = {
    {3, L"최대 생명력", 0, FORM_INTEGER},     {4, L"최대 크베사", 1, FORM_INTEGER},
    {5, L"공격력", 6, FORM_INTEGER},          {6, L"치명타", 4, FORM_HUNDREDTHS},
    {7, L"방어력", 2, FORM_INTEGER},          {8, L"회피", 3, FORM_HUNDREDTHS},
    {10, L"공격속도(초)", 7, FORM_MILLISECONDS}, {12, L"적중도", 5, FORM_INTEGER},
    {17, L"블럭", 9, FORM_HUNDREDTHS},        {33, L"무적", 9, FORM_HUNDREDTHS},
};

const sSTAT_ROW* FindStat(int nStat)
{
    for (const sSTAT_ROW& kRow : kStats) {
        if (kRow.nStat == nStat)
            return &kRow;
    }
    return nullptr;
}

struct sEXPLANATION
{
    const wchar_t* pTitle;
    int nIcon;
    const wchar_t* pText;
};

// BuildStatInfoTooltip indexes this table directly with the main id, so the order of the rows is
// part of the contract with its callers. The indices are not stat codes: attack is row 0 here but
// stat 5 above.
constexpr sEXPLANATION kExplanations[] = {
    {L"공격력", 6, L"해당 수치가 높을수록 적에게 보다 높은 평타 데미지와 스킬데미지를 줄 수 있습니다."},
    {L"블럭", 9, L"해당능력은 펠코 강화를 통해 발동되며 수치가 높을 수록 일정확률로 데미지를 감소하는 블럭효과가 발생합니다."},
    {L"치명타", 4, L"해당 수치가 높을수록 일정 확률로 적에게 기본공격력 보다 더 큰 데미지를 줄 수 있습니다."},
    {L"회피", 3, L"해당 수치가 높을수록 적의 공격을 피할 확률이 상승 합니다."},
    {L"방어력", 2, L"해당 수치가 높을수록 적에게 받는 데미지를 줄일 수 있습니다."},
    {L"공격속도(초)", 7, L"해당 수치가 높을수록 적에게 더욱 빠른 공격을 가하게 됩니다."},
    {L"적중도", 5, L"해당 수치가 높을수록 적이 자신의 공격을 피하는 확률이 줄어 듭니다."},
};

// Message red for a value at or below 0, green above.
const float (&SignColor(int64_t nValue))[3] { return nValue <= 0 ? cTooltip::kMessageRed : kStatGreen; }

// The enchant kind whose value raises a stat, or -1.
int EnchantKindOf(int nStat)
{
    // The four stats are the ones an enchantment can raise; -1 makes the caller skip the
    // enchantment step entirely.
    switch (nStat) {
    case 5: return CPelko::sENCHANT_STAT::KIND_AT;
    case 6: return CPelko::sENCHANT_STAT::KIND_CT;
    case 8: return CPelko::sENCHANT_STAT::KIND_EV;
    case 17: return CPelko::sENCHANT_STAT::KIND_BL;
    default: return -1;
    }
}

} // namespace

// --- shared lines ---

bool cTooltip::AddStatTitle(int nStat)
{
    // The row is sought before anything is added, so a false result leaves the tooltip unchanged
    // and the caller can simply return.
    const sSTAT_ROW* pRow = FindStat(nStat);
    if (pRow == nullptr)
        return false;
    cString* pLine = AddIconLine(kStatIconKind, pRow->nIcon, 32, 32, 60, 12, -7, nullptr);
    cText::sTEXTINFO kInfo = TextInfo(11, kYellow);
    kInfo.SetText(TranslateKorToEng(pRow->pTitle));
    pLine->AddText(&kInfo);
    m_kMainLines.AddTail(pLine);
    return true;
}

// Writes a value in the stat's own form. Hundredths turn 1250 into "12.50%" and milliseconds turn
// 2500 into "2.500"; attached values go in brackets, as "(+12.50%)". A stat without a row is
// written as an integer.
void cTooltip::AddStatValue(cString* pLine, int nStat, int64_t nValue, const float (&afColor)[3], bool bAttached)
{
    const sSTAT_ROW* pRow = FindStat(nStat);
    const eFORM eForm = pRow != nullptr ? pRow->eForm : FORM_INTEGER;
    // The plus sign is written by hand for positive attached values; a negative number brings its
    // own minus, and 0 gets no sign.
    const bool bPlus = bAttached && nValue > 0;
    std::wstring kText;
    switch (eForm) {
    case FORM_INTEGER:
        // %I64d is the Microsoft runtime's format for a 64-bit integer, so the argument must stay
        // an int64_t.
        FormatW(kText, !bAttached ? L"%I64d" : bPlus ? L"(+%I64d)" : L"(%I64d)", nValue);
        break;
    case FORM_HUNDREDTHS:
        FormatW(kText, !bAttached ? L"%.2f%%" : bPlus ? L"(+%.2f%%)" : L"(%.2f%%)", static_cast<double>(nValue) * 0.01);
        break;
    case FORM_MILLISECONDS:
        FormatW(kText, !bAttached ? L"%.3f" : bPlus ? L"(+%.3f)" : L"(%.3f)", static_cast<double>(nValue) * 0.001);
        break;
    }
    cText::sTEXTINFO kInfo = TextInfo(10, afColor);
    kInfo.SetText(kText);
    pLine->AddText(&kInfo);
}

// The line is already in the list when it is returned. A caller may attach more text to it through
// the pointer, but must then call CalMaxSize again, as the size was calculated for the first value
// alone.
cString* cTooltip::AddStatLine(int nStat, int nIcon, int64_t nValue, const float (&afColor)[3])
{
    cString* pLine = AddIconLine(kStatIconKind, nIcon, 26, 26, 61, 12, -5, nullptr);
    pLine->GetElement(0)->m_nHeight = 20;
    AddStatValue(pLine, nStat, nValue, afColor, false);
    pLine->CalMaxSize();
    m_kMainLines.AddTail(pLine);
    return pLine;
}

// --- kind 5 ---

void cTooltip::BuildStatTooltip()
{
    auto* pObject = static_cast<CsC_AvObject*>(m_pData);
    // The null test comes first, so without an object no title is added. The main id is the stat
    // code.
    if (pObject == nullptr || !AddStatTitle(m_nMainId))
        return;
    const int nStat = m_nMainId;
    // The values arrive as 64-bit numbers split in two: 0 and 1 hold the base, 2 and 3 the
    // window's bonus, and for the partner 4 and 5 a second bonus.
    const int64_t nBase = Join64(m_anValue[0], m_anValue[1]);
    const int64_t nWindowBonus = Join64(m_anValue[2], m_anValue[3]);
    AddDividerLine(false);

    // The tamer's breakdown is just base, bonus and total, and it returns here; everything below
    // applies to the partner.
    if (pObject->GetClassID() == CHAR_CLASS_TAMER_USER) {
        AddStatLine(nStat, ICON_TAMER_BASE, nBase, kBody);
        if (nWindowBonus != 0)
            AddStatLine(nStat, ICON_BONUS, nWindowBonus, nWindowBonus < 0 ? kPureRed : kGreen);
        AddDividerLine(false);
        AddStatLine(nStat, ICON_TOTAL, static_cast<int32_t>(nBase + nWindowBonus), kBody);
        return;
    }

    // The partner's running total is kept in 32 bits, as the status window's numbers are.
    int32_t nTotal = static_cast<int32_t>(nBase);
    cString* pBase = AddStatLine(nStat, ICON_PARTNER_BASE, nBase, kBody);
    // The three buff sources are summed and shown in brackets behind the base value instead of on
    // a line of their own. The sum is added to the running total in the same step, a pattern the
    // sources below follow.
    const int64_t nBuff = GameFormula::GetBuffSkillBonus(nStat, nBase) + GameFormula::GetBuffListBonus2(nStat) +
                          GameFormula::GetBuffListBonus3(nStat);
    if (nBuff != 0) {
        AddStatValue(pBase, nStat, nBuff, SignColor(nBuff), true);
        pBase->CalMaxSize();
        nTotal += static_cast<int32_t>(nBuff);
    }

    int64_t nEquip = 0;
    for (const int nSlot : kEquipSlots)
        nEquip += GameFormula::GetEquipOptionBonus(nStat, nSlot);
    if (nEquip != 0) {
        AddStatLine(nStat, ICON_BONUS, nEquip, kStatGreen);
        nTotal += static_cast<int32_t>(nEquip);
    }

    const CPelko* pPartner = AsPelko(pObject);
    const CsPelkoMng::sINFO* pCreature = pPartner != nullptr ? pPartner->GetTableInfo() : nullptr;
    GameFormula::sPELKO_KEY kKey;
    // The key falls back to id 0, level 0 and size 1.0 where a record is missing, but the device
    // bonus is asked for only when the creature's table row exists.
    kKey.nPelkoId = pCreature != nullptr ? pCreature->nId : 0;
    kKey.nLevel = pObject->GetBaseStat() != nullptr ? pObject->GetBaseStat()->m_nLevel : 0;
    kKey.fSizeFactor = pPartner != nullptr ? pPartner->GetSizeRatio() : 1.0f;
    const int64_t nDevice = pCreature != nullptr ? GameFormula::GetPelkoEquipSkillBonus(&kKey, nStat, kDeviceSlot) : 0;
    if (nDevice != 0) {
        AddStatLine(nStat, ICON_BONUS, nDevice, kStatGreen);
        nTotal += static_cast<int32_t>(nDevice);
    }

    if (nWindowBonus != 0) {
        AddStatLine(nStat, ICON_WINDOW_BONUS, nWindowBonus, SignColor(nWindowBonus));
        nTotal += static_cast<int32_t>(nWindowBonus);
    }
    if (const int64_t nSecond = Join64(m_anValue[4], m_anValue[5]); nSecond != 0) {
        AddStatLine(nStat, ICON_TAMER_BASE, nSecond, SignColor(nSecond));
        nTotal += static_cast<int32_t>(nSecond);
    }

    const CPelko::sENCHANT_STAT* pEnchant = pPartner != nullptr ? pPartner->GetEnchantStat() : nullptr;
    if (const int nKind = EnchantKindOf(nStat); pEnchant != nullptr && nKind >= 0) {
        const int32_t nLevel = pEnchant->GetLevel(nKind);
        const int32_t nValue = pEnchant->GetValue(nKind);
        // Stat 17 takes the enchant value as whole percents, so 5 becomes 500 hundredths, shown as
        // 5.00%. The other stats take it as a percentage of the base: value 25 on a base of 1500
        // gives 375. The base is used rather than the running total, so buffs and equipment do not
        // enlarge this bonus.
        const int64_t nEnchant = nStat == 17 ? int64_t{nValue} * 100
                                             : static_cast<int64_t>(nValue * 0.01 * static_cast<double>(nBase));
        if (nLevel > 0) {
            cString* pLine = AddIconLine(kStatIconKind, ICON_ENCHANT, 26, 26, 61, 12, -5, nullptr);
            pLine->GetElement(0)->m_nHeight = 20;
            // The enchant level picks the cell of this second icon, which is why the line is built
            // by hand and not with AddStatLine.
            pLine->AddIcon(23, 18, kEnchantLevelIconKind, nLevel, 0, 0, -2);
            pLine->TailAddSizeX(10);
            AddStatValue(pLine, nStat, nEnchant, kGreen, false);
            pLine->CalMaxSize();
            m_kMainLines.AddTail(pLine);
        }
        // The bonus counts even when no line tells of it, as the server counts it.
        nTotal += static_cast<int32_t>(nEnchant);
    }

    // The stat code goes in and the bonus comes back in the second element. That element is preset
    // to 0, so an unanswered event adds neither a line nor a bonus.
    int32_t anSeal[2] = {nStat, 0};
    FireGameEvent(kSealBonusEvent, anSeal);
    if (anSeal[1] > 0) {
        AddStatLine(nStat, ICON_SEAL, anSeal[1], kGreen);
        nTotal += anSeal[1];
    }

    AddDividerLine(false);
    cString* pTotal = AddStatLine(nStat, ICON_TOTAL, nTotal, kBody);
    // Under fatigue, half of the attack speed total is attached in red: a total of 2000 reads
    // "2.000" followed by "(+1.000)". The total itself is not changed.
    if (nStat == kAttackSpeed && pObject->GetBaseStat() != nullptr && pObject->GetBaseStat()->m_bFatigue != 0) {
        AddStatValue(pTotal, nStat, static_cast<int64_t>(nTotal * 0.5), kMessageRed, true);
        pTotal->CalMaxSize();
    }
}

// --- kind 6 ---

void cTooltip::BuildStatInfoTooltip()
{
    // The bounds test protects the direct index into the table; rows 0 to 6 are valid, and a
    // non-zero sub id is refused as well.
    if (m_nSubId != 0 || m_nMainId < 0 || m_nMainId >= static_cast<int>(std::size(kExplanations)))
        return;
    const sEXPLANATION& kRow = kExplanations[m_nMainId];
    cString* pLine = AddIconLine(kStatIconKind, kRow.nIcon, 32, 32, 60, 12, -7, nullptr);
    cText::sTEXTINFO kInfo = TextInfo(11, kYellow);
    kInfo.SetText(TranslateKorToEng(kRow.pTitle));
    pLine->AddText(&kInfo);
    m_kMainLines.AddTail(pLine);
    AddDividerLine(false);
    AddParsedLines(TranslateKorToEng(kRow.pText), 280, 11, kBody);
}
