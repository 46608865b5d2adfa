// The accessory window's results and its option lines.
#include "client/windows/character/cAccessory.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cText.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include "base/StringFormat.h"

#include <iterator>

namespace {

// The twelve option kinds: the name, how the value shows, and whether the value is in hundredths.
struct sOPTION_KIND
{
    // The Korean text is the key for TranslateKorToEng, so changing its spacing changes the
    // lookup.
    const wchar_t* szName;
    const wchar_t* szFormat;
    // Must agree with szFormat: true passes a double for %f, false an int for %d. A mismatch is
    // undefined behaviour in a printf-style call.
    bool bFloat;
    // Read only when bFloat is set.
    bool bHundredths;
};
// The position is the kind less one, so the order is fixed: kind 1 is the first entry, kind 12 the
// last.
constexpr sOPTION_KIND kOptionKinds[] = {
    {L"공  격  력", L" + %d", false, false}, {L"방  어  력", L" + %d", false, false},
    {L"최대체력", L" + %d", false, false},   {L"크베사", L" + %d", false, false},
    {L"스킬피해", L" + %d", false, false},   {L"속성피해", L" + %.2f", true, false},
    {L"크리티컬", L" + %.2f", true, false},  {L"치명피해", L" + %5.2f", true, true},
    {L"공격속도", L" + %5.2f", true, true},  {L"회피", L" + %.2f", true, false},
    {L"블럭", L" + %.2f", true, false},      {L"적중도", L" + %d", false, false},
};
constexpr int kKindCount = static_cast<int>(std::size(kOptionKinds));
static_assert(kKindCount == 12);

bool IsKnownKind(int nKind) { return nKind >= 1 && nKind <= kKindCount; }

// The new options' names joined by ", ", up to the first kind 0.
std::wstring JoinNames(const uint16_t (&aKinds)[8], bool bNewList)
{
    std::wstring strNames;
    for (const uint16_t nKind : aKinds) {
        // Kinds after a gap are not listed: 3, 5, 0, 7 gives the names of 3 and 5.
        if (nKind == 0)
            break;
        if (!strNames.empty())
            strNames += L", ";
        strNames += cAccessory::ResultName(nKind, bNewList);
    }
    return strNames;
}

// Takes hundredths: 1234 becomes "12.34%". Shorter numbers are padded to five characters, so 5
// becomes " 0.05%".
std::wstring Percent(int nValue)
{
    std::wstring strText;
    FormatW(strText, L"%5.2f%%", nValue / 100.0);
    return strText;
}

} // namespace

std::wstring cAccessory::OptionLine(int nKind, int nValue)
{
    if (!IsKnownKind(nKind))
        return std::wstring();
    // The kind was checked above, so the index lies in 0 to 11. Kind 8 with value 250 shows 2.50,
    // while kind 6 with value 3 shows 3.00.
    const sOPTION_KIND& kKind = kOptionKinds[nKind - 1];
    std::wstring strValue;
    if (kKind.bFloat)
        FormatW(strValue, kKind.szFormat, kKind.bHundredths ? nValue / 100.0 : static_cast<double>(nValue));
    else
        FormatW(strValue, kKind.szFormat, nValue);
    return std::wstring(TranslateKorToEng(kKind.szName)) + strValue;
}

// Follows the table except for kinds 1 and 2, whose names there are spaced out for the option
// line, and kind 4, which has a name of its own in the list of new options.
std::wstring cAccessory::ResultName(int nKind, bool bNewList)
{
    if (!IsKnownKind(nKind))
        return TranslateKorToEng(L"알 수 없는 속성");
    if (nKind == 1)
        return TranslateKorToEng(L"공격력");
    if (nKind == 2)
        return TranslateKorToEng(L"방어력");
    if (nKind == 4 && bNewList)
        return TranslateKorToEng(L"최대크베사");
    return TranslateKorToEng(kOptionKinds[nKind - 1].szName);
}

void cAccessory::ShowOption(int nIndex)
{
    // An index out of range blanks the line but keeps the last selected option and value.
    if (nIndex < 0 || nIndex >= kOptionCount) {
        m_strOptionLine = L" ";
    } else {
        m_nSelectedOption = nIndex;
        m_nSelectedValue = m_kAccessory.m_nOptionValue[nIndex];
        m_strOptionLine = OptionLine(m_kAccessory.m_nOptionKind[nIndex], m_nSelectedValue);
    }
    if (m_pOptionLine != nullptr)
        m_pOptionLine->SetText(m_strOptionLine.c_str());
}

// Reports first and writes afterwards, then uses up the stone. UpdateEnchant calls it once per
// result, as it clears m_bDone at the end.
void cAccessory::ApplyResult()
{
    cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(m_nAccessoryIndex) : nullptr;
    // The inventory still holds the values before the enchant; the record holds the server's new ones.
    const cItemData kOld = pSlot != nullptr ? *pSlot : m_kAccessory;
    switch (m_nStoneType) {
    case STONE_POWER: {
        // The message takes addresses, so the ratings are copied into int32_t locals that live
        // through the call.
        int32_t anValues[2] = {kOld.m_nRate, m_kAccessory.m_nRate};
        PrintMessageByCode(kMsgPowerDone, &anValues[0], &anValues[1]);
        break;
    }
    case STONE_RENEWAL: {
        int32_t anValues[2] = {kOld.m_nRenewal, m_kAccessory.m_nRenewal};
        PrintMessageByCode(kMsgRenewalDone, &anValues[0], &anValues[1]);
        break;
    }
    case STONE_OPTIONS: {
        std::wstring strOld = JoinNames(kOld.m_nOptionKind, false);
        std::wstring strNew = JoinNames(m_kAccessory.m_nOptionKind, true);
        PrintMessageByCode(kMsgOptionsDone, strOld.data(), strNew.data());
        break;
    }
    case STONE_VALUE: {
        // The selection indexes the option arrays, so one outside 0 to 7 falls back to the first
        // option.
        const int nIndex = m_nSelectedOption >= 0 && m_nSelectedOption < kOptionCount ? m_nSelectedOption : 0;
        const int nKind = m_kAccessory.m_nOptionKind[nIndex];
        std::wstring strName = ResultName(nKind, false);
        // These are the two kinds the table marks as hundredths; they need a message that takes
        // finished texts instead of integers.
        if (nKind == 8 || nKind == 9) {
            std::wstring strOld = Percent(kOld.m_nOptionValue[nIndex]);
            std::wstring strNew = Percent(m_kAccessory.m_nOptionValue[nIndex]);
            PrintMessageByCode(kMsgPercentDone, strName.data(), strOld.data(), strNew.data());
        } else {
            int32_t anValues[2] = {kOld.m_nOptionValue[nIndex], m_kAccessory.m_nOptionValue[nIndex]};
            PrintMessageByCode(kMsgValueDone, strName.data(), &anValues[0], &anValues[1]);
        }
        // Must follow the message, because it resets m_nSelectedOption to 0.
        ShowOption(0);
        break;
    }
    default:
        break;
    }
    // An empty slot is not written, so no ratings or options end up on a position without an item.
    if (pSlot != nullptr && pSlot->m_nType != 0) {
        pSlot->m_nRate = m_kAccessory.m_nRate;
        pSlot->m_nRenewal = m_kAccessory.m_nRenewal;
        for (int i = 0; i < kOptionCount; ++i) {
            pSlot->m_nOptionKind[i] = m_kAccessory.m_nOptionKind[i];
            pSlot->m_nOptionValue[i] = m_kAccessory.m_nOptionValue[i];
        }
    }
    if (g_pDataMng != nullptr) {
        // One stone is used per enchant, and a count of 0 is not lowered further.
        if (cItemData* pStone = g_pDataMng->GetInven().GetSlot(m_nStoneIndex); pStone != nullptr && pStone->GetCount() > 0)
            pStone->DecreaseCount(1);
        g_pDataMng->UnlockPos(m_nStoneIndex);
    }
    // Only the stone is taken out; the accessory stays placed for another enchant with its new
    // values in the record.
    m_kStone = cItemData{};
    m_nStoneIndex = -1;
    m_bDone = 0;
}

// Compares the stored pointer with the one the tamer holds at the remembered index and never reads
// through it, so an effect already gone gives null. A smaller list is caught by the range test
// before the lookup.
CsC_EffectObject* cAccessory::LiveEffect() const
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    CsC_EffectProp* pEffects = pTamer != nullptr ? pTamer->GetEffectProp() : nullptr;
    if (pEffects == nullptr || m_pEffect == nullptr || m_nEffectIndex < 0 ||
        m_nEffectIndex >= pEffects->GetFreeEffectCount() || pEffects->GetFreeEffect(m_nEffectIndex) != m_pEffect)
        return nullptr;
    return m_pEffect;
}
