/*
 * Shows a glowing button that, when clicked, opens the help window, passes it the stored topic and
 * scroll step, and then closes itself. The target is read only at the click, so it may be set
 * after the button is created.
 */
#include "client/windows/hud/cHelpTextBtn.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/hud/cHelpText.h"

namespace {

constexpr int kGlowOffset = -3, kGlowSize = 46;
constexpr int kClicked = 4;

} // namespace

cHelpTextBtn::~cHelpTextBtn()
{
    if (IsCreated())
        Destroy();
}

void cHelpTextBtn::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kX, kY, kSize, kSize, false, ANCHOR_CENTER, ANCHOR_FAR_EDGE);
    m_pButton = AddButton(0, 0, kSize, kSize, kSize, 0, "Help\\Button.tga", UI_SOUND_NONE);
    // The 40-pixel button plus 3 on either side gives 46, so the glow sticks out evenly around it.
    m_kGlow.Init(GetRoot(), kGlowOffset, kGlowOffset, kGlowSize, kGlowSize);
}

void cHelpTextBtn::Destroy()
{
    DeleteScript();
    m_pButton = nullptr;
    m_kGlow.Delete();
}

void cHelpTextBtn::Update(float* pfElapsed)
{
    m_kGlow.Update(pfElapsed != nullptr ? *pfElapsed : 0.0f);
}

int cHelpTextBtn::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pButton == nullptr || m_pButton->Update_ForMouse() != kClicked || g_pGameIF == nullptr)
        return nResult;
    if (auto* pHelp = static_cast<cHelpText*>(g_pGameIF->OpenWindow(cHelpText::kWindowType, 0, 0, true));
        pHelp != nullptr && pHelp->GetWindowType() == cHelpText::kWindowType) {
        // SelectTopic resets the scroll when it shows a new page, so the step must follow it.
        pHelp->SelectTopic(m_nTopicID);
        pHelp->SetScrollPos(m_nScroll);
    }
    // The button closes even when the help window couldn't be opened.
    Close(true);
    return nResult;
}

void cHelpTextBtn::Render()
{
    RenderScript();
    m_kGlow.Render();
}

void cHelpTextBtn::ResetDevice()
{
    ResetDeviceScript();
    m_kGlow.ResetDevice();
}
