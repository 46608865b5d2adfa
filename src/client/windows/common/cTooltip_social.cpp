// The small tooltips of the social and map windows: an area or world of the maps (kind 12), a stored
// partner's level (13), a party member (14) and the conditions of the guild's next level (16).
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Tactics.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

using HudRecords::FieldText;

constexpr int kNameColumn = 136;   // a party member's name column, unless a name is wider
// The margin is added when the wider name exceeds kNameColumn, so that the level does not touch
// the name.
constexpr int kNameMargin = 30;    // beyond the wider name
constexpr int kWorldWrap = 280;
constexpr size_t kWorldTextChars = 90;  // the fixed worlds' texts are cut here


int TextWidth(const std::wstring& kText, int nPointSize)
{
    // The text is measured through the same text record that draws it. The point size must
    // therefore match the one used for drawing; the white colour is just a filler.
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, 1.0f, 1.0f, 1.0f);
    kInfo.SetText(kText);
    return kInfo.GetTextWidth();
}

} // namespace

// --- kind 12 ---

void cTooltip::BuildWorldInfoTooltip()
{
    std::wstring kTitleText;
    std::wstring kText;
    // The main id chooses the source: 0 an area and 1 a world from the world map table, 2 one of
    // the two fixed worlds. Value 0 is the id within that source. The cases only fill the two
    // strings, and the lines are built after the switch, so a failed lookup returns with nothing
    // added.
    switch (m_nMainId) {
    case 0:
    case 1: {
        if (g_pWorldMapMng == nullptr)
            return;
        // The id is narrowed to 16 bits for the lookup, so the upper bits of value 0 have no
        // effect.
        const auto nId = static_cast<uint16_t>(m_anValue[0]);
        if (m_nMainId == 0) {
            const CsWorldMapMng::sAREA* pArea = g_pWorldMapMng->GetArea(nId);
            if (pArea == nullptr)
                return;
            kTitleText = FieldText(pArea->szName);
            kText = FieldText(pArea->szDesc);
        } else {
            const CsWorldMapMng::sWORLD* pWorld = g_pWorldMapMng->GetWorld(nId);
            if (pWorld == nullptr)
                return;
            kTitleText = FieldText(pWorld->kInfo.szName);
            kText = FieldText(pWorld->kInfo.szDesc);
        }
        break;
    }
    case 2:
        // A value other than 1 or 2 leaves both strings empty; the description is then skipped
        // below.
        if (m_anValue[0] == 1) {
            kTitleText = TranslateKorToEng(L"현실 세계");
            kText = TranslateKorToEng(L"현재 우리가 살고있는 공간으로\n최근 펠코 출현, 기상 변화등 이상 현상이 발생하고 있다.");
        } else if (m_anValue[0] == 2) {
            kTitleText = TranslateKorToEng(L"네브랄 세계");
            kText = TranslateKorToEng(L"벨타온의 통제 속에 만들어진 가상세계");
        }
        // The fixed texts are kept in a buffer of 90 characters: a longer translation is cut there.
        if (kText.size() > kWorldTextChars)
            kText.resize(kWorldTextChars);
        break;
    // An unknown source returns before the title, leaving the tooltip without lines.
    default: return;
    }
    AddTextLine(kTitleText.c_str(), 12, kTitle, false);
    AddDividerLine(true);
    if (!kText.empty())
        AddParsedLines(kText.c_str(), kWorldWrap, 11, kBody);
}

// --- kind 13 ---

void cTooltip::BuildTacticsLevelTooltip()
{
    // The main id is the roster index of the stored partner. A missing data manager and a missing
    // record are treated alike: no lines are added.
    const sCHAR_INFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetRecord(m_nMainId) : nullptr;
    if (pRecord == nullptr)
        return;
    AddTextLine(FieldText(pRecord->szName).c_str(), 11, kTitle, false);
    AddDividerLine(true);
    AddLabelledLine(L"레벨", std::to_wstring(pRecord->nLevel).c_str(), kBody, kLabelColumn);
}

// --- kind 14 ---

void cTooltip::BuildPartyMemberTooltip()
{
    // Testing the adapter for null here also covers the call to IsPartyLeader below, because a
    // null adapter yields a null member and returns first.
    const sPARTY_MEMBER_INFO* pMember = m_pPartyAdapter != nullptr ? m_pPartyAdapter->GetMemberInfo(m_nMainId) : nullptr;
    if (pMember == nullptr)
        return;
    if (m_pPartyAdapter->IsPartyLeader(m_nMainId))
        AddTextLine(L"     파티 리더", 11, kYellow);
    else
        AddTextLine(L"     파티원", 11, kGreen);
    AddDividerLine(false);

    // Both names are measured at point size 9, the size AddMemberLine draws them with; the two
    // must change together or the column will no longer fit.
    const int nWidest = std::max(TextWidth(pMember->strTamerName, 9), TextWidth(pMember->strPartnerName, 9));
    // The column stays 136 for names up to that width and then jumps by the margin: a widest name
    // of 137 gives 167, and 150 gives 180.
    const int nColumn = nWidest > kNameColumn ? nWidest + kNameMargin : kNameColumn;
    auto AddMemberLine = [&](const wchar_t* pLabel, const std::wstring& kName, int nLevel) {
        cString* pLine = MakeLabelLine(pLabel, kLabelColumn);
        cText::sTEXTINFO kInfo = TextInfo(9, kBody);
        kInfo.SetText(kName);
        // Giving both name elements the same width lines up the level texts of tamer and partner.
        // The text record is then reused for the level, keeping its font and colour.
        pLine->AddText(&kInfo)->m_nWidth = nColumn;
        std::wstring kLevel;
        FormatW(kLevel, L"Lv %d", nLevel);
        kInfo.SetText(kLevel);
        pLine->AddText(&kInfo);
        // The size has to be calculated before it is read in the next step. The minimum width is
        // only ever raised here, so the wider of the two lines decides it.
        pLine->CalMaxSize();
        m_nMinWidth = std::max(m_nMinWidth, pLine->GetMaxSize().x);
        m_kMainLines.AddTail(pLine);
    };
    AddMemberLine(L"테이머", pMember->strTamerName, pMember->nTamerLevel);
    AddMemberLine(L"펠코", pMember->strPartnerName, pMember->nPartnerLevel);

    AddDividerLine(false);
    // A map id without a record is not an error: the place is then written as the channel in
    // brackets with no name before it.
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng != nullptr ? FindRecord(g_pMapListMng->GetMapListMap(), static_cast<uint32_t>(pMember->nMapId))
                                 : nullptr;
    std::wstring kChannel;
    FormatW(kChannel, TranslateKorToEng(L"채널 %d"), pMember->nChannel);
    std::wstring kPlace;
    // The temporary string from FieldText lives until the end of this call, which is what keeps
    // its c_str() valid. Storing that pointer in a variable first would leave it dangling.
    FormatW(kPlace, L"%s(%s)", pMap != nullptr ? FieldText(pMap->szName).c_str() : L"", kChannel.c_str());
    AddLabelledLine(L"위치", kPlace.c_str(), kBody, kLabelColumn);
}

// --- kind 16 ---

void cTooltip::BuildGuildPromotionTooltip()
{
    using namespace HudRecords;
    // The main id is the guild's current level, and the conditions are those of the level above
    // it. Where the table has no such level, the tooltip stays empty.
    const int32_t nNext = m_nMainId + 1;
    const CsBaseMng::sGUILD* pSetting = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(nNext) : nullptr;
    if (pSetting == nullptr)
        return;
    std::wstring kTitleText;
    FormatW(kTitleText, TranslateKorToEng(L"승급 조건 (다음Lv%d)"), nNext);
    AddTextLine(kTitleText.c_str(), 12, kTitle, false);
    AddDividerLine(false);

    // The guild contents answer both queries; unanswered, the presets (level 0, no members) stand.
    sGUILD_INFO kGuild;
    FireGameEvent(popup_event::GUILD_INFO_QUERY, &kGuild);
    sGUILD_MEMBER kMaster;
    // The model must be set before the event is fired, as it marks the request as one for the
    // player's own member entry. The answers are read straight after the two calls, so handlers
    // have to fill the records before returning.
    kMaster.nModel = sGUILD_MEMBER::kOwnQueryModel;
    FireGameEvent(popup_event::GUILD_OWN_MEMBER, &kMaster);

    auto AddCondition = [this](const wchar_t* pLabel, const std::wstring& kValue, bool bMet) {
        cString* pLine = MakeLabelLine(pLabel, kLabelColumn);
        // MakeLabelLine gives the label its usual colour, which is replaced by green here. The
        // label stays green whether or not the condition is met; the value's colour tells that.
        pLine->GetElement(0)->SetColor(kGreen[0], kGreen[1], kGreen[2]);
        cText::sTEXTINFO kInfo = bMet ? TextInfo(9, kBody) : TextInfo(9, kMessageRed);
        kInfo.SetText(kValue);
        pLine->AddText(&kInfo);
        m_kMainLines.AddTail(pLine);
    };
    auto AtLeast = [](int32_t n) {
        std::wstring kText;
        FormatW(kText, TranslateKorToEng(L"%d 이상"), n);
        return kText;
    };
    const int32_t nLevel = RequiredMasterLevel(*pSetting);
    // Widening to 64 bits makes the comparison go by value whatever the signedness of the field,
    // so a signed requirement is not converted to unsigned.
    AddCondition(L"길드 마스터Lv", AtLeast(nLevel), static_cast<int64_t>(kMaster.nLevel) >= nLevel);
    const int32_t nMembers = RequiredMemberCount(*pSetting);
    AddCondition(L"길드원 수", AtLeast(nMembers), static_cast<int64_t>(kGuild.nMemberCount) >= nMembers);
    const int32_t nFame = RequiredFame(*pSetting);
    AddCondition(L"길드 명성", AtLeast(nFame), kGuild.nFame >= nFame);
    for (int i = 0; i < 2; ++i) {
        const int32_t nCount = RequiredItemCount(*pSetting, i);
        // A count of 0 or less means this item slot has no requirement, so up to two item lines
        // can follow.
        if (nCount <= 0)
            continue;
        const int32_t nItem = RequiredItem(*pSetting, i);
        const CsItemMng::sINFO* pItem = GameFormula::FindItem(static_cast<uint32_t>(nItem));
        std::wstring kValue;
        // An item without a record still gets its line, with an empty name and the count, so the
        // requirement is not hidden.
        FormatW(kValue, TranslateKorToEng(L"%s %d개"), pItem != nullptr ? FieldText(pItem->szName).c_str() : L"", nCount);
        // Without player data the held count is 0, so the positive requirement shows as unmet, in
        // red.
        const uint32_t nHeld =
            g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCount(static_cast<uint32_t>(nItem), false) : 0;
        AddCondition(L"필요 아이템", kValue, static_cast<int64_t>(nHeld) >= nCount);
    }
}
