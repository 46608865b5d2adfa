// The seal card tooltip (kind 23) of the seal master window: the card's name and grade, the bonus of its
// grade, how many more cards reach the next grade and the bonus there; for a card without grade, the
// bonus of the master grade.
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"
#include "base/StringReplace.h"

#include <string>

namespace {

using namespace HudRecords;
using sSEAL = CsZavoViruziMng::sMASTER_SEAL;

constexpr int kMasterGrade = 5;
constexpr int kSealWrap = 300;
constexpr size_t kTitleChars = 255;

// The stat names of the odd stat kinds 1-17; the even kinds have none.
const char* StatKey(int nKind)
{
    switch (nKind) {
    case 1: return "ZAVOVIRUZI_STATE_HP";
    case 3: return "ZAVOVIRUZI_STATE_DS";
    case 5: return "ZAVOVIRUZI_STATE_AT";
    case 7: return "ZAVOVIRUZI_STATE_AS";
    case 9: return "ZAVOVIRUZI_STATE_CT";
    case 11: return "ZAVOVIRUZI_STATE_HT";
    case 13: return "ZAVOVIRUZI_STATE_DE";
    case 15: return "ZAVOVIRUZI_STATE_BL";
    case 17: return "ZAVOVIRUZI_STATE_EV";
    default: return nullptr;
    }
}

std::wstring StatName(int nKind)
{
    const char* pKey = StatKey(nKind);
    return pKey != nullptr ? GetUIText(pKey) : std::wstring();
}

// Kinds 9, 15 and 17 hold hundredths of a percent.
bool IsPercentKind(int nKind) { return nKind == 9 || nKind == 15 || nKind == 17; }

// The value as shown: hundredths of a percent with two places (cut, not rounded), else a whole number.
std::wstring ValueText(int nKind, int nValue)
{
    std::wstring kText;
    if (!IsPercentKind(nKind)) {
        FormatW(kText, L"%d", nValue);
        return kText;
    }
    return SealPercentText(nValue);
}

// A UI text with the stat's name and value put in, "%" at its end for the percent kinds.
std::wstring StateText(const char* pKey, int nKind, int nValue)
{
    std::wstring kText = GetUIText(pKey);
    ReplaceAllW(kText, L"#state#", StatName(nKind));
    if (IsPercentKind(nKind))
        kText += L"%";
    ReplaceAllW(kText, L"#value#", ValueText(nKind, nValue));
    return kText;
}

void AddParsed(cTooltip& kTooltip, const std::wstring& kText)
{
    if (g_pStringParser == nullptr)
        return;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, cTooltip::kBody[0], cTooltip::kBody[1], cTooltip::kBody[2]);
    g_pStringParser->AddStringList(&kTooltip.GetMainLines(), kSealWrap, kText.c_str(), &kInfo);
}

// The seal card tooltip's parts, each appended to the main lines.

void AddSealTitle(cTooltip& kTooltip, const CsItemMng::sINFO& kItem, const sSEAL& kSeal, int nGrade)
{
    constexpr const wchar_t* kGradeNames[] = {L"일반", L"브론즈", L"실버", L"골드", L"플래티넘", L"마 스 터"};
    std::wstring kTitle;
    if (nGrade >= 0 && nGrade <= kMasterGrade)
        FormatW(kTitle, L"%s(%s)", FieldText(kSeal.szName).c_str(), TranslateKorToEng(kGradeNames[nGrade]));
    else
        FormatW(kTitle, L"%s", FieldText(kSeal.szName).c_str());
    if (kTitle.size() > kTitleChars)
        kTitle.resize(kTitleChars);
    const NiColor kColor = CDataMng::GetGradeColor(Grade(kItem));
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(11, kColor.r, kColor.g, kColor.b);
    kInfo.SetText(kTitle);
    auto* pLine = new cString;
    pLine->AddText(&kInfo);
    kTooltip.GetMainLines().AddTail(pLine);
}

void AddSealCount(cTooltip& kTooltip, const sSEAL& kSeal, int nGrade, int nCollected)
{
    std::wstring kText = GetUIText("ZAVOVIRUZI_TOOLTIP_SEALCOUNT");
    ReplaceAllWithInt(kText, L"#sealcount#", SealNeeded(kSeal, nGrade + 1) - nCollected);
    AddParsed(kTooltip, kText);
}

void AddSealState(cTooltip& kTooltip, int nStatKind, int nStatValue)
{
    AddParsed(kTooltip, StateText("ZAVOVIRUZI_TOOLTIP_STATE", nStatKind, nStatValue));
}

void AddSealNextState(cTooltip& kTooltip, int nStatKind, int nStatValue)
{
    AddParsed(kTooltip, StateText("ZAVOVIRUZI_TOOLTIP_NEXTSTATE", nStatKind, nStatValue));
}

void AddSealNoGradeText(cTooltip& kTooltip, const sSEAL& kSeal)
{
    const int nKind = SealStatKind(kSeal, kMasterGrade);
    std::wstring kText = GetUIText("ZAVOVIRUZI_TOOLTIP_NONE_LEVEL_STATE");
    ReplaceAllW(kText, L"#state#", StatName(nKind));
    AddParsed(kTooltip, kText);
    kTooltip.AddDividerLine(true);
    AddParsed(kTooltip, StateText("ZAVOVIRUZI_TOOLTIP_MASTER_STATE", nKind, SealStatValue(kSeal, kMasterGrade)));
}

} // namespace

std::wstring SealPercentText(int nHundredths)
{
    std::wstring kText;
    FloatToWString(kText, static_cast<float>(nHundredths) * 0.01f);
    const size_t nPoint = kText.find(L'.');
    if (nPoint != std::wstring::npos && kText.size() > nPoint + 3)
        kText.resize(nPoint + 3);
    return kText;
}

void cTooltip::BuildSealCardTooltip()
{
    if (m_pData == nullptr || g_pItemMng == nullptr)
        return;
    // The window's record may change while the tooltip shows: it is read from a copy.
    const sSEAL kSeal = *static_cast<const sSEAL*>(m_pData);
    const CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(m_nMainId));
    if (pItem == nullptr)
        return;
    const bool bNoGrade = m_anValue[2] == -1 && m_anValue[3] == -1;
    const int nGrade = m_anValue[3] == 0 ? m_anValue[2] : -1;
    AddSealTitle(*this, *pItem, kSeal, bNoGrade ? -1 : nGrade);
    if (bNoGrade) {
        AddSealNoGradeText(*this, kSeal);
        return;
    }
    if (m_anValue[3] != 0 || nGrade < 0 || nGrade > kMasterGrade)
        return;
    AddSealState(*this, SealStatKind(kSeal, nGrade), SealStatValue(kSeal, nGrade));
    if (nGrade == kMasterGrade)
        return;
    AddDividerLine(true);
    AddSealCount(*this, kSeal, nGrade, m_anValue[4]);
    AddSealNextState(*this, SealStatKind(kSeal, nGrade + 1), SealStatValue(kSeal, nGrade + 1));
}
