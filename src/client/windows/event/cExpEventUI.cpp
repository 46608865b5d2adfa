/*
 * Shows the bonus rate of an experience event on one of two buttons that cover the same rectangle.
 * Refresh, run at creation and on each exp notification, shows the button that matches the model's
 * style and hides the other. Render reads the rate from the model on every call, so the number
 * needs no refresh of its own. A click on either button ends in OnClick, which may open the
 * explanation pop-up.
 */
#include "client/windows/event/cExpEventUI.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/common/cPopUpWindow.h"

namespace {

constexpr int kRateCentreX = 77;
constexpr int kRateTop = 3;
constexpr int kFigureSize = 30;
constexpr int kStyleNormal = 1;
constexpr int kStyleHot = 2;
constexpr int kAlignCentre = 1;
constexpr int kButtonClick = 1;

} // namespace

cExpEventUI::cExpEventUI() : m_kContents(this, {EventContents::NOTIFY_EXP})
{
}

cExpEventUI::~cExpEventUI()
{
    DeleteScript();
}

bool cExpEventUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cExpEventUI::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pNormal = AddButton(0, 0, kWidth, kHeight, kWidth, 0, "Event\\ExeEvent.tga", UI_SOUND_NONE);
    m_pHot = AddButton(0, 0, kWidth, kHeight, kWidth, 0, "Event\\ExeHotEvent.tga", UI_SOUND_NONE);
    for (cButton* pButton : {m_pNormal, m_pHot}) {
        if (pButton != nullptr)
            pButton->AddEvent(kButtonClick, this, &cExpEventUI::OnClick);
    }
    Refresh();
}

void cExpEventUI::Refresh()
{
    // Both buttons must exist, since each known style sets the visibility of the two together.
    if (m_kContents == nullptr || m_pNormal == nullptr || m_pHot == nullptr)
        return;
    // Other styles leave the icons as they are (both shown right after creation).
    switch (m_kContents->GetExpIconStyle()) {
    case kStyleNormal:
        m_pNormal->SetVisible(true);
        m_pHot->SetVisible(false);
        break;
    case kStyleHot:
        m_pNormal->SetVisible(false);
        m_pHot->SetVisible(true);
        break;
    default:
        break;
    }
}

void cExpEventUI::Notify(const int& nNotifyID, ContentsStream&)
{
    if (nNotifyID == EventContents::NOTIFY_EXP)
        Refresh();
}

// The hidden button is skipped because it lies under the same cursor position as the shown one.
// Once the base class has accepted the mouse, the result is never 0, so the window keeps the mouse
// even where no button reports a click.
int cExpEventUI::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    for (cButton* pButton : {m_pNormal, m_pHot}) {
        if (pButton != nullptr && pButton->IsVisible() && pButton->Update_ForMouse() == 4)
            return 1;
    }
    return nResult;
}

void cExpEventUI::OnClick(UI::UIEventMng*, void*)
{
    if (g_pGameIF == nullptr || g_pPopUpWindow == nullptr || m_kContents == nullptr)
        return;
    // A second value of 0 means there is nothing to explain, and the click has no effect.
    if (m_kContents->GetExpSecondValue() == 0)
        return;
    const CsPoint kRoot = GetRootClient();
    g_pPopUpWindow->SetPopup(kRoot.x, kRoot.y, kPopupWidth, kPopupYOffset, cPopUpWindow::KIND_EXP_EVENT,
                             m_kContents->GetExpRate(), m_kContents->GetExpSecondValue());
}

// Works in screen coordinates: with the window's client area at (878, 691), the centre of the
// number is at x 955 and its top at y 694. Without a model the rate is 0, so the result can be
// used before binding.
cExpEventUI::sRATE_DRAW cExpEventUI::GetRateDraw() const
{
    const CsPoint kRoot = GetRootClient();
    sRATE_DRAW kDraw;
    kDraw.nAlign = kAlignCentre;
    kDraw.nStyle = kNumberFont;
    kDraw.nValue = m_kContents != nullptr ? m_kContents->GetExpRate() : 0;
    kDraw.x = kRoot.x + kRateCentreX;
    kDraw.y = kRoot.y + kRateTop;
    kDraw.nWidth = kFigureSize;
    kDraw.nHeight = kFigureSize;
    kDraw.bPercent = true;
    return kDraw;
}

void cExpEventUI::Render()
{
    RenderScript();
    if (g_pIcon == nullptr || m_kContents == nullptr)
        return;
    // The number is drawn after the buttons; in the other order the icon would cover it.
    const sRATE_DRAW kDraw = GetRateDraw();
    g_pIcon->RenderNumber(kDraw.nAlign, kDraw.nStyle, kDraw.nValue, kDraw.x, kDraw.y, kDraw.nWidth, kDraw.nHeight,
                          kDraw.bPercent);
}
