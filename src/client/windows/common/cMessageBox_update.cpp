/*
 * Runs a message box while it is open: the frame update picks one behaviour from the box's code,
 * and the mouse update turns button clicks into a result. Both report through m_nResult, which
 * leaves RESULT_OPEN when the box is answered, cancelled or out of time; nothing here closes the
 * window itself. Timed boxes share CountDown, and the logout and exit boxes also rewrite their
 * text as the seconds pass.
 */
#include "client/windows/common/cMessageBox.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/common/MessageBoxLayout.h"
#include "client/windows/common/PlayerChecks.h"

#include "client/shell/IMessageBoxes.h"

#include <string>

namespace {

// The message shown when a request box is cancelled because another request is under way.
constexpr int BUSY_MESSAGE_CODE = 30024;
// The box that stays only while the player is near the object its V1 names.
constexpr int NEARBY_CODE = 30018;
constexpr float NEARBY_DISTANCE = 1500.0f;
// The timed box that keeps its bar still.
constexpr int STILL_BAR_CODE = 30492;
using MessageBoxLayout::EXIT_CODE;
using MessageBoxLayout::LOGOUT_CODE;
constexpr int CLICKED = 4;  // a button's answer to a completed press and release

void ReplaceAll(std::wstring& kText, const wchar_t* szTag, const std::wstring& kValue)
{
    const std::wstring kTag = szTag;
    // The search resumes behind the inserted value, so a value that itself contains the tag is not
    // replaced again and the loop ends.
    for (size_t nAt = kText.find(kTag); nAt != std::wstring::npos; nAt = kText.find(kTag, nAt + kValue.size()))
        kText.replace(nAt, kTag.size(), kValue);
}

} // namespace

void cMessageBox::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (MessageBoxLayout::CancelsWhenBusy(m_nCode) && IsPlayerDataBusy()) {
        m_nResult = RESULT_CANCEL;
        PrintMessageByCode(BUSY_MESSAGE_CODE);
        return;
    }
    if (m_nCode == NEARBY_CODE) {
        float fDistance = 0.0f;
        // A lookup that fails counts as out of range, as && then skips the distance test; exactly
        // 1500 is still near.
        const bool bNear = GetTamerDistanceTo(m_nValue1, fDistance) && fDistance <= NEARBY_DISTANCE;
        if (!bNear) {
            m_nResult = RESULT_CANCEL;
            return;
        }
        CountDown(fElapsed, true, RESULT_CANCEL);
        return;
    }
    if (MessageBoxLayout::CancelsAtTimeout(m_nCode)) {
        CountDown(fElapsed, true, RESULT_CANCEL);
        return;
    }
    if (m_nCode == STILL_BAR_CODE) {
        CountDown(fElapsed, false, RESULT_CANCEL);
        return;
    }
    if (m_nCode == LOGOUT_CODE || m_nCode == EXIT_CODE) {
        CountDown(fElapsed, true, RESULT_OK);
        // The text is parsed again only when the whole second changes: with 10 shown, 9.98 left
        // truncates to 9 and causes a rebuild, while 9.5 on a later frame does not. A box that has
        // just ended keeps its last text.
        if (m_nResult == RESULT_OPEN && static_cast<int>(m_fTimeLeft) != m_nValue1) {
            m_nValue1 = static_cast<int>(m_fTimeLeft);
            RebuildCountDownText();
        }
    }
}

void cMessageBox::CountDown(float fElapsed, bool bMoveBar, int nResultAtEnd)
{
    m_fTimeLeft -= fElapsed;
    if (m_fTimeLeft < 0.0f) {
        m_nResult = nResultAtEnd;
        return;
    }
    if (bMoveBar && m_pTimerBar != nullptr)
        m_pTimerBar->SetBarPos(static_cast<int>(m_fTimeLeft));
}

void cMessageBox::RebuildCountDownText()
{
    std::wstring kText = GetUIText(m_nCode == LOGOUT_CODE ? "IN_GAME_LOGOUT_MESSAGE" : "IN_GAME_EXIT_MESSAGE");
    ReplaceAll(kText, L"#time#", std::to_wstring(m_nValue1));
    if (m_nValue2 > 0) {
        std::wstring kExperience = GetUIText("IN_GAME_NEXT_EXP_MESSAGE");
        ReplaceAll(kExperience, L"#value#", std::to_wstring(m_nValue2));
        kText += kExperience;
    }
    ParseBody(kText.c_str(), MessageBoxLayout::STANDARD_WRAP);
}

int cMessageBox::Update_ForMouse()
{
    const int nState = cBaseWindow::Update_ForMouse();
    // A click on OK skips the cancel button's update for this frame, so one call cannot give both
    // results.
    if (m_pOkButton != nullptr && m_pOkButton->Update_ForMouse() == CLICKED)
        m_nResult = RESULT_OK;
    else if (m_pCancelButton != nullptr && m_pCancelButton->Update_ForMouse() == CLICKED)
        m_nResult = RESULT_CANCEL;
    return nState;
}
