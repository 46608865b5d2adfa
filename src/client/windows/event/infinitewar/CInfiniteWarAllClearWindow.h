#pragma once
// The infinite war's all-clear pop-up (type 171, "InfiniteWarAllClearWindow"), shown three seconds after
// the last stage's monsters have gone: the points and the map the player returns to, and a leave button
// that ends the war through the stage model. Close and Esc close it. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

class CInfiniteWarAllClearWindow : public InfiniteWarPopup
{
public:
    static constexpr int kWindowType = WT_INFINITE_WAR_ALL_CLEAR;
    static constexpr const char* kWindowName = "InfiniteWarAllClearWindow";

    CInfiniteWarAllClearWindow() { SetWindowName(kWindowName); }

    int GetWindowType() const override { return kWindowType; }
    bool OnEscape() override; // closes through the model; the key is used either way

protected:
    sLOOK GetLook() const override;
    std::wstring BuildMessage() override;
    void AddBottomButtons() override;
    void OnBottomButton(size_t, CInfiniteWarContents& kModel) override { kModel.SendLeave(); }
    void OnCloseButton(CInfiniteWarContents& kModel) override { kModel.ShowAllClearWindow(false); }
};
