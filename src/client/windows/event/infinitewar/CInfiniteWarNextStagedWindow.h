#pragma once
// The infinite war's next-stage pop-up (type 170, name "InfiniteWarNextStageWindow"), shown three seconds
// after a cleared stage's monsters have gone: the points, the stage cleared and what the next stage wins
// or loses. The party's leader, or a player alone, goes on (OK: the next stage through the stage model)
// or waits; a member reads the member text and both buttons are disabled. The close button closes it;
// Esc does nothing. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

class CInfiniteWarNextStagedWindow : public InfiniteWarPopup
{
public:
    static constexpr int kWindowType = WT_INFINITE_WAR_NEXT_STAGE;
    static constexpr const char* kWindowName = "InfiniteWarNextStageWindow";

    CInfiniteWarNextStagedWindow() { SetWindowName(kWindowName); }

    int GetWindowType() const override { return kWindowType; }

protected:
    sLOOK GetLook() const override;
    std::wstring BuildMessage() override;
    void AddBottomButtons() override;
    void OnBottomButton(size_t nIndex, CInfiniteWarContents& kModel) override;
    void OnCloseButton(CInfiniteWarContents& kModel) override { kModel.ShowNextStageWindow(false); }

private:
    bool m_bLeads = false; // decided at creation
};
