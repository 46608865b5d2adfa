/*
 * Builds a panel with two buttons and runs it off one flag: m_bOn picks the button that is drawn
 * and clicked, and SetState keeps the flag, the buttons' enable state and the opacity in step.
 * Create takes the flag from the global settings; a click flips it and writes it back to them.
 * Update stores the rate that the mouse pass and Render both test through IsActive, so the two
 * passes agree within a frame.
 */
#include "client/windows/system/cSimplification.h"

#include "client/shell/CallRateCounter.h"
#include "client/shell/cResist.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"

void cSimplification::Destroy()
{
    DeleteScript();
    // The control list owns the background, so its pointer is only forgotten, while the two
    // buttons belong to this class and are freed here.
    m_pBackground = nullptr;
    m_pSimplify.reset();
    m_pNormal.reset();
}

namespace {

std::unique_ptr<cButton> MakeStyleButton(cWindow* pParent, int nStyle)
{
    auto pButton = std::make_unique<cButton>();
    pButton->InitTypeString(pParent, cSimplification::kButtonPos.x, cSimplification::kButtonPos.y,
                            cSimplification::kButtonWidth, cSimplification::kButtonHeight, nStyle, L" ", false);
    return pButton;
}

} // namespace

void cSimplification::Create(int /*nValue*/)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kX, kY, kWidth, kHeight, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pBackground = AddSprite(0, 0, kWidth, kHeight, "Simple\\simple_is_best.tga");
    m_pSimplify = MakeStyleButton(m_pBackground, kSimplifyStyle);
    m_pNormal = MakeStyleButton(m_pBackground, kNormalStyle);
    SetState(IsAnySettingOn());
}

bool cSimplification::IsAnySettingOn()
{
    if (g_pResist == nullptr)
        return false;
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    // One setting is enough to count as on: with only bSimplePartners at 1 the panel opens in the
    // on state, and the next click clears all three.
    return kGlobal.bSimpleTamers != 0 || kGlobal.bSimplePartners != 0 || kGlobal.nSimplePersonalStores != 0;
}

void cSimplification::SetAllSettings(bool bOn)
{
    if (g_pResist == nullptr)
        return;
    sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    kGlobal.bSimpleTamers = bOn ? 1 : 0;
    kGlobal.bSimplePartners = bOn ? 1 : 0;
    kGlobal.nSimplePersonalStores = bOn ? 1 : 0;
}

bool cSimplification::IsActive() const
{
    // The kept rate starts at 0, so the panel counts as active until the first Update has stored a
    // real one.
    return m_fRate < kSlowRate || IsAnySettingOn();
}

void cSimplification::SetAlpha(float fAlpha)
{
    for (cSprite* pSprite : {static_cast<cSprite*>(m_pBackground), static_cast<cSprite*>(m_pSimplify.get()),
                             static_cast<cSprite*>(m_pNormal.get())})
        if (pSprite != nullptr)
            pSprite->SetAlpha(fAlpha);
}

void cSimplification::SetState(bool bOn)
{
    m_bOn = bOn;
    if (m_pSimplify != nullptr)
        m_pSimplify->SetEnable(!bOn);
    if (m_pNormal != nullptr)
        m_pNormal->SetEnable(bOn);
    SetAlpha(bOn ? kOnAlpha : 1.0f);
}

void cSimplification::Update(float* /*pfElapsed*/)
{
    m_fRate = GetCallRate();
    if (m_bOn)
        SetAlpha(kOnAlpha);
}

int cSimplification::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || !IsActive())
        return 0;
    cButton* pButton = GetCurrentButton();
    if (pButton != nullptr && pButton->Update_ForMouse() == 4) {
        // SetState flips m_bOn first, so the next line writes the new state. From off, a click
        // gives m_bOn true and three settings at 1, which keeps IsActive true even at a rate of
        // 60.
        SetState(!m_bOn);
        SetAllSettings(m_bOn);
    }
    return nResult;
}

void cSimplification::Render()
{
    if (!IsActive())
        return;
    RenderScript();
    if (cButton* pButton = GetCurrentButton())
        pButton->Render();
}

void cSimplification::ResetDevice()
{
    ResetDeviceScript();
    for (cButton* pButton : {m_pSimplify.get(), m_pNormal.get()})
        if (pButton != nullptr)
            pButton->ResetDevice();
}
