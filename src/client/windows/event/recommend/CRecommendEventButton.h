#pragma once
// The friend recommendation event's button (window type 110, "RecommendEventButton"): a 41 x 41 button
// at the lower right of the screen, open while the event runs; a click opens the event
// (CRecommendEvent_Contents::OpenEvent). It stays through flow changes and leaves Esc unhandled.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"

class CRecommendEvent_Contents;
class cButton;

class CRecommendEventButton : public cBaseWindow, public IUIContentObserver<CRecommendEvent_Contents>
{
public:
    static constexpr int kWindowType = WT_RECOMMEND_EVENT_BUTTON;
    static constexpr int kDesignX = 966;
    static constexpr int kDesignY = 543;
    static constexpr int kSize = 41;

    CRecommendEventButton();
    ~CRecommendEventButton() override;

    // --- cBaseWindow ---
    bool BindContents() override; // no notifications
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override { DeleteScript(); }
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    cButton* GetButton() const { return m_pButton; }

private:
    void OnClick(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<CRecommendEvent_Contents> m_kContents; // the registry's
    cButton* m_pButton = nullptr;                           // in the controls, which own it
};
