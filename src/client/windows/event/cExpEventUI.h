#pragma once
// The exp event icon (window type 158, "ExpWindowUI"): the bonus of the running exp event as a
// percentage on an icon near the bottom right corner; the icon style of the event model picks the
// normal or the highlighted icon. A click opens the pop-up menu's exp event explanation (kind 14) when
// the event has a second value. It observes notification 0 of the event model (EventContents).
// Neither movable nor closed by Esc.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"

class EventContents;
class cButton;

class cExpEventUI : public cBaseWindow, public IUIContentObserver<EventContents>
{
public:
    static constexpr int kWindowType = WT_EXP_EVENT;
    static constexpr int kDesignX = 878;
    static constexpr int kDesignY = 691;
    static constexpr int kWidth = 142;
    static constexpr int kHeight = 39;
    static constexpr int kNumberFont = 3;
    static constexpr int kPopupWidth = 46;
    static constexpr int kPopupYOffset = 15;

    // How the rate is drawn: cIcon::RenderNumber's arguments.
    struct sRATE_DRAW
    {
        int nAlign = 0;
        int nStyle = 0;
        int nValue = 0;
        int x = 0;
        int y = 0;
        int nWidth = 0;
        int nHeight = 0;
        bool bPercent = false;
    };

    cExpEventUI();
    ~cExpEventUI() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notification 0
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override { DeleteScript(); }
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override { ResetDeviceScript(); }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The rate centred on (77, 3) of the window, figures of 30 x 30 in number font 3, a percent sign.
    sRATE_DRAW GetRateDraw() const;
    cButton* GetNormalButton() const { return m_pNormal; }
    cButton* GetHotButton() const { return m_pHot; }

private:
    void Refresh();
    void OnClick(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<EventContents> m_kContents; // the registry's
    cButton* m_pNormal = nullptr;
    cButton* m_pHot = nullptr;
};
