#pragma once
// The main bar (window type 1): the row of eight menu buttons at the bottom right of the game screen over
// a thin strip along the bottom edge. Each button opens a window or a main-bar menu; the hovered button
// names itself in a text tooltip, with the key bound to its action where it has one. Anchored to the
// right and bottom edges; not movable. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"

#include <array>
#include <memory>

class cButton;

class cMainBar : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_MAINBAR;
    // The buttons, in the order they stand.
    enum eBUTTON : int {
        BUTTON_EVENT = 0,
        BUTTON_SEAL_MASTER,
        BUTTON_ENCYCLOPEDIA,
        BUTTON_BAG,
        BUTTON_MISSION,
        BUTTON_COMMUNITY,
        BUTTON_STORE,
        BUTTON_OPTION,
        BUTTON_COUNT
    };

    cMainBar() = default;
    ~cMainBar() override;

    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override { (void)pfElapsed; }
    // The buttons asked in the order event, encyclopedia, seal master, bag, mission, community, store,
    // option; the first that reports a mouse state shows its tooltip and acts on a click.
    int Update_ForMouse() override;
    void Render() override;  // the strip, then the controls
    void ResetDevice() override;

    // Enables or disables one button (the partner's death and return switch the seal master).
    void SetButtonEnable(int nIndex, bool bEnable);
    cButton* GetButton(int nIndex) const;
    cSprite* GetStrip() const { return m_pStrip.get(); }

private:
    void OnClick(int nIndex);
    void ShowTooltip(int nIndex);
    void ToggleBag();
    void ToggleEncyclopedia();

    std::unique_ptr<cSprite> m_pStrip;                // owned
    std::array<cButton*, BUTTON_COUNT> m_apButton{};  // the control list owns them
};
