#include "client/windows/hud/cHelpTextBtn.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/hud/cHelpText.h"
#include "engine/main/scene/NiAlphaProperty.h"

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
    m_pGlow = std::make_unique<cSprite>();
    m_pGlow->Init(GetRoot(), kGlowOffset, kGlowOffset, kGlowSize, kGlowSize, "Help\\Button_Mask.tga", false, 1.0f,
                  1.0f, 1.0f);
    // The glow's alpha property (type code 0) loses the bits outside the mask.
    if (NiAVObject* pQuad = m_pGlow->GetScreen()) {
        if (auto* pAlpha = static_cast<NiAlphaProperty*>(pQuad->GetPropertyByType(NiProperty::TYPE_ALPHA)))
            pAlpha->SetFlags(static_cast<uint16_t>(pAlpha->GetFlags() & kGlowFlagMask));
    }
    m_fAlpha = 0.0f;
    m_bRising = true;
    m_pGlow->SetAlpha(m_fAlpha);
}

void cHelpTextBtn::Destroy()
{
    DeleteScript();
    m_pButton = nullptr;
    if (m_pGlow != nullptr)
        m_pGlow->Delete();
    m_pGlow.reset();
}

void cHelpTextBtn::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (m_bRising) {
        m_fAlpha += fElapsed * kRiseSpeed;
        if (m_fAlpha >= kGlowTop) {
            m_fAlpha = kGlowTop;
            m_bRising = false;
        }
    } else {
        m_fAlpha -= fElapsed * kFallSpeed;
        if (m_fAlpha <= 0.0f) {
            m_fAlpha = 0.0f;
            m_bRising = true;
        }
    }
    if (m_pGlow != nullptr)
        m_pGlow->SetAlpha(m_fAlpha);
}

int cHelpTextBtn::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pButton == nullptr || m_pButton->Update_ForMouse() != kClicked || g_pGameIF == nullptr)
        return nResult;
    if (auto* pHelp = static_cast<cHelpText*>(g_pGameIF->OpenWindow(cHelpText::kWindowType, 0, 0, true));
        pHelp != nullptr && pHelp->GetWindowType() == cHelpText::kWindowType) {
        pHelp->SelectTopic(m_nTopicID);
        pHelp->SetScrollPos(m_nScroll);
    }
    Close(true);
    return nResult;
}

void cHelpTextBtn::Render()
{
    RenderScript();
    if (m_pGlow != nullptr)
        m_pGlow->Render();
}

void cHelpTextBtn::ResetDevice()
{
    ResetDeviceScript();
    if (m_pGlow != nullptr)
        m_pGlow->ResetDevice();
}
