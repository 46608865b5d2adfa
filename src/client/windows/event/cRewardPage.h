#pragma once
// What the event reward board's two pages (daily and monthly) are alike: a script window drawn by
// the board at its position, with a heading and an explanation, the rewards as icons, the progress
// text, the check mark and the hover frame drawn over the icons, and one notification of the event
// model that refreshes the page while it is visible.

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/windows/event/EventRewardIcon.h"

#include <memory>
#include <vector>

class EventContents;

class cRewardPage : public cScriptUI, public IUIContentObserver<EventContents>
{
public:
    ~cRewardPage() override; // deletes the controls

    virtual void Refresh() = 0;

    // --- IUIContentObserver ---
    // The page's notification while it is visible: Refresh.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    const std::vector<sEVENT_REWARD_ICON>& GetIcons() const { return m_kIcons; }
    const cStringList& GetProgressText() const { return m_kProgress; }

protected:
    // The script at the board's position and the marks; the page refreshes on nNotifyID once bound.
    cRewardPage(CsPoint kBoardPos, int nNotifyID);
    // The heading (UI text key, orange) and the explanation below it (light blue).
    void AddHeading(const char* pcHeadingKey, const char* pcExplainKey);
    // Registers for the notification (the last step of the page's construction).
    void Bind() { m_kContents.Bind(); }
    // The hover frame over the reward under the cursor.
    void UpdateHover();
    // The page placed at the board, its script, the progress text and the icons drawn; the page's origin.
    CsPoint RenderPage(CsPoint kBoardPos);

    ContentsBinding<EventContents> m_kContents; // the registry's
    std::vector<sEVENT_REWARD_ICON> m_kIcons;
    cText::sTEXTINFO m_kInfo; // the progress text's style
    cStringList m_kProgress;
    // drawn at each place, over the icons
    std::unique_ptr<cSprite> m_pCheck;
    std::unique_ptr<cSprite> m_pHover;
    CsPoint m_ptHover; // page-relative

private:
    int m_nNotifyID;
};
