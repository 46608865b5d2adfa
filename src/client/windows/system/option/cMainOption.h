#pragma once
// The option hub (window 67, "MainOption"), opened from the main menu or by Esc with nothing else to
// close: four buttons open the interface, graphics, sound and key-binding pages (each closes the hub, and
// every page reopens it when it closes), one logs out and one quits. Logout and quit are refused in
// battle (16002); otherwise the player's characters stop and the count-down box 99998 or 99999 opens,
// carrying the experience event's value (game event 99) for its text. The window manager refuses the
// hub while a page (68-72) is shown.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <array>

class cButton;

class cMainOption : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_MAIN_OPTION;
    static constexpr int kWidth = 267;
    static constexpr int kHeight = 329;
    static constexpr int kMsgInBattle = 16002;
    static constexpr int kLogoutBox = 99998;
    static constexpr int kQuitBox = 99999;
    static constexpr int kBoxButtons = 3;  // the count-down boxes' button set
    // The buttons in the order the mouse pass asks them.
    enum eBUTTON : int { BT_CLOSE, BT_INTERFACE, BT_GRAPHIC, BT_SOUND, BT_MACRO, BT_LOGOUT, BT_QUIT, BT_COUNT };

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    bool OnEscape() override;  // closes with the close sound

    // Logout (99998) or quit (99999): refused in battle, else the characters stop, the box opens with the
    // event's value and the hub closes.
    void AskLeave(int nBoxCode);
    cButton* GetButton(int nButton) const { return m_apButton[static_cast<size_t>(nButton)]; }

private:
    void RunButton(int nButton);

    std::array<cButton*, BT_COUNT> m_apButton{};  // in the controls, which own them
};
