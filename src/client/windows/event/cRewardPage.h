#pragma once
// What the event reward board's two pages (daily and monthly) are alike: a script window drawn by
// the board at its position, with a heading and an explanation, the rewards as icons, the progress
// text, the check mark and the hover frame drawn over the icons, and one notification of the event
// model that refreshes the page while it is visible.

#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cStringList.h"
#include "client/windows/event/EventRewardIcon.h"

#include <vector>

class EventContents;
class cSprite;

class cRewardPage : public cScriptUI, public IUIContentObserver<EventContents>
{
public:
    ~cRewardPage() override; // unregisters and deletes the controls

    virtual void Refresh() = 0;

    // --- IUIContentObserver ---
    // The page's notification while it is visible: Refresh.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    const std::vector<sEVENT_REWARD_ICON>& GetIcons() const { return m_kIcons; }
    const cStringList& GetProgressText() const { return m_kProgress; }

protected:
    explicit cRewardPage(CsPoint kBoardPos); // the script at the board's position, the marks
    // The heading (UI text key, orange) and the explanation below it (light blue).
    void AddHeading(const char* pcHeadingKey, const char* pcExplainKey);
    // Registers for the notification (the last step of the page's construction).
    void Bind(int nNotifyID);
    // The hover frame over the reward under the cursor.
    void UpdateHover();
    // The page placed at the board, its script, the progress text and the icons drawn; the page's origin.
    CsPoint RenderPage(CsPoint kBoardPos);

    EventContents* m_pContents = nullptr; // the registry's
    std::vector<sEVENT_REWARD_ICON> m_kIcons;
    cText::sTEXTINFO m_kInfo; // the progress text's style
    cStringList m_kProgress;
    // drawn at each place, over the icons
    cSprite* m_pCheck = nullptr;
    cSprite* m_pHover = nullptr;
    CsPoint m_ptHover; // page-relative

private:
    int m_nNotifyID = -1;
};
