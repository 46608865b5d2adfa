// cOptionBase: drawing the frame and the rows. Rows are 29 pixels apart from (35, 87) in the window; each
// kind places its controls from its row's origin, and an open combo is drawn after every row so that its
// list covers the rows below it.
#include "client/windows/system/option/cOptionBase.h"

#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cSlider.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

namespace {

constexpr int kControlX = 175;  // a row's control, from the row's origin
constexpr int kControlY = -6;
constexpr int kTitleX = 60;
constexpr int kValueX = 272;
constexpr CsPoint kLeftEnd{194, 11};
constexpr CsPoint kRightEnd{334, 11};
constexpr CsPoint kBar{184, 5};
constexpr int kTooltipAbove = 30;
constexpr int kBoxesX = 215;
constexpr int kBoxStep = 100;
constexpr CsPoint kBoxFromText{30, -2};

void Draw(const std::unique_ptr<cText>& pText, int x, int y)
{
    if (pText != nullptr)
        pText->RenderAt(x, y);
}

// A control moves only when its row moved (its absolute place is also what the mouse pass tests).
template <class T> void PlaceAndDraw(T& kControl, int x, int y)
{
    if (kControl.GetClient() != CsPoint{x, y})
        kControl.SetPos(x, y);
    kControl.Render();
}

} // namespace

void cOptionBase::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    int y = kRoot.y + kFirstRow.y;
    for (size_t i = FirstShownRow(); i < EndShownRow(); ++i, y += kRowStep)
        m_kItems[i]->Render(kRoot.x + kFirstRow.x, y);
    if (m_pOpenCombo != nullptr)
        m_pOpenCombo->RenderRow(m_ptOpenCombo.x, m_ptOpenCombo.y);
}

void cOptionBase::sOP_BASE::Render(int x, int y)
{
    Draw(pLabel, x, y);
}

void cOptionBase::sOP_TITLE::Render(int x, int y)
{
    Draw(pLabel, x + kTitleX, y);
}

void cOptionBase::sOP_CHECK_RADIO::Render(int x, int y)
{
    Draw(pLabel, x, y);
    if (pButton != nullptr)
        PlaceAndDraw(*pButton, x + kControlX, y + kControlY);
    Draw(pValue, x + kValueX, y);
}

void cOptionBase::sOP_COMBO::Render(int x, int y)
{
    if (pOwner->GetOpenCombo() == this) {
        pOwner->SetOpenComboPos({x, y});
        return;
    }
    RenderRow(x, y);
}

void cOptionBase::sOP_COMBO::RenderRow(int x, int y)
{
    Draw(pLabel, x, y);
    if (pCombo != nullptr)
        pCombo->RenderAt(x + kControlX, y + kControlY);
}

void cOptionBase::sOP_SLIDER::Render(int x, int y)
{
    Draw(pLabel, x, y);
    Draw(pLeft, x + kLeftEnd.x, y + kLeftEnd.y);
    Draw(pRight, x + kRightEnd.x, y + kRightEnd.y);
    if (pBar != nullptr)
        pBar->RenderAt(x + kBar.x, y + kBar.y);
    if (pSlider == nullptr)
        return;
    pSlider->SetPosRender(x + kControlX, y + kControlY);
    const CsPoint kThumb = pSlider->GetThumbPos();
    ptTooltip = {x + kControlX + kThumb.x, y + kControlY + kThumb.y - kTooltipAbove};
}

void cOptionBase::sOP_CHECK_BOX::Render(int x, int y)
{
    Draw(pLabel, x, y);
    int xBox = x + kBoxesX;
    for (int i = 0; i < nCount; ++i, xBox += kBoxStep) {
        Draw(apText[static_cast<size_t>(i)], xBox, y);
        if (apBox[static_cast<size_t>(i)] != nullptr)
            PlaceAndDraw(*apBox[static_cast<size_t>(i)], xBox + kBoxFromText.x, y + kBoxFromText.y);
    }
}
