// cOptionBase: the mouse pass of the frame and the input rules of each item kind.
#include "client/windows/system/option/cOptionBase.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSlider.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include <cwchar>
#include <iterator>
#include <utility>

namespace {

constexpr int kPressed = 2;
constexpr int kClicked = 4;
constexpr int kBattlePlayMode = 2;
constexpr int kBrightnessSlider = 1;

} // namespace

int cOptionBase::Update_ForMouse()
{
    if (IsDragging())
        return 1;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    // A page's OK or cancel closes it: nothing of the page is touched after either.
    for (auto [pButton, pfnAction] : {std::pair{m_pCloseButton, &cOptionBase::OnCancel},
                                      std::pair{m_pOkButton, &cOptionBase::OnOk}}) {
        const int nButton = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        if (nButton == kPressed)
            return nResult;
        if (nButton == kClicked) {
            (this->*pfnAction)();
            return nResult;
        }
    }
    for (size_t i = FirstShownRow(); i < EndShownRow(); ++i)
        m_kItems[i]->Update_ForMouse();
    m_pOpenCombo = m_pNextOpenCombo;
    const CsPoint kRoot = GetRootClient();
    if (g_pCursor != nullptr && g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleBand) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

// --- the items ---

void cOptionBase::sOP_CHECK_RADIO::Update_ForMouse()
{
    if (pButton == nullptr || pButton->Update_ForMouse() != kClicked)
        return;
    // One pending item per group: the one pressed before goes out.
    sOP_CHECK_RADIO* pPending = pOwner->GetPendingRadio();
    if (pPending != nullptr && pPending != this && pPending->nGroup == nGroup)
        pPending->Release();
    pOwner->SetPendingRadio(pButton->IsCheck() ? this : nullptr);
}

void cOptionBase::sOP_COMBO::Update_ForMouse()
{
    if (pCombo == nullptr)
        return;
    const sOP_COMBO* pOpen = pOwner->GetOpenCombo();
    if (pOpen == this) {
        if (pCombo->Update_ForMouse() >= 0)
            pOwner->OnItemChanged(this);
        if (!pCombo->IsOpen())
            pOwner->SetNextOpenCombo(nullptr);
        return;
    }
    // The open list lies over the rows below it: they leave the mouse to it.
    if (pOpen != nullptr)
        return;
    const int nResult = pCombo->Update_ForMouse();
    if (nResult >= 0)
        pOwner->OnItemChanged(this);
    else if (nResult == cComboBox::MOUSE_TOGGLED && pCombo->IsOpen())
        pOwner->SetOpenCombo(this);
}

void cOptionBase::sOP_SLIDER::Update_ForMouse()
{
    if (pSlider == nullptr)
        return;
    const int nResult = pSlider->Update_ForMouse();
    // The graphics page's brightness slider shows its value on the screen while it moves.
    if (nResult == cSlider::RESULT_MOVED && nID == kBrightnessSlider && g_pGameIF != nullptr)
        g_pGameIF->UpdateBrightness();
    if (nResult != cSlider::RESULT_MOVED && nResult != cSlider::RESULT_OVER_THUMB)
        return;
    if (std::swprintf(szValue, std::size(szValue), L"%.2f", static_cast<double>(GetValue())) < 0)
        szValue[0] = L'\0';
    if (g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr)
        g_pTooltipMng->GetTooltip()->SetTextTooltip(ptTooltip.x, ptTooltip.y, 0, 0, szValue, kTooltipPoints);
}

void cOptionBase::sOP_CHECK_BOX::Update_ForMouse()
{
    if (g_nPlayMode == kBattlePlayMode && bAllowedInBattle == 0)
        return;
    bool abBefore[kMaxBoxes] = {};
    for (int i = 0; i < nCount; ++i)
        abBefore[i] = IsChecked(i);
    for (int i = 0; i < nCount; ++i) {
        cCheckBox* pBox = apBox[static_cast<size_t>(i)].get();
        if (pBox == nullptr || pBox->Update_ForMouse() != kClicked)
            continue;
        if (bExclusive != 0) {
            // Radio behaviour: the clicked box is the one checked.
            if (!abBefore[i]) {
                for (auto& pOther : apBox)
                    if (pOther != nullptr)
                        pOther->SetCheck(false);
            }
            pBox->SetCheck(true);
            continue;
        }
        // At least one box stays checked.
        bool bOtherChecked = false;
        for (int j = 0; j < nCount; ++j)
            bOtherChecked = bOtherChecked || (j != i && IsChecked(j));
        pBox->SetCheck(!abBefore[i] || !bOtherChecked);
    }
}
