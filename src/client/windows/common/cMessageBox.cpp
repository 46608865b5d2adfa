/*
 * Covers the box's teardown, drawing and answering. Every answer passes through OnOk or OnCancel,
 * which share m_bHandled, so the two together run at most one action in the box's life.
 */
#include "client/windows/common/cMessageBox.h"

#include "client/ui/cButton.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/common/MessageBoxLayout.h"

namespace {

constexpr int LINE_GAP = 2;
constexpr int SINGLE_LINE_TOP = 48;
constexpr int BODY_TOP = 33;
constexpr int CENTRED_BODY_X = 178;
constexpr int LEFT_BODY_X = 20;

} // namespace

cMessageBox::~cMessageBox()
{
    Destroy();
}

void cMessageBox::Destroy()
{
    // The controls own the buttons, so these pointers are dropped before DeleteScript.
    m_pOkButton = nullptr;
    m_pCancelButton = nullptr;
    DeleteScript();
    m_kBody.Delete();
    m_pTimerBar.reset();
}

void cMessageBox::Render()
{
    RenderScript();
    const CsPoint kPos = GetRootClient();
    // A body of one line starts 15 lower than a longer one.
    const int nTop = kPos.y + (m_kBody.GetSize() == 1 ? SINGLE_LINE_TOP : BODY_TOP);
    if (m_bCentred)
        m_kBody.Render(kPos.x + CENTRED_BODY_X, nTop, LINE_GAP, static_cast<int>(cText::ALIGN_CENTER));
    else
        m_kBody.Render(kPos.x + LEFT_BODY_X, nTop, LINE_GAP, static_cast<int>(cText::ALIGN_LEFT));
    if (m_pTimerBar != nullptr)
        m_pTimerBar->Render();
}

void cMessageBox::ResetDevice()
{
    ResetDeviceScript();
    m_kBody.ResetDevice();
    if (m_pTimerBar != nullptr)
        m_pTimerBar->ResetDevice();
}

void cMessageBox::OnOk(bool bForced)
{
    if (!bForced && m_pOkButton == nullptr) {
        // Passing true stops the two methods from calling each other endlessly on a box without
        // buttons.
        OnCancel(true);
        return;
    }
    if (m_bHandled)
        return;
    // Set before the action, so an action that answers this box again does nothing.
    m_bHandled = true;
    RunOkAction();
}

void cMessageBox::OnCancel(bool bForced)
{
    if (!bForced && m_pCancelButton == nullptr) {
        OnOk(true);
        return;
    }
    if (m_bHandled)
        return;
    m_bHandled = true;
    RunCancelAction();
}
