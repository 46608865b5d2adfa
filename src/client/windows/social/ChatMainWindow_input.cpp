/*
 * Keeps the native edit control, the edit bar and the panel's height in step with the chat model's
 * edit state. ShowInputLine is the full pass: it asks the model whether the line is active,
 * resizes the panel and then calls PlaceEditControl, which works out the control's place from the
 * panel and the prefix width. The emotion methods go the other way and change the edit state and
 * text in the model.
 */
#include "client/windows/social/ChatMainWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsTamerMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/social/ChatEditWindow.h"

#include <bit>
#include <cwchar>

namespace {

constexpr int kMenuWidth = 46;
constexpr int kMenuHeight = 15;

} // namespace

void ChatMainWindow::ShowInputLine()
{
    if (GetRoot() == nullptr || m_kContents == nullptr)
        return;
    const bool bActive = m_kContents->IsEditActive();
    const HWND hEdit = m_kContents->GetEditWindow();
    int nHeight = PanelHeight(m_nLevel);
    if (bActive) {
        // The active line needs room below the rows, so the panel grows and is pushed up if it
        // would reach the screen's bottom edge. With a screen 768 high, a panel at y 600 and a
        // grown height of 200, the panel moves to y 568.
        nHeight += kEditHeight;
        const CsPoint ptRoot = GetRootClient();
        if (ptRoot.y + nHeight >= g_nScreenHeight)
            SetRootClient(ptRoot.x, g_nScreenHeight - nHeight);
        if (m_pEditBar != nullptr && g_pGameIF != nullptr)
            g_pGameIF->RequestRaise(m_pEditBar, true);
        if (hEdit != nullptr) {
            SetFocus(hEdit);
            ShowWindow(hEdit, SW_SHOW);
        }
    } else if (hEdit != nullptr) {
        ShowWindow(hEdit, SW_HIDE);
    }
    SetWindowSize(kWidth, nHeight);
    ResetDevice();
    // Must follow the move above, because it reads the panel's position afresh.
    PlaceEditControl();
    if (m_pEditBar != nullptr)
        m_pEditBar->SetBarShown(bActive);
}

void ChatMainWindow::PlaceEditControl()
{
    if (m_pEditBar == nullptr || m_kContents == nullptr || GetRoot() == nullptr)
        return;
    const CsPoint ptPanel = GetRoot()->GetClient();
    const int nBottom = ptPanel.y + PanelHeight(m_nLevel);
    m_pEditBar->SetPosition(ptPanel.x, nBottom);
    const int nPrefix = m_pEditBar->GetPrefixWidth();
    // The prefix takes its width from the input field, so the right edge stays put: a prefix of 60
    // gives an offset of 70 and a width of 285, and no prefix gives 10 and 345. Both end at 355.
    m_kContents->MoveEditControl(ptPanel.x + nPrefix + kEditTextX, nBottom + kEditTextY, kEditWidth - nPrefix,
                                 kEditLineHeight);
    m_kContents->SetEditTextColor(m_pEditBar->GetPrefixColour());
}

void ChatMainWindow::SetPrefix(ContentsStream& kStream)
{
    float afColour[3] = {};
    // The parts arrive as the bit patterns of floats, red, green, blue, ahead of the text. They
    // are read even without an edit bar.
    for (float& fPart : afColour) {
        int32_t nBits = 0;
        kStream.ReadInt(nBits);
        fPart = std::bit_cast<float>(nBits);
    }
    std::wstring strPrefix;
    kStream.ReadWString(strPrefix);
    if (m_pEditBar != nullptr)
        m_pEditBar->SetPrefix(strPrefix, afColour[0], afColour[1], afColour[2]);
}

void ChatMainWindow::PutEmotionWord(int32_t nEmotionID)
{
    if (g_pTamerMng == nullptr || m_kContents == nullptr)
        return;
    const CsTamerMng::sEMOTION* pEmotion =
        FindRecord(g_pTamerMng->GetEmotionMap(), static_cast<uint32_t>(nEmotionID));
    if (pEmotion == nullptr || pEmotion->nCommandCount <= 0)
        return;
    // The length is bounded by the array, so a command that fills it without a terminator is not
    // read past its end.
    std::wstring strText(pEmotion->szCommand[0], wcsnlen(pEmotion->szCommand[0], std::size(pEmotion->szCommand[0])));
    if (m_kContents->IsEditActive()) {
        // A line that is only another emotion's word gives way to the new one; any other text follows it.
        const std::wstring strOld = m_kContents->GetEditText();
        int32_t nIndex = 0;
        const bool bEmotionOnly =
            !strOld.empty() && strOld[0] == L'/' && g_pTamerMng->FindEmotionByCommand(strOld.c_str(), nIndex);
        if (!bEmotionOnly)
            strText += strOld;
    } else {
        // The line is opened empty first, then receives the word below.
        m_kContents->SetEditActive(true, L"");
    }
    m_kContents->SetEditText(strText.c_str());
}

void ChatMainWindow::OpenEmotionMenu()
{
    // Comes before the checks, so the line closes even when the menu cannot open.
    if (m_kContents != nullptr)
        m_kContents->SetEditActive(false, L"");
    if (g_pPopUpWindow == nullptr || m_pEmotion == nullptr)
        return;
    const CsPoint ptButton = m_pEmotion->GetClient();
    g_pPopUpWindow->SetPopup(ptButton.x, ptButton.y, kMenuWidth, kMenuHeight, kEmotionMenuKind, 0, 0);
}
