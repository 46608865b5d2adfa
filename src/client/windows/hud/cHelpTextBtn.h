#pragma once
// The help button (window type 94, "HelpTextBtn"): a 40 x 40 button at the bottom of the screen whose
// glow rises to 0.25 in a second and falls back in half a second, over and over. A click opens the help
// window on the button's topic and scroll position and closes the button. Whoever opens the button gives
// it the topic (SetHelpTarget) right after opening it; no Esc handling. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"

#include <cstdint>
#include <memory>

class cButton;

class cHelpTextBtn : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_HELP_TEXT_BUTTON;
    static constexpr int kX = 492, kY = 489, kSize = 40;
    static constexpr float kGlowTop = 0.25f;
    static constexpr float kRiseSpeed = 0.25f;  // per second
    static constexpr float kFallSpeed = 0.5f;
    static constexpr uint16_t kGlowFlagMask = 0xFE1F;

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

    float GetGlowAlpha() const { return m_fAlpha; }
    bool IsRising() const { return m_bRising; }
    cButton* GetButton() const { return m_pButton; }
    cSprite* GetGlow() const { return m_pGlow.get(); }

private:
    cButton* m_pButton = nullptr;
    std::unique_ptr<cSprite> m_pGlow;
    float m_fAlpha = 0.0f;
    bool m_bRising = true;
    int32_t m_nTopicID = 0;
    int m_nScroll = 0;
};
