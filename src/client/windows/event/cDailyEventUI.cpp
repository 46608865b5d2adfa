/*
 * Creates a gauge and a short row of reward icons and fills both from the event model. Create
 * configures the gauge once and ends in Refresh; a stage notification runs the same Refresh, so
 * the first display and later changes share one path. The icons are plain records rather than
 * child controls, so this class draws them and tests them against the mouse itself.
 */
#include "client/windows/event/cDailyEventUI.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cUI_TimerProgressBar.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/common/cTooltipMng.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGaugeX = 105;
constexpr int kGaugeY = 1;
// 105 + 115 = 220, so the gauge ends exactly at the window's right edge.
constexpr int kGaugeWidth = 115;
constexpr int kGaugeHeight = 30;
// The rewards from the right: the first at x 70, the second at 35, the third at 0.
constexpr int kIconX[cDailyEventUI::kShownRewards] = {70, 35, 0};

} // namespace

cDailyEventUI::cDailyEventUI() : m_kContents(this, {EventContents::NOTIFY_DAILY_STAGE})
{
}

cDailyEventUI::~cDailyEventUI()
{
    DeleteScript();
}

bool cDailyEventUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cDailyEventUI::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pGauge = new cUI_TimerProgressBar;
    m_pGauge->Init(GetRoot(), kGaugeX, kGaugeY, kGaugeWidth, kGaugeHeight, false);
    m_pGauge->SetBackImage("EventButton\\PlayTime_back.tga");
    m_pGauge->SetGuageImage("EventButton\\Event_gage.tga");
    m_pGauge->SetFrontImage("EventButton\\PlayTime_edge.tga");
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.0f, 0.98f, 0.0f);
    kInfo.bShadow = 0;
    kInfo.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    m_pGauge->SetTextInfo(kInfo);
    m_pGauge->SetUseTextObject(true);
    m_pGauge->SetStringType(cUI_ProgressBar::TEXT_VALUE);
    m_pGauge->SetTimeSource(cUI_TimerProgressBar::SOURCE_REMAIN);
    // The opening quote belongs to the prefix and the closing one to the suffix, so the running
    // time always stands between them.
    const std::wstring kPrefix = GetUIText("DAILY_EVENT_PROGRESS_MSG") + L"'";
    m_pGauge->SetPreSuffix(kPrefix.c_str(), L"'");
    m_pGauge->SetUnitText(L"", L":", L"");
    m_pGauge->SetTimeType(cUI_TimerProgressBar::TIME_MS);
    AddChildControl(m_pGauge);
    Refresh();
}

void cDailyEventUI::Refresh()
{
    if (m_kContents == nullptr || m_pGauge == nullptr)
        return;
    // The gauge is stopped while its range and position are replaced and restarted with both in
    // place.
    m_pGauge->Stop();
    const uint32_t nStage = static_cast<uint32_t>(m_kContents->GetDailyStageSeconds());
    m_pGauge->SetRangeAndPos(0.0f, static_cast<float>(nStage));
    // The position is the time already played, not the time left: a stage of 1800 seconds with 600
    // elapsed gets the range 0 to 1800 and the position 600, which leaves 20:00 to count down.
    m_pGauge->SetProgressPos(static_cast<float>(static_cast<uint32_t>(m_kContents->GetDailyStageElapsed())));
    m_pGauge->Start();

    m_kIcons.clear();
    const auto& kRewards = m_kContents->GetDailyRewards();
    // kIconX has three places, so a longer reward list is cut before it is used as an index. With
    // fewer rewards the places on the left stay empty.
    const size_t nShown = std::min<size_t>(kRewards.size(), kShownRewards);
    for (size_t i = 0; i < nShown; ++i)
        m_kIcons.push_back({kIconX[i], 0, event_icons::kIconSize, event_icons::kIconSize, kRewards[i].nItemID,
                            kRewards[i].nCount});
}

void cDailyEventUI::Notify(const int& nNotifyID, ContentsStream&)
{
    if (nNotifyID == EventContents::NOTIFY_DAILY_STAGE)
        Refresh();
}

void cDailyEventUI::Update(float* pfElapsed) { UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f); }

int cDailyEventUI::Update_ForMouse()
{
    if (cBaseWindow::Update_ForMouse() == 0 || g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pGauge != nullptr && m_pGauge->IsInside(kCursor))
        return 1;
    if (g_pGameIF == nullptr || g_pTooltipMng == nullptr)
        return 0;
    // Icon positions are relative to the window, so the cursor is converted first; the gauge test
    // above takes the screen position.
    const CsPoint kLocal = MousePosToWindowPos(kCursor.x, kCursor.y);
    if (const sEVENT_REWARD_ICON* pIcon = event_icons::FindIcon(m_kIcons, kLocal, false)) {
        event_icons::ShowItemTooltip(*pIcon, GetRootClient());
        return 1;
    }
    return 0; // the game world takes the mouse
}

void cDailyEventUI::Render()
{
    RenderScript();
    // Drawn after the controls, so the icons lie on top of them.
    event_icons::RenderIcons(m_kIcons, GetRootClient());
}
