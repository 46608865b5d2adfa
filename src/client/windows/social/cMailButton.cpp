/*
 * Runs the new-mail button from its single build to the click that ends it. The window's script
 * draws the button and a separate glow object is drawn after it, so updates, drawing, device
 * resets and deletion are each passed on to the glow by hand. A click takes one alarm off the
 * queue, brings up the letter window and closes this one.
 */
#include "client/windows/social/cMailButton.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/MailContents.h"
#include "client/windows/system/cAlime.h"

namespace {

constexpr int kClicked = 4;
constexpr int kLetterWindow = WT_MAIL;

} // namespace

cMailButton::cMailButton() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

cMailButton::~cMailButton()
{
    Destroy();
}

bool cMailButton::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cMailButton::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kX, kY, kWidth, kHeight, false, ANCHOR_CENTER, ANCHOR_FAR_EDGE);
    m_pButton = AddButton(0, 0, kButtonWidth, kButtonHeight, 0, kHeight, "Mail\\Post.tga", UI_SOUND_NONE);
    m_kGlow.Init(GetRoot(), kGlowOffset, kGlowOffset, kButtonWidth, kButtonHeight);
}

void cMailButton::Destroy()
{
    DeleteScript();
    // The script owns the button, so the pointer is cleared along with it and Update_ForMouse
    // finds null instead of a deleted control.
    m_pButton = nullptr;
    m_kGlow.Delete();
}

void cMailButton::Update(float* pfElapsed)
{
    m_kGlow.Update(pfElapsed != nullptr ? *pfElapsed : 0.0f);
}

int cMailButton::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pButton == nullptr || m_pButton->Update_ForMouse() != kClicked)
        return nResult;
    OpenMail();
    Close(true);
    return nResult;
}

void cMailButton::OpenMail()
{
    if (g_pAlime != nullptr)
        g_pAlime->RemoveOldest();
    if (g_pGameIF != nullptr && !g_pGameIF->IsShowWindow(kLetterWindow))
        g_pGameIF->OpenWindow(kLetterWindow, 0, 0, true);
}

void cMailButton::Render()
{
    RenderScript();
    m_kGlow.Render();
}

void cMailButton::ResetDevice()
{
    ResetDeviceScript();
    m_kGlow.ResetDevice();
}
