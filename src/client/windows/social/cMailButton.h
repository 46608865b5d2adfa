#pragma once
// The new-mail button (type 101, "MailButton"): the letter at the bottom of the screen, under a pulsing
// glow, that the mail model opens when a mail arrives. A click takes the oldest alarm off the alarm queue
// (the player has seen the mail it announced), opens the letter (cMail, 100) and closes the button. It
// reads nothing of the model but needs it to exist. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/common/cButtonGlow.h"

class MailContents;
class cButton;

class cMailButton : public cBaseWindow, public IUIContentObserver<MailContents>
{
public:
    static constexpr int kWindowType = WT_MAIL_BUTTON;
    static constexpr const char* kWindowName = "MailButton";
    static constexpr int kX = 483, kY = 520, kWidth = 112, kHeight = 66;
    static constexpr int kButtonWidth = 74, kButtonHeight = 48;
    static constexpr int kGlowOffset = -3;

    cMailButton();
    ~cMailButton() override;

    // --- cBaseWindow ---
    bool BindContents() override;  // content 9, no notification
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;  // built once
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // The button's click: the oldest alarm goes, the letter opens unless it is shown.
    void OpenMail();

    cButton* GetButton() const { return m_pButton; }
    const cButtonGlow& GetGlow() const { return m_kGlow; }

private:
    ContentsBinding<MailContents> m_kContents;  // the registry's
    cButton* m_pButton = nullptr;                // the script's
    cButtonGlow m_kGlow;
};
