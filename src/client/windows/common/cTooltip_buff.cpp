// The buff tooltip (kind 15, also the achievement window's buff of a title), the effects of a creature
// book deck (24) and one deck effect (25). The deck tooltips ask the encyclopedia content for the effect
// data through game events; with nobody answering, the presets (0) stand and nothing of the effect shows.
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/StatTexts.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/cIcon.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/HudFrameRecords.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/TooltipFormat.h"
#include "client/world/skills/cBuffList.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using namespace HudRecords;

constexpr int kAchievementCall = 999;  // main id of the achievement window's request
// The one buff id that gets no type line at all, not even the bare label.
constexpr uint32_t kUntypedBuff = 40148;
constexpr int kEffectColumnSpace = 109;
constexpr size_t kNameChars = 63;
constexpr int kDeckWrap = 325;
constexpr int kDeckEffectFirst = 100;  // effect numbers from 100 address the deck named by event 151
constexpr float kBuffGreen[3] = {0.0f, 1.0f, 0.0f};

// The game events of the deck queries: {effect number, answer}.
enum eDECK_QUERY : int {
    QUERY_DECK = 151,
    QUERY_ACTIVATION = 164,
    QUERY_TRIGGER = 165,
    QUERY_CHANCE = 166,
    QUERY_KIND = 167,
    QUERY_VALUE = 168,
    QUERY_DURATION = 169,
};

// Apply types that buffs never describe.
constexpr int kHiddenApplyTypes[] = {0, 43, 83, 84, 71, 72, 73, 74, 75, 79, 82};

std::wstring Cut(const std::wstring& kText, size_t nChars) { return kText.substr(0, std::min(kText.size(), nChars)); }

// Sends the effect number in slot 0 and reads the answer from slot 1 of the same array. The array
// is local, so a handler has to write its answer before FireGameEvent returns.
int Ask(int nEvent, int nEffect)
{
    int anQuery[2] = {nEffect, 0};
    FireGameEvent(nEvent, anQuery);
    return anQuery[1];
}

// The effect text of an apply type: its name (none for a type without one), the number text and the
// unit of the value kind, the opposite unit for a debuff.
std::wstring ApplyText(int nType, int nParameter, const std::wstring& kNumber, int nValueKind, bool bOpposite)
{
    wchar_t szText[128] = {};
    GetStatName(nType, std::size(szText), szText, nParameter);
    // A name of exactly one space counts as no name, so the line then starts with the number text.
    // The zeroed buffer gives the same result when nothing is written to it.
    std::wstring kLine = std::wstring(szText) != L" " ? szText : L"";
    wchar_t szSuffix[64] = {};
    GetStatSuffix(szSuffix, std::size(szSuffix), nValueKind, bOpposite ? 1 : 0);
    return kLine + kNumber + szSuffix;
}

// A fixed effect line for a buff whose skill record is not found; the number is ready-made text
// with its own leading space.
struct sSPECIAL_LINE
{
    int nBuff;
    int nType;
    const wchar_t* pNumber;
    int nSuffix;
    bool bOpposite;
};

// A buff may own several rows, and they show in table order: 50106 gives type 15 with 50, then
// type 13 with 50 and the opposite unit.
constexpr sSPECIAL_LINE kSpecialLines[] = {
    {40115, 9, L" 5", 101, false},   {40161, 9, L" 50%", 101, false},  {50106, 15, L" 50", 106, false},
    {50106, 13, L" 50", 106, true},  {50107, 15, L" 100", 106, false}, {50107, 13, L" 100", 106, true},
    {50111, 15, L" 50", 105, false}, {51050, 9, L" 30", 101, false},
};

} // namespace

// --- kind 15 ---

void cTooltip::AddSpecialBuffEffect(int nBuffId)
{
    // The scan runs on after a match, since 50106 and 50107 have two rows each; every matching row
    // gets its own labelled line.
    for (const sSPECIAL_LINE& kLine : kSpecialLines) {
        if (kLine.nBuff == nBuffId)
            AddLabelledLine(L"버프효과", ApplyText(kLine.nType, 0, kLine.pNumber, kLine.nSuffix, kLine.bOpposite).c_str());
    }
}

void cTooltip::BuildBuffTooltip()
{
    if (m_pData == nullptr || g_pBuffMng == nullptr)
        return;
    // m_pData carries no type of its own, so this test alone decides the cast below: main id 999
    // with sub id 0 means an achievement record, anything else a buff instance. A caller that
    // pairs the ids with the wrong data would have it read as the wrong structure.
    const bool bAchievement = m_nMainId == kAchievementCall && m_nSubId == 0;
    const CsBuffMng::sBUFF_INFO* pBuff = nullptr;
    const CsAchieveMng::sINFO* pAchieve = nullptr;
    // Stays at its defaults for an achievement, so the remaining time, extra code and level read
    // further down then come from those defaults and not from a running buff.
    cBuffList::sBUFF kInstance;
    if (bAchievement) {
        pAchieve = static_cast<const CsAchieveMng::sINFO*>(m_pData);
        pBuff = g_pBuffMng->FindBuff(AchieveBuff(*pAchieve));
    } else {
        kInstance = *static_cast<const cBuffList::sBUFF*>(m_pData);
        pBuff = kInstance.pBuff;
    }
    if (pBuff == nullptr)
        return;

    // A pointer to the whole colour array, so the switch can rebind it without copying; buff types
    // outside 1-3 keep the body colour.
    const float(*pTitleColor)[3] = &kBody;
    switch (pBuff->GetBuffType()) {
    case 1: pTitleColor = &kBuffGreen; break;
    case 2: pTitleColor = &kRed; break;
    case 3: pTitleColor = &kYellow; break;
    default: break;
    }
    if (bAchievement) {
        AddEmptyLine(6);
        AddTextLine(AchieveTitle(*pAchieve).c_str(), 9, kBody, false);
    } else {
        const int nIcon = hud_frames::Records::BuffIcon(*pBuff);
        cString* pLine = AddIconLine(cIcon::GetSkillSheet(nIcon), nIcon, 32, 32, kLabelColumn, 12, -7, nullptr);
        cText::sTEXTINFO kInfo = TextInfo(12, *pTitleColor);
        kInfo.SetText(FieldText(pBuff->szName));
        pLine->AddText(&kInfo);
        m_kMainLines.AddTail(pLine);
    }
    AddDividerLine(false);

    const int nType = pBuff->GetBuffType();
    // Types 1-3 index the names by type - 1, so type 2 shows "디버프". Any other type still gets the
    // label, with no value beside it.
    if (pBuff->nID != kUntypedBuff && nType >= 1 && nType <= 3) {
        constexpr const wchar_t* kTypes[] = {L"버프", L"디버프", L"시스템 버프"};
        AddLabelledLine(L"타입", TranslateKorToEng(kTypes[nType - 1]));
    } else if (pBuff->nID != kUntypedBuff) {
        m_kMainLines.AddTail(MakeLabelLine(L"타입"));
    }

    // Time classes 300-399, 900, 901 and 999 show no remaining time; 299 and 400 still do. The
    // instance must also hold a remaining time other than 0 and -1.
    const int nTimeClass = hud_frames::Records::BuffTimeClass(*pBuff);
    const bool bTimed = nTimeClass != 999 && (nTimeClass < 300 || nTimeClass > 399) && nTimeClass != 900 &&
                        nTimeClass != 901;
    if (kInstance.nRemain != 0 && kInstance.nRemain != -1 && bTimed)
        AddLabelledLine(L"남은시간", GetTimeLeftText(static_cast<uint32_t>(kInstance.nRemain), 0, 0));

    // A nonzero extra code on the instance replaces the buff's own skill code. The same code is
    // used again for the apply values below, so record and numbers belong to the same skill.
    const int32_t nSkillCode = kInstance.nExtra != 0 ? static_cast<int32_t>(kInstance.nExtra) : pBuff->GetSkillCode();
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nSkillCode)) : nullptr;
    // The fixed rows stand in only when there is no skill record. A skill that is found but hides
    // its effects shows neither its own lines nor the fixed ones.
    if (pSkill == nullptr) {
        AddSpecialBuffEffect(pBuff->nID);
    } else if (!HidesEffects(*pSkill)) {
        const bool bSkipFirst = SkillSkipsFirstEffect(*pSkill);
        const bool bDebuff = nType == CsBuffMng::kDebuffClass;
        for (int i = 0; i < 3; ++i) {
            const CsSkillMng::sAPPLY& kApply = pSkill->aApply[i];
            const int nApply = GameFormula::Records::Target(kApply);
            // Slot 0 is dropped when the skill asks for it; hidden apply types are dropped in
            // whichever slot they stand.
            if ((i == 0 && bSkipFirst) || std::find(std::begin(kHiddenApplyTypes), std::end(kHiddenApplyTypes),
                                                    nApply) != std::end(kHiddenApplyTypes))
                continue;
            const int nFormat = GameFormula::Records::Operation(kApply);
            const int nValue = GameFormula::GetSkillApplyValue(static_cast<uint32_t>(nSkillCode), kInstance.nLevel, i);
            std::wstring kNumber;
            // Zero leaves a single space between name and unit. Types 6 and 8 hold hundredths of a
            // percent, so 1250 shows as 12.50%, unless the operation is 207, which takes the value
            // as it is and shows 1250.00%. For the other types operation 208 leaves the number
            // out, and the rest print a plain integer.
            if (nValue == 0)
                kNumber = L" ";
            else if (nApply == 6 || nApply == 8)
                kNumber = FormatText(L" %.2f%% ", nFormat == 207 ? static_cast<double>(nValue) : nValue * 0.01);
            else if (nFormat != 208)
                kNumber = FormatText(L" %d ", nValue);
            const std::wstring kText = ApplyText(nApply, NameParameter(kApply), kNumber, nFormat, bDebuff);
            // The label goes with slot 0, or with slot 1 when bSkipFirst drops slot 0. Later
            // effects start with a blank column in place of the label.
            if (i == 0 || (i == 1 && bSkipFirst)) {
                AddLabelledLine(L"버프효과", kText.c_str());
            } else {
                auto* pLine = new cString;
                pLine->AddBlank(kEffectColumnSpace);
                cText::sTEXTINFO kInfo = TextInfo(9, kBody);
                kInfo.SetText(kText);
                pLine->AddText(&kInfo);
                m_kMainLines.AddTail(pLine);
            }
        }
    }

    const std::wstring kDescription = FieldText(pBuff->szDesc);
    // An empty description leaves out the divider too, so the tooltip does not end on a bare rule.
    if (!kDescription.empty()) {
        AddDividerLine(true);
        AddParsedLines(kDescription.c_str(), m_nMinWidth - 20, 9, kBody);
    }
}

// --- kinds 24 and 25 ---

namespace {

// The answers for one deck effect, collected before its lines are made. Zero stands both for an
// unanswered query and for one that was not asked.
struct sDECK_EFFECT
{
    int nKind = 0;
    int nActivation = 0;
    int nTrigger = 0;
    int nChance = 0;
    int nValue = 0;
    int nDuration = 0;
};

// Kinds count from 1, so kind 4 reads kNames[3]. A kind outside 1-6 gives an empty text, never a
// null pointer, and callers can translate or append it directly.
const wchar_t* EffectKindName(int nKind)
{
    constexpr const wchar_t* kNames[] = {L"공격력", L"스킬 데미지", L"크리티컬 피해량", L"쿨다운 초기화", L"체력",
                                         L"공격속도"};
    return nKind >= 1 && nKind <= static_cast<int>(std::size(kNames)) ? kNames[nKind - 1] : L"";
}

// The three labelled lines of a deck effect.
void AddDeckEffectLines(cTooltip& kTooltip, const sDECK_EFFECT& kEffect)
{
    std::wstring kCondition;
    // Activation 1 is permanent and has no chance. Activations 2 and 3 name the trigger if it is 1
    // or 2, then add the chance in either case. Any other activation leaves the condition empty,
    // but its label line is still added.
    if (kEffect.nActivation == 1) {
        kCondition = TranslateKorToEng(L"상시 지속");
    } else if (kEffect.nActivation == 2 || kEffect.nActivation == 3) {
        if (kEffect.nTrigger == 1 || kEffect.nTrigger == 2)
            kCondition = TranslateKorToEng(kEffect.nTrigger == 1 ? L"일반 공격시" : L"스킬 공격시");
        // The chance is in hundredths of a percent: 1250 / 100.0 prints as 12.5%. The translated
        // format must keep its one floating-point conversion, because the argument is a double.
        kCondition += FormatText(TranslateKorToEng(L"%.1f%%확률로 발동"), kEffect.nChance / 100.0);
    }
    kTooltip.AddLabelledLine(L"발동조건", kCondition.c_str());

    std::wstring kResult = TranslateKorToEng(EffectKindName(kEffect.nKind));
    // A zero value leaves just the kind's name, which suits an effect without an amount such as
    // kind 4. Kind 1 with value 30 reads "공격력 30% 추가 피해", while kinds other than 1 and 2 use the
    // "증가" wording.
    if (kEffect.nValue != 0)
        kResult += FormatText(TranslateKorToEng(kEffect.nKind == 1 || kEffect.nKind == 2 ? L" %d%% 추가 피해" : L" %d%% 증가"),
                          kEffect.nValue);
    kTooltip.AddLabelledLine(L"발동효과", kResult.c_str());

    std::wstring kDuration;
    // The same activation number picks the duration text: permanent, instant, or lasting nDuration
    // seconds. Only case 3 reads the duration.
    switch (kEffect.nActivation) {
    case 1: kDuration = TranslateKorToEng(L"상시 효과 적용"); break;
    case 2: kDuration = TranslateKorToEng(L"순간 효과 적용"); break;
    case 3: kDuration = FormatText(TranslateKorToEng(L"발동후 %d초간 지속"), kEffect.nDuration); break;
    default: break;
    }
    kTooltip.AddLabelledLine(L"지속시간", kDuration.c_str());
}

} // namespace

void cTooltip::BuildDeckTooltip()
{
    const CsPelkoMng::sBOOK_DECK* pDeck =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetBookDeckMap(), static_cast<uint32_t>(m_nMainId)) : nullptr;
    if (pDeck == nullptr)
        return;
    AddTextLine(Cut(FieldText(pDeck->szName), kNameChars).c_str(), 12, kBody, false);
    AddDividerLine(false);
    AddParsedLines(FieldText(pDeck->szDesc).c_str(), kDeckWrap, 9, kBody);

    int nDeck = m_nMainId;
    // Has to come before the loop: effect numbers 100-102 name no deck themselves and refer to the
    // one announced here.
    FireGameEvent(QUERY_DECK, &nDeck);
    for (int n = kDeckEffectFirst; n < kDeckEffectFirst + 3; ++n) {
        sDECK_EFFECT kEffect;
        kEffect.nKind = Ask(QUERY_KIND, n);
        kEffect.nActivation = Ask(QUERY_ACTIVATION, n);
        kEffect.nValue = Ask(QUERY_VALUE, n);
        kEffect.nTrigger = Ask(QUERY_TRIGGER, n);
        kEffect.nChance = Ask(QUERY_CHANCE, n);
        kEffect.nDuration = Ask(QUERY_DURATION, n);
        // Kind 0 means this effect slot is empty. Skipping ahead of the divider keeps an empty
        // slot from leaving a stray rule.
        if (kEffect.nKind == 0)
            continue;
        AddDividerLine(false);
        AddDeckEffectLines(*this, kEffect);
    }
}

// Here the main id is an effect number, not a deck id. The kind answered for it serves twice, as
// the key of the record with icon, name and description and as the index of the effect's name.
void cTooltip::BuildDeckEffectTooltip()
{
    sDECK_EFFECT kEffect;
    kEffect.nKind = Ask(QUERY_KIND, m_nMainId);
    const CsPelkoMng::sELEMENT* pRecord =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetElementMap(), static_cast<uint32_t>(kEffect.nKind)) : nullptr;
    if (pRecord == nullptr)
        return;
    cString* pLine = AddIconLine(6, EffectIcon(*pRecord), 32, 32, kLabelColumn, 12, -7, nullptr);
    cText::sTEXTINFO kInfo = TextInfo(12, kBody);
    // The suffix is joined before the cut, so the 63 characters cover both and a very long name
    // loses part or all of the suffix.
    kInfo.SetText(Cut(FieldText(pRecord->szName) + TranslateKorToEng(L"(덱)"), kNameChars));
    pLine->AddText(&kInfo);
    m_kMainLines.AddTail(pLine);
    AddDividerLine(false);

    kEffect.nActivation = Ask(QUERY_ACTIVATION, m_nMainId);
    kEffect.nValue = Ask(QUERY_VALUE, m_nMainId);
    // Trigger and chance are asked only for activations 2 and 3, and the duration only for 3. The
    // fields left at 0 are ones AddDeckEffectLines does not read for the other activations, so a
    // change to its cases has to be matched here.
    if (kEffect.nActivation == 2 || kEffect.nActivation == 3) {
        kEffect.nTrigger = Ask(QUERY_TRIGGER, m_nMainId);
        kEffect.nChance = Ask(QUERY_CHANCE, m_nMainId);
    }
    if (kEffect.nActivation == 3)
        kEffect.nDuration = Ask(QUERY_DURATION, m_nMainId);
    AddDeckEffectLines(*this, kEffect);

    AddDividerLine(true);
    AddParsedLines(FieldText(pRecord->szDesc).c_str(), m_nMinWidth - 20, 9, kBody);
}
