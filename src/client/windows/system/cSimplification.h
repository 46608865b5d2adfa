#pragma once
// The simplified-view toggle (window type 130, "Simplification"): a small panel in the screen's
// bottom-right corner whose one button sets the three simplified-view settings of the global settings
// record (other tamers, other partners, personal shops) together, and whose other button clears them.
// The panel shows itself only while the interface runs slowly (below 30 frames a second) or while the
// simplified view is on, so that it can always be turned off again. The in-game flow opens it.
//
// The rate is read once a frame (Update) and kept: the rate counter counts its own calls, so reading it
// in both passes would count every frame twice. One rule serves both passes: hidden and deaf while the
// kept rate is 30 or more and all three settings are 0.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <memory>

class cButton;
class cSprite;

class cSimplification : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_SIMPLIFICATION;
    static constexpr const char* kWindowName = "Simplification";
    static constexpr int kX = 940;
    static constexpr int kY = 614;
    static constexpr int kWidth = 143;
    static constexpr int kHeight = 36;
    static constexpr int kButtonWidth = 77;
    static constexpr int kButtonHeight = 24;
    static constexpr CsPoint kButtonPos{65, 6};  // on the background
    static constexpr int kSimplifyStyle = 26;
    static constexpr int kNormalStyle = 27;
    static constexpr float kSlowRate = 30.0f;    // the panel shows below this many frames a second
    static constexpr float kOnAlpha = 0.5f;

    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;  // reads the frame rate once
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { CloseNoSound(); }

    // The panel draws and takes the mouse (the rule above).
    bool IsActive() const;
    bool IsOn() const { return m_bOn; }
    float GetRate() const { return m_fRate; }
    cButton* GetSimplifyButton() const { return m_pSimplify.get(); }
    cButton* GetNormalButton() const { return m_pNormal.get(); }
    // The button the current state offers: normal view while on, simplify while off.
    cButton* GetCurrentButton() const { return m_bOn ? m_pNormal.get() : m_pSimplify.get(); }
    cSprite* GetBackground() const { return m_pBackground; }

    // Any of the three settings is on.
    static bool IsAnySettingOn();
    // All three settings to 1 (on) or 0.
    static void SetAllSettings(bool bOn);

private:
    void SetState(bool bOn);
    void SetAlpha(float fAlpha);

    cSprite* m_pBackground = nullptr;     // owned by the control list
    std::unique_ptr<cButton> m_pSimplify;  // owned: only the current state's button is drawn
    std::unique_ptr<cButton> m_pNormal;
    bool m_bOn = false;
    float m_fRate = 0.0f;
};
