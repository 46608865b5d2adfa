/*
 * Holds what the reward pages share: it builds the script window and the marks, and draws the
 * common layer. The derived page fills m_kIcons and m_kProgress in Refresh; RenderPage draws them
 * and returns the origin on which the page places its own marks.
 */
#include "client/windows/event/cRewardPage.h"

#include "client/table/CsUITextMng.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/RewardPageText.h"

cRewardPage::cRewardPage(CsPoint kBoardPos, int nNotifyID)
    : m_kContents(this, {nNotifyID}), m_nNotifyID(nNotifyID)
{
    InitScript(nullptr, kBoardPos.x, kBoardPos.y, 0, 0, false);
    m_pCheck = reward_page::MakeMark(44, 44, "Event\\event_check.tga");
    m_pHover = reward_page::MakeMark(42, 42, "Event\\event_select.tga");
    m_pHover->SetVisible(false);
}

cRewardPage::~cRewardPage()
{
    m_kProgress.Delete();
    DeleteScript();
}

void cRewardPage::AddHeading(const char* pcHeadingKey, const char* pcExplainKey)
{
    cText::sTEXTINFO kInfo;
    reward_page::InitLabel(kInfo, 13, 1.0f, 0.7f, 0.0f);
    kInfo.SetText(GetUIText(pcHeadingKey));
    AddText(&kInfo, 498, 77);
    reward_page::InitLabel(kInfo, 13, 0.5f, 0.8f, 1.0f);
    kInfo.SetText(GetUIText(pcExplainKey));
    AddText(&kInfo, 498, 139);
}

void cRewardPage::Notify(const int& nNotifyID, ContentsStream&)
{
    // A hidden page is not refreshed from here, so Refresh has to be called directly to bring it
    // back.
    if (nNotifyID == m_nNotifyID && IsVisible())
        Refresh();
}

void cRewardPage::UpdateHover()
{
    reward_page::UpdateHover(m_kIcons, *this, *m_pHover, m_ptHover);
}

CsPoint cRewardPage::RenderPage(CsPoint kBoardPos)
{
    SetPosition(kBoardPos.x, kBoardPos.y);
    RenderScript();
    // Read after SetPosition, so the text and icons follow the board in the same frame.
    const CsPoint kRoot = GetRootClient();
    m_kProgress.Render(kRoot.x + reward_page::kProgressX, kRoot.y + reward_page::kProgressY,
                       reward_page::kProgressGap, static_cast<int>(cText::ALIGN_CENTER));
    event_icons::RenderIcons(m_kIcons, kRoot);
    return kRoot;
}
