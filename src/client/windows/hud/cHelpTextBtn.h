#pragma once
// The help button (window type 94, "HelpTextBtn"): a 40 x 40 button at the bottom of the screen whose
// glow rises to 0.25 in a second and falls back in half a second, over and over. A click opens the help
// window on the button's topic and scroll position and closes the button. Whoever opens the button gives
// it the topic (SetHelpTarget) right after opening it; no Esc handling. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/common/cButtonGlow.h"

#include <cstdint>

class cButton;

class cHelpTextBtn : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_HELP_TEXT_BUTTON;
    static constexpr int kX = 492, kY = 489, kSize = 40;
    static constexpr float kGlowTop = cButtonGlow::kTop;
    static constexpr uint16_t kGlowFlagMask = cButtonGlow::kFlagMask;

    cHelpTextBtn() = default;
    ~cHelpTextBtn() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // The topic (a help record id) and the body's scroll step the help window opens on.
    void SetHelpTarget(int32_t nTopicID, int nScroll)
    {
        m_nTopicID = nTopicID;
        m_nScroll = nScroll;
    }

    float GetGlowAlpha() const { return m_kGlow.GetAlpha(); }
    bool IsRising() const { return m_kGlow.IsRising(); }
    cButton* GetButton() const { return m_pButton; }
    cSprite* GetGlow() const { return m_kGlow.GetSprite(); }

private:
    cButton* m_pButton = nullptr;
    cButtonGlow m_kGlow;
    int32_t m_nTopicID = 0;
    int m_nScroll = 0;
};
