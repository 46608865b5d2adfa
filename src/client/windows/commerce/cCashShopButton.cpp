/*
 * Shows one animated icon button in a small window and turns a completed click into a game event.
 * Create builds the button and binds OnClick to it, Update advances the window's script, and
 * Update_ForMouse feeds the button and raises the tooltip on hover. The button goes away with the
 * script, so Destroy only has to forget the pointer after DeleteScript.
 */
#include "client/windows/commerce/cCashShopButton.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"

#include "base/StringFormat.h"

#include <iterator>

namespace {

constexpr char kTexture[] = "Cash\\Shop\\Store_Button_Icon.tga";
constexpr char kAnimation[] = "Cash\\Shop\\Store_Button_Icon_ani.tga";
constexpr int kButtonOver = 1;
constexpr int kButtonClicked = 1; // the button's UI event of a completed click
constexpr int kNormalLookOnly = cButton::STATE_NORMAL;

} // namespace

cCashShopButton::~cCashShopButton()
{
    Destroy();
}

void cCashShopButton::Destroy()
{
    DeleteScript();
    m_pButton = nullptr;
}

void cCashShopButton::Create(int)
{
    if (!BeginCreate())
        return;
    // The window has no background texture of its own; the button covers its whole area.
    InitScript(nullptr, kDesignAt.x, kDesignAt.y, kSize, kSize, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pButton = AddButton(0, 0, kSize, kSize, kSize, 0, kTexture, UI_SOUND_NONE);
    // Eight frames of 0.2 seconds each make one round of the overlay last 1.6 seconds.
    m_pButton->SetAnimation(0, 0, kSize, kSize, kAnimation, nullptr, kAnimationFrames, false, kSize, kSize,
                            cSpriteAni::SOURCE_CELLS, kAnimationFrames);
    m_pButton->SetAniFrameTime(kFrameSeconds);
    m_pButton->SetStateMask(kNormalLookOnly, true);
    m_pButton->AddEvent(kButtonClicked, this, &cCashShopButton::OnClick);
}

void cCashShopButton::Update(float* pfElapsed)
{
    // A null elapsed time counts as no time passed, so the animation stands still for that call.
    UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f);
}

int cCashShopButton::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    const int nButton = m_pButton != nullptr ? m_pButton->Update_ForMouse() : 0;
    // A zero from the base pass suppresses the tooltip even when the button reports the mouse over
    // it.
    if (nResult == 0)
        return 0;
    if (nButton == kButtonOver)
        ShowTooltip();
    return nResult;
}

std::wstring cCashShopButton::TooltipText()
{
    wchar_t szKey[64] = {};
    // The buffer starts zeroed, so it reads as an empty text if no key name is written into it.
    cGameInput::GetKeyName(g_pGameInput != nullptr ? g_pGameInput->GetBindings() : nullptr, kKeyBinding, szKey,
                           std::size(szKey));
    std::wstring strText;
    FormatW(strText, L"%s [%s]", TranslateKorToEng(L"캐시 샾"), szKey);
    return strText;
}

void cCashShopButton::ShowTooltip() const
{
    cTooltip* pTooltip = hud_frames::MainTooltip();
    if (pTooltip == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    // Adding the root's width of 45 to its left edge gives the right edge; the zero width and
    // height make the anchor a point.
    pTooltip->SetTextTooltip(kRoot.x + GetRootSize().x, kRoot.y, 0, 0, TooltipText().c_str(), kTooltipKind);
}

void cCashShopButton::OnClick(UI::UIEventMng*, void*)
{
    FireGameEvent(kToggleEvent, nullptr);
}
