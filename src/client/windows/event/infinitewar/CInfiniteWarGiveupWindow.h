#pragma once
// The infinite war's give-up pop-up (type 168, "InfiniteWarGiveupWindow"): confirms giving the war up and
// tells the points kept and the map the player returns to. OK sends the give-up through the stage model;
// cancel, close, Esc and walking 500 units or more from the talked NPC close it. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

class CInfiniteWarGiveupWindow : public InfiniteWarPopup
{
public:
    static constexpr int kWindowType = WT_INFINITE_WAR_GIVEUP;
    static constexpr const char* kWindowName = "InfiniteWarGiveupWindow";

    CInfiniteWarGiveupWindow() { SetWindowName(kWindowName); }

    int GetWindowType() const override { return kWindowType; }
    bool OnEscape() override; // closes through the model; the key is used either way

protected:
    sLOOK GetLook() const override;
    std::wstring BuildMessage() override;
    void AddBottomButtons() override;
    void OnBottomButton(size_t nIndex, CInfiniteWarContents& kModel) override;
    void OnCloseButton(CInfiniteWarContents& kModel) override { kModel.ShowGiveupWindow(false); }
    bool CloseWhenOutOfRange() override;
};
