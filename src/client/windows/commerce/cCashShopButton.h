#pragma once
// The cash shop button (type 82, "CashShopButton"): an always-present 45 x 45 window at the bottom right
// that raises game event 39 on a click, which the cash shop model turns into opening or closing the shop.
// An overlay animation plays over the button while it is in its normal look; hovering names the shop with
// its hot key (binding 40) in the tooltip at the window's top-right corner. Esc and hot keys pass it by.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <string>

class cButton;
namespace UI {
class UIEventMng;
}

class cCashShopButton : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_CASHSHOP_BUTTON;
    static constexpr int kSize = 45;
    static constexpr CsPoint kDesignAt{829, 687};
    static constexpr int kToggleEvent = 39;
    static constexpr int kKeyBinding = 40;
    static constexpr int kTooltipKind = 9;
    static constexpr int kAnimationFrames = 8;
    static constexpr float kFrameSeconds = 0.2f;

    cCashShopButton() = default;
    ~cCashShopButton() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    // The base pass first; the button runs its own pass either way (so its look resets when the mouse
    // leaves) and shows the tooltip while the mouse is over it.
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }

    // "<shop name> [<key>]": the dictionary's name of the shop and the key text of binding 40.
    static std::wstring TooltipText();

    cButton* GetButton() const { return m_pButton; }

private:
    void OnClick(UI::UIEventMng* pSender, void* pArgument);
    void ShowTooltip() const;

    cButton* m_pButton = nullptr;
};
