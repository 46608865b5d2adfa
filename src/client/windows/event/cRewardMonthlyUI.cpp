/*
 * Lays out and draws the attendance calendar from a copy of the event model's state. Refresh takes
 * the attended count, the counted-today flag and the rewards into members; Update moves the
 * animation and the hover frame; Render draws from those members without asking the model again.
 * The page starts hidden, and Update and Render do nothing until a Refresh finds a monthly event.
 */
#include "client/windows/event/cRewardMonthlyUI.h"

#include "base/StringReplace.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/RewardPageText.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kDayX = 339;
constexpr int kDayGapX = 56;
constexpr int kDayY = 310;
constexpr int kDayGapY = 50;
constexpr int kCheckInset = 6;
constexpr CsPoint kDayNumbers{336, 307};
constexpr int kWeekLabelX = 283;
// One label per calendar row: the steps of 50 match kDayGapY, and each label sits 9 below the top
// of its row (310 + 9 = 319).
constexpr int kWeekLabelY[cRewardMonthlyUI::kWeeks] = {319, 369, 419, 469};
constexpr const char* kWeekKeys[cRewardMonthlyUI::kWeeks] = {"REWARD_MONTH_1WEEK", "REWARD_MONTH_2WEEK",
                                                             "REWARD_MONTH_3WEEK", "REWARD_MONTH_4WEEK"};
constexpr int kCheckFrames = 12;
constexpr float kCheckFrameTime = 0.05f;

} // namespace

cRewardMonthlyUI::cRewardMonthlyUI(CsPoint kBoardPos) : cRewardPage(kBoardPos, EventContents::NOTIFY_MONTHLY)
{
    AddSprite(331, 302, 384, 198, "Event\\event_slot_03.tga");

    AddHeading("REWARD_MENU_TEXT2", "REWARD_EXPLAIN_TEXT2");
    cText::sTEXTINFO kInfo;
    reward_page::InitLabel(kInfo, 11, 1.0f, 0.7f, 0.0f);
    for (size_t i = 0; i < m_apWeek.size(); ++i) {
        kInfo.SetText(GetUIText(kWeekKeys[i]));
        m_apWeek[i] = AddText(&kInfo, kWeekLabelX, kWeekLabelY[i]);
    }
    reward_page::InitLabel(kInfo, 11, 1.0f, 0.0f, 0.0f);
    kInfo.SetText(L"");
    m_pTitle = AddText(&kInfo, 498, 215);

    m_pDayNumbers = reward_page::MakeMark(351, 162, "Event\\event_slot_num.tga");
    m_pCheckAni = std::make_unique<cSpriteAni>();
    m_pCheckAni->Init(cSpriteAni::PLAY_ONCE_HOLD, nullptr, 0, 0, 44, 44, "Event\\CheckAni\\event_check_ani_", "tga",
                      kCheckFrames, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_pCheckAni->SetFrameTime(kCheckFrameTime);
    reward_page::InitLabel(m_kInfo, 11, 0.5f, 0.8f, 1.0f);
    SetVisible(false); // until a refresh finds a monthly event

    // The page is already hidden here, so Notify ignores a notification that arrives during
    // registration.
    Bind();
}

void cRewardMonthlyUI::Refresh()
{
    if (m_kContents == nullptr)
        return;
    if (m_kContents->GetMonthlyEventID() == EventContents::kNoMonthly || m_kContents->GetMonthlyRecord() == nullptr) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    m_nAttended = m_kContents->GetAttendedDays();
    m_nCountedToday = m_kContents->IsCountedToday() ? 1 : 0;

    std::wstring kText = GetUIText("REWARD_MONTH");
    ReplaceAllW(kText, L"#day#", std::to_wstring(m_nAttended));
    m_kInfo.Init(m_kInfo.pFont, 11, 0.5f, 0.8f, 1.0f);
    reward_page::SetBlockText(m_kProgress, kText, m_kInfo);

    m_kIcons.clear();
    // The index in m_kIcons is the day, which GetCheckMarks relies on. Index 9 falls in column 2,
    // row 1: x = 339 + 112 = 451, y = 310 + 50 = 360.
    for (int i = 0; i < EventContents::kMonthDays; ++i)
        m_kIcons.push_back({kDayX + kDayGapX * (i % kDaysPerWeek), kDayY + kDayGapY * (i / kDaysPerWeek),
                            event_icons::kIconSize, event_icons::kIconSize, m_kContents->GetMonthlyItemId(i),
                            m_kContents->GetMonthlyItemCount(i)});
    m_kContents->SetMonthlyTitleText(m_pTitle);

    // All labels are dimmed first, so a week lit earlier goes dark when the count drops.
    for (cText* pWeek : m_apWeek)
        pWeek->SetAlpha(0.5f);
    // Index of the last lit row: 0 to 6 days give 0, 7 days already give 1. At 28 days the
    // quotient is 4, past the last label, so it is capped at 3.
    const int nLitWeeks = std::min(m_nAttended / kDaysPerWeek, kWeeks - 1);
    for (int i = 0; i <= nLitWeeks; ++i)
        m_apWeek[static_cast<size_t>(i)]->SetAlpha(1.0f);
}

void cRewardMonthlyUI::Update(float fElapsed)
{
    if (!IsVisible())
        return;
    m_pCheckAni->Update(&fElapsed);
    UpdateHover();
    UpdateScript(fElapsed);
}

// With 3 days attended and the last counted today, indexes 0 and 1 are static and 2 is animated;
// with 0 attended nLatest is -1 and no mark is made. A day without an item gets no mark even when
// attended.
std::vector<cRewardMonthlyUI::sCHECK> cRewardMonthlyUI::GetCheckMarks() const
{
    std::vector<sCHECK> kMarks;
    const int nLatest = m_nAttended - 1;
    for (size_t i = 0; i < m_kIcons.size(); ++i) {
        const int nIndex = static_cast<int>(i);
        if (m_kIcons[i].nItemID == 0 || nIndex > nLatest)
            continue;
        const CsPoint kAt{m_kIcons[i].x - kCheckInset, m_kIcons[i].y - kCheckInset};
        kMarks.push_back({kAt, nIndex == nLatest && m_nCountedToday != 0});
    }
    return kMarks;
}

void cRewardMonthlyUI::Render(CsPoint kBoardPos)
{
    if (!IsVisible())
        return;
    const CsPoint kRoot = RenderPage(kBoardPos);
    // Drawn after the icons so that the numbers lie over them; the checks and then the hover frame
    // go on top.
    reward_page::RenderMark(m_pDayNumbers.get(), kRoot, kDayNumbers);
    for (const sCHECK& kMark : GetCheckMarks()) {
        if (kMark.bAnimated)
            m_pCheckAni->RenderAt(kRoot.x + kMark.kPos.x, kRoot.y + kMark.kPos.y);
        else
            reward_page::RenderMark(m_pCheck.get(), kRoot, kMark.kPos);
    }
    reward_page::RenderMark(m_pHover.get(), kRoot, m_ptHover);
}
