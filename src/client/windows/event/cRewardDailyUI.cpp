/*
 * Builds the controls for both the four-stage and the five-stage day up front and lets Refresh
 * choose between them. Refresh turns the model's day and event id into a first stage and a current
 * stage index, then fills the icons and minute labels from the event table. The check marks,
 * connectors and glow all follow from that index. Update rewrites the progress text as play time
 * grows, and Render draws the marks over the page.
 */
#include "client/windows/event/cRewardDailyUI.h"

#include "base/StringReplace.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/RewardPageText.h"
#include "client/windows/common/HudRecords.h"

#include <string>

namespace {

constexpr int kStageGap = 70;
constexpr int kIconTop = 310;
constexpr int kIconGap = 50;
constexpr int kLabelY = 499;
constexpr int kConnectorY = 466;
constexpr int kCheckInset = 6;
constexpr float kDoneAlpha = 1.0f;
constexpr float kPendingAlpha = 0.5f;

// The layout of a day with four stages (days 1-5) and with five (days 0 and 6).
struct sLAYOUT
{
    int nStages;
    // The x of the first stage; stage j is drawn kStageGap * j further right. The connector and
    // label bases work the same way.
    int nIconBase;
    int nConnectorBase;
    int nLabelBase;
    CsPoint kGlow;
};
// The five-stage icons start 35 further left, half a stage gap, so both rows have the same centre:
// 377 to 587 and 342 to 622 both centre on 482.
constexpr sLAYOUT kFourStages{4, 377, 395, 390, {380, 466}};
constexpr sLAYOUT kFiveStages{5, 342, 360, 360, {345, 466}};
constexpr int kSundayFirstStage = 25;
constexpr int kSaturdayFirstStage = 20;

// The first stage id of a day: 4d - 4 on days 1-5, 20 on day 6, 25 on day 0.
int FirstStageOfDay(int nDay)
{
    // The ids run on without a gap: day 5 has 16 to 19, day 6 has 20 to 24 and day 0 has 25 to 29.
    if (nDay == 0)
        return kSundayFirstStage;
    if (nDay == 6)
        return kSaturdayFirstStage;
    return 4 * nDay - 4;
}

// "REWARD_MINUTE" used as a format with one integer (a text whose directive does not fit stays as it is).
std::wstring MinuteText(int nMinutes)
{
    return g_pUITextMng != nullptr ? g_pUITextMng->GetFormatText("REWARD_MINUTE", nMinutes) : GetUIText("REWARD_MINUTE");
}

} // namespace

cRewardDailyUI::cRewardDailyUI(CsPoint kBoardPos) : cRewardPage(kBoardPos, EventContents::NOTIFY_DAILY_REWARD)
{
    m_pBoard4 = AddSprite(369, 302, 258, 148, "Event\\event_slot_01.tga");
    m_pStrip4 = AddSprite(378, 464, 240, 30, "Event\\event_glow_03.tga");
    m_pBoard5 = AddSprite(334, 302, 328, 148, "Event\\event_slot_02.tga");
    m_pStrip5 = AddSprite(343, 464, 310, 30, "Event\\event_glow_04.tga");
    m_pGlow = AddSprite(kFourStages.kGlow.x, kFourStages.kGlow.y, 26, 26, "Event\\event_glow_01.tga");

    AddHeading("REWARD_MENU_TEXT1", "REWARD_EXPLAIN_TEXT1");
    cText::sTEXTINFO kInfo;
    reward_page::InitLabel(kInfo, 11, 1.0f, 0.0f, 0.0f);
    kInfo.SetText(L"");
    m_pDayMessage = AddText(&kInfo, 498, 215);
    reward_page::InitLabel(kInfo, 11, 1.0f, 0.7f, 0.0f);
    // All five labels are placed as on a four-stage day; Refresh moves the ones it fills.
    for (size_t j = 0; j < m_apMinute.size(); ++j)
        m_apMinute[j] = AddText(&kInfo, kFourStages.nLabelBase + kStageGap * static_cast<int>(j), kLabelY);

    m_pConnector = reward_page::MakeMark(81, 26, "Event\\event_glow_02.tga");
    reward_page::InitLabel(m_kInfo, 11, 1.0f, 1.0f, 1.0f);
    // Hidden until a refresh with a model and a day shows what that day has.
    for (cSprite* pSprite : {m_pBoard4, m_pStrip4, m_pBoard5, m_pStrip5, m_pGlow})
        pSprite->SetVisible(false);
    SetVisible(false);

    // Bound last because Refresh uses the sprites and labels without null checks, so they must
    // exist before a notification can arrive.
    Bind();
}

void cRewardDailyUI::SetProgressText(const std::wstring& kText, uint32_t uAlign)
{
    // The text takes the colour m_kInfo holds at the time of the call, so callers set the colour
    // first.
    m_kInfo.uAlign = uAlign;
    reward_page::SetBlockText(m_kProgress, kText, m_kInfo);
}

void cRewardDailyUI::Refresh()
{
    if (m_kContents == nullptr)
        return;
    SetVisible(true);
    m_nDay = m_kContents->GetDailyDay();
    m_nDailyID = m_kContents->GetDailyEventID();
    // The stage fields keep their earlier values here. Update and Render return at once while the
    // page is hidden, so the old values are not shown.
    if (m_nDay == EventContents::kNoDay) {
        SetVisible(false);
        return;
    }

    m_nWalkedMinutes = 0;
    m_nBeforeMinutes = 0;
    m_nShownMinutes = -1; // a new stage: the next update writes the progress text
    for (cSprite* pSprite : {m_pBoard4, m_pStrip4, m_pBoard5, m_pStrip5, m_pGlow})
        pSprite->SetVisible(false);
    // Of the days 0 to 6, just 0 and 6 are divisible by 6.
    const bool bFiveStages = m_nDay % 6 == 0;
    const sLAYOUT& kLayout = bFiveStages ? kFiveStages : kFourStages;
    m_nStageCount = kLayout.nStages;
    m_nConnectorBase = kLayout.nConnectorBase;
    m_nLabelBase = kLayout.nLabelBase;
    m_nFirstStage = FirstStageOfDay(m_nDay);
    (bFiveStages ? m_pBoard5 : m_pBoard4)->SetVisible(true);
    (bFiveStages ? m_pStrip5 : m_pStrip4)->SetVisible(true);
    m_pGlow->SetPos(kLayout.kGlow.x, kLayout.kGlow.y);

    if (m_nDailyID != EventContents::kNoDailyEvent) {
        // An index from 0 that also counts the finished stages: on day 3 the first id is 8, so
        // event 10 gives 2, with stages 0 and 1 done.
        m_nCurrentStage = m_nDailyID - m_nFirstStage;
    } else {
        // No running event means the day is complete. An index one past the last stage makes every
        // stage count as finished in the code below.
        m_nCurrentStage = m_nStageCount;
        m_kInfo.Init(m_kInfo.pFont, 11, 1.0f, 1.0f, 1.0f);
        SetProgressText(GetUIText("REWARD_DAILY_COMPLETE"), m_kInfo.uAlign);
    }
    if (m_nCurrentStage > 0)
        m_pGlow->SetVisible(true);
    for (size_t i = 0; i < m_apMinute.size(); ++i) {
        m_apMinute[i]->SetAlpha(static_cast<int>(i) < m_nCurrentStage ? kDoneAlpha : kPendingAlpha);
        m_apMinute[i]->SetText(L""); // a stage without a record shows no minutes
    }

    m_kIcons.clear();
    for (int j = 0; j < m_nStageCount; ++j) {
        const CsEventTableMng::sEVENT* pStage =
            g_pEventTableMng != nullptr ? g_pEventTableMng->GetEvent(CsEventTableMng::BASE_DAILY, m_nFirstStage + j)
                                        : nullptr;
        if (pStage == nullptr)
            continue;
        // Slots without an item are stored too: GetCheckMarks reckons with three list entries for
        // each stage.
        for (int k = 0; k < kIconsPerStage; ++k)
            m_kIcons.push_back({kLayout.nIconBase + kStageGap * j, kIconTop + kIconGap * k, event_icons::kIconSize,
                                event_icons::kIconSize, pStage->aItemID[k], HudRecords::RewardCount(pStage->aItemCount[k])});
        const int nMinutes = HudRecords::DailyStageMinutes(*pStage);
        // Labels show running totals: stages of 10, 20 and 30 minutes read 10, 30 and 60. If the
        // second is current, m_nBeforeMinutes becomes 30 - 20 = 10.
        m_nWalkedMinutes += nMinutes;
        if (j == m_nCurrentStage)
            m_nBeforeMinutes = m_nWalkedMinutes - nMinutes;
        cText* pLabel = m_apMinute[static_cast<size_t>(j)];
        pLabel->SetText(MinuteText(m_nWalkedMinutes).c_str());
        pLabel->SetPos(m_nLabelBase + kStageGap * j, kLabelY);
    }
    if (g_pEventTableMng != nullptr) {
        if (const CsEventTableMng::sEVENT* pFirst = g_pEventTableMng->GetEvent(CsEventTableMng::BASE_DAILY, m_nFirstStage))
            m_pDayMessage->SetText(HudRecords::FieldText(pFirst->szMessage).c_str());
    }
    // Sets light blue for the progress texts Update writes later; the completion text above was
    // written in white.
    m_kInfo.Init(m_kInfo.pFont, m_kInfo.nFontSize, 0.5f, 0.8f, 1.0f);
}

void cRewardDailyUI::Update(float fElapsed)
{
    if (!IsVisible() || m_kContents == nullptr)
        return;
    if (m_nDailyID != EventContents::kNoDailyEvent) {
        // Whole minutes of the current stage: 125 seconds give 2, and with 10 minutes before it
        // the text says 12. The text is rebuilt just when this number changes, not on each update.
        const int nMinutes = static_cast<int>(m_kContents->GetDailyPlayedTime() / 60u);
        if (nMinutes != m_nShownMinutes) {
            m_nShownMinutes = nMinutes;
            std::wstring kText = GetUIText("REWARD_DAILY");
            ReplaceAllW(kText, L"#time#", std::to_wstring(m_nBeforeMinutes + nMinutes));
            SetProgressText(kText, cText::ALIGN_LEFT);
        }
    }
    UpdateHover();
    UpdateScript(fElapsed);
}

std::vector<CsPoint> cRewardDailyUI::GetCheckMarks() const
{
    std::vector<CsPoint> kMarks;
    for (size_t i = 0; i < m_kIcons.size(); ++i) {
        // With a current index of 2, entries 0 to 5 qualify. An icon at (377, 310) gets its mark
        // at (371, 304).
        if (m_kIcons[i].nItemID != 0 && static_cast<int>(i) < kIconsPerStage * m_nCurrentStage)
            kMarks.push_back({m_kIcons[i].x - kCheckInset, m_kIcons[i].y - kCheckInset});
    }
    return kMarks;
}

std::vector<CsPoint> cRewardDailyUI::GetConnectors() const
{
    std::vector<CsPoint> kConnectors;
    // A connector joins two finished stages, so n finished stages need n - 1: three on a
    // four-stage day give x 395 and 465. With none or one the loop does not run.
    for (int i = 1; i < m_nCurrentStage; ++i)
        kConnectors.push_back({m_nConnectorBase + kStageGap * i - kStageGap, kConnectorY});
    return kConnectors;
}

void cRewardDailyUI::Render(CsPoint kBoardPos)
{
    if (!IsVisible())
        return;
    const CsPoint kRoot = RenderPage(kBoardPos);
    for (const CsPoint& kMark : GetCheckMarks())
        reward_page::RenderMark(m_pCheck.get(), kRoot, kMark);
    // The hover frame goes over the check marks, and the connectors follow last.
    reward_page::RenderMark(m_pHover.get(), kRoot, m_ptHover);
    for (const CsPoint& kConnector : GetConnectors())
        reward_page::RenderMark(m_pConnector.get(), kRoot, kConnector);
}
