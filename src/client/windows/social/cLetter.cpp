/*
 * Shows what the player types as wrapped rows on a paper sheet. The edit box holds the text but is
 * not drawn by Render; Update compares its text with m_strDrawn and, when they differ, RebuildRows
 * wraps it anew into the rows that Render paints. Destroy undoes Create and also runs from the
 * destructor, so it checks for a box that was never made.
 */
#include "client/windows/social/cLetter.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cStringParser.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/ICharacters.h"

namespace {

constexpr int kClicked = 4;
constexpr int kPoints = 9;
constexpr float kInk = 0.02f;
constexpr int kPageRows = 12;

// Shared by the hidden box and the drawn rows, so both use the same font size and colour.
cText::sTEXTINFO InkStyle()
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kPoints, kInk, kInk, kInk);
    kInfo.bShadow = 0;
    return kInfo;
}

} // namespace

cLetter::cLetter()
{
    SetWindowName(kWindowName);
}

cLetter::~cLetter()
{
    Destroy();
}

void cLetter::Create(int)
{
    const int x = (g_nScreenWidth - kWidth) / 2;
    const int y = (g_nScreenHeight - kHeight) / 2;
    if (!BeginCreate())
        return;
    InitScript("Mail\\Letter2.tga", x, y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    m_pOk = AddButtonType(116, 340, 78, 22, 0, TranslateKorToEng(L"확인"), UI_SOUND_NONE);
    m_pScrollBar = AddScrollBar(0, 285, 20, 16, 337, 16, 15, 0, 0, kWidth, kHeight, kPageRows);
    m_kRows.SetScrollBar(m_pScrollBar);

    m_pEdit = std::make_unique<cEditBox>();
    m_pEdit->Init(GetRoot(), 0, 0, kWidth, kHeight, InkStyle(), false);
    m_pEdit->m_nMaxLength = kTextLimit;
    // The box that held the focus gives it up before this one takes it.
    if (g_pFocusEditBox != nullptr && g_pFocusEditBox != m_pEdit.get())
        g_pFocusEditBox->ReleaseFocus(true);
    m_pEdit->SetFocus();
    m_strDrawn.clear();
    OwnerBoundDialog::CloseChatInput();
}

void cLetter::Destroy()
{
    // The focus is given up while the box still exists; the reset below frees it.
    if (m_pEdit != nullptr)
        m_pEdit->ReleaseFocus(true);
    m_kRows.SetScrollBar(nullptr);  // the script's controls own the bar
    m_kRows.Delete();
    DeleteScript();
    m_pOk = nullptr;
    m_pScrollBar = nullptr;
    m_pEdit.reset();
    m_strDrawn.clear();
}

void cLetter::RebuildRows(const std::wstring& strText)
{
    m_kRows.Delete();
    // kCopyLimit (511) has to stay at or above the box's kTextLimit (256): a cut copy would differ
    // from the box's text at each Update, and the rows would be rebuilt every frame.
    m_strDrawn = strText.substr(0, kCopyLimit);
    cText::sTEXTINFO kInfo = InkStyle();
    // Empty text adds no rows, so deleting the last character leaves the paper blank.
    if (g_pStringParser != nullptr && !m_strDrawn.empty())
        g_pStringParser->AddStringListValue(&m_kRows, kRowWidth, m_strDrawn.c_str(), &kInfo);
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(0, m_kRows.GetSize());
        m_pScrollBar->SetCurPosIndex(m_kRows.GetSize());
    }
}

void cLetter::Update(float*)
{
    if (m_pEdit != nullptr) {
        const wchar_t* szText = m_pEdit->GetFullText().c_str();
        if (m_strDrawn != szText)
            RebuildRows(szText);
    }
    UpdateMoveWindow();
}

void cLetter::Confirm()
{
    if (CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer()) {
        pTamer->SetAnimation(kCelebration, 1.0f);
        if (CsC_EffectProp* pEffects = pTamer->GetEffectProp())
            pEffects->AddTableEffect(kEffect);
    }
    Close(true);
}

int cLetter::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    // Returns straight after Confirm, so no control is touched once the sheet was told to close.
    if (m_pOk != nullptr && m_pOk->Update_ForMouse() == kClicked) {
        Confirm();
        return nResult;
    }
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    if (g_pCursor != nullptr) {
        const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
        // Only the top strip starts a drag: a local y of 26 counts, 27 does not.
        if (kLocal.x >= 0 && kLocal.x < kWidth && kLocal.y >= 0 && kLocal.y < kMoveStripHeight)
            BeginMoveWindow();
    }
    return nResult;
}

void cLetter::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    m_kRows.Render(kRoot.x + kRowsX, kRoot.y + kRowsY, kRowGap, cText::ALIGN_LEFT);
}

void cLetter::ResetDevice()
{
    ResetDeviceScript();
    m_kRows.ResetDevice();
    if (m_pEdit != nullptr)
        m_pEdit->ResetDevice();
}

void cLetter::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The rows and the edit box are made outside the script, so they are reset here after the base
    // call.
    m_kRows.ResetDevice();
    if (m_pEdit != nullptr)
        m_pEdit->ResetDevice();
}
