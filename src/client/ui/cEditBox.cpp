/*
 * Shows the input context's text in a label, scrolls it sideways and draws a blinking caret behind
 * it. SetFocus hands the box's text to the context; from then on UpdateFocusEditBox pulls the text
 * back, ShowFrom puts the visible part into the label, and AdjustScroll moves the start until that
 * part fits. The label holds only the shown part, while m_kText ends each feed with the full text.
 * Init must run before CreateCaret, which borrows the label's font.
 */
#include "client/ui/cEditBox.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"

#include <algorithm>
#include <cstdio>

// Not owned. ReleaseFocus clears it, also from the destructor, so it does not point at a destroyed
// box.
cEditBox* g_pFocusEditBox = nullptr;

namespace {

constexpr int kUIEventTextChanged = 0;
constexpr int kUIEventFocusGained = 1;
constexpr int kUIEventFocusLost = 2;
constexpr int kTypingSound = 9;
constexpr int kReleasedMaxLength = 20;
constexpr float kCaretPeriod = 1.0f;
constexpr float kCaretShown = 0.5f;

} // namespace

cEditBox::~cEditBox()
{
    // Must come before Delete: it still writes to the input label and fires event 2, which need a
    // live box.
    ReleaseFocus(true);
    Delete();
}

void cEditBox::Delete()
{
    m_kInput.Delete();
    m_kGuide.Delete();
    delete m_pCaret;
    m_pCaret = nullptr;
}

void cEditBox::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const cText::sTEXTINFO& kInfo,
                    bool bScale)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    m_kInput.Init(this, 0, 0, kInfo, bScale);
    // The guide shares the input's font and alignment, so it appears where typed text would; only
    // its text and its grey colour differ.
    cText::sTEXTINFO kGuide = kInfo;
    kGuide.SetText(L"");
    kGuide.fRed = kGuide.fGreen = kGuide.fBlue = 0.5f;
    m_kGuide.Init(this, 0, 0, kGuide, bScale);
    m_fCaretTime = 0.0f;
    m_nScrollStart = 0;
}

void cEditBox::CreateCaret(float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(m_kInput.GetInfo().pFont, m_kInput.GetInfo().nFontSize, r, g, b);
    kInfo.SetText(L"|");
    kInfo.bShadow = 0;
    delete m_pCaret;
    m_pCaret = new cText();
    m_pCaret->Init(this, 0, 0, kInfo, IsScaled());
}

bool cEditBox::HasFocus() const
{
    return g_pFocusEditBox == this;
}

void cEditBox::SetFocus()
{
    g_pFocusEditBox = this;
    g_IMEContext.SetInputMode(true, m_nMaxLength, GetText());
    // Restarts the blink in its shown half, so the caret is visible as soon as the box has focus.
    m_fCaretTime = 0.0f;
    FireUIEvent(kUIEventFocusGained, nullptr);
}

// Does nothing, not even the clearing, for a box without focus. With bClear false the shown text
// stays.
void cEditBox::ReleaseFocus(bool bClear)
{
    if (!HasFocus())
        return;
    // The input method's copy of the text goes too: a password typed here stays nowhere.
    g_IMEContext.SetInputMode(false, kReleasedMaxLength, nullptr);
    if (bClear) {
        m_nScrollStart = 0;
        m_kInput.SetText(L"");
    }
    // Cleared before the event, so a handler asking HasFocus gets false.
    g_pFocusEditBox = nullptr;
    FireUIEvent(kUIEventFocusLost, nullptr);
}

// With bKeepInput the context is left alone, so in a focused box the next UpdateFocusEditBox
// replaces this text by the context's. Null counts as empty text.
bool cEditBox::SetText(const wchar_t* pText, bool bKeepInput)
{
    const wchar_t* pValue = pText != nullptr ? pText : L"";
    if (!bKeepInput && HasFocus())
        g_IMEContext.SetInputMode(true, m_nMaxLength, pValue);
    // Compared before the label is overwritten; afterwards the two would always match and event 0
    // would not fire.
    const bool bChanged = std::wstring(GetText()) != pValue;
    m_kInput.SetText(pValue);
    if (bChanged)
        FireUIEvent(kUIEventTextChanged, const_cast<wchar_t*>(GetText()));
    m_kText = pValue;
    return bChanged;
}

bool cEditBox::SetNumber(int nValue)
{
    // Room enough for the longest 32-bit value, -2147483648: 11 characters and the terminator.
    wchar_t szNumber[16] = {};
    std::swprintf(szNumber, 16, L"%d", nValue);
    return SetText(szNumber);
}

void cEditBox::SetGuideText(const wchar_t* pText, float r, float g, float b)
{
    m_kGuide.SetText(pText);
    m_kGuide.SetColor(r, g, b);
}

bool cEditBox::ShowFrom(const std::wstring& kFull)
{
    // Deleting text can leave the start past the end, where substr would throw. Start 5 with a
    // text of 3 characters becomes 3 and shows nothing; start 2 with "hello" shows "llo".
    m_nScrollStart = std::clamp(m_nScrollStart, 0, static_cast<int>(kFull.size()));
    const std::wstring kShown = kFull.substr(static_cast<size_t>(m_nScrollStart));
    const bool bChanged = kShown != GetText();
    if (bChanged) {
        m_kInput.SetText(kShown.c_str());
        FireUIEvent(kUIEventTextChanged, const_cast<wchar_t*>(GetText()));
    }
    m_kText = kShown;
    return bChanged;
}

bool cEditBox::AdjustScroll(int nLast, int& nFeedDirection)
{
    const int nWidth = GetSize().x;
    const int nText = m_kInput.GetWidth();
    int nDirection = 1;  // wider than 85 %
    // For a box 200 wide the limits are 170 and 120, so text widths from 121 to 171 count as
    // fitting.
    if (static_cast<int>(static_cast<float>(nWidth) * 0.85f) >= nText - 1) {
        if (nText - 1 >= static_cast<int>(static_cast<float>(nWidth) * 0.6f))
            return false;  // fills 60 % to 85 %: done
        nDirection = -1;
    }
    if (nFeedDirection != 0 && nDirection != nFeedDirection)
        return false;
    nFeedDirection = nDirection;
    // At the default maximum length of 260, one step moves 8 characters on or 11 back.
    const int nStep = nDirection > 0 ? std::max(m_nMaxLength / 32, 1) : std::max(m_nMaxLength / 22, 1);
    const int nBefore = m_nScrollStart;
    m_nScrollStart = std::clamp(nBefore + nDirection * nStep, 0, std::max(nLast, 0));
    // Short text with the start already at 0 can't move back, so this returns false and ends the
    // caller's loop.
    return m_nScrollStart != nBefore;
}

void cEditBox::UpdateFocusEditBox()
{
    cEditBox* pBox = g_pFocusEditBox;
    if (pBox == nullptr)
        return;
    std::wstring kFull;
    g_IMEContext.GetText(kFull);
    // The unfinished composition is shown behind the committed text while the user is still typing
    // it.
    kFull += g_IMEContext.GetComposition();

    if (pBox->ShowFrom(kFull)) {
        if (pBox->m_bTypingSound)
            PlayInterfaceSound(kTypingSound);
        const int nLast = std::min(pBox->m_nMaxLength - 1, static_cast<int>(kFull.size()));
        int nFeedDirection = 0;
        // Each step shows the text again because AdjustScroll measures the label's current width.
        // It ends because the start moves one way only, within fixed bounds. Event 0 fires on each
        // step that changes the shown text.
        while (pBox->AdjustScroll(nLast, nFeedDirection))
            pBox->ShowFrom(kFull);
        pBox->ShowFrom(kFull);
    }
    // ShowFrom left only the visible part here, so the full text is stored last.
    pBox->m_kText = kFull;
}

int cEditBox::Update_ForMouse(int x, int y)
{
    if (!IsVisible() || g_pCursor == nullptr)
        return 0;
    const CsPoint kPos = GetClient();
    if (g_pCursor->CheckClickBox(kPos.x + x, kPos.y + y, GetSize().x, GetSize().y) != CCursor::PRIMARY_DOWN)
        return 0;
    // A press in a box that already has focus still returns 1 but does not fire event 1 again.
    if (!HasFocus())
        SetFocus();
    return 1;
}

void cEditBox::RenderText(int x, int y, uint32_t uAlign)
{
    if (GetText()[0] != L'\0')
        m_kInput.RenderAlign(x, y, uAlign);
    else if (m_kGuide.GetInfo().GetTextLength() > 0)
        m_kGuide.RenderAlign(x, y, uAlign);
}

void cEditBox::Render()
{
    if (!IsVisible())
        return;
    const uint32_t uAlign = m_kInput.GetInfo().uAlign;
    const CsPoint kSize = GetSize();
    CsPoint kOffset{0, 0};
    // Centred text starts half the width across and a quarter of the height down: a box of 100 by
    // 20 gives (50, 5).
    if (uAlign == 1)
        kOffset = {kSize.x / 2, static_cast<int>(static_cast<float>(kSize.y) * 0.5f - static_cast<float>(kSize.y) * 0.25f)};
    else if (uAlign == 2)
        kOffset = {kSize.x, 0};
    RenderText(kOffset.x, kOffset.y, uAlign);
    RenderCaret(kOffset.x, kOffset.y);
}

void cEditBox::RenderAt(int x, int y)
{
    const uint32_t uAlign = m_kInput.GetInfo().uAlign;
    switch (uAlign) {
    case 0: RenderText(x, y + 2, uAlign); break;
    case 1: RenderText(x + GetSize().x / 2, y + 2, uAlign); break;
    case 2: RenderText(x + GetSize().x, y + 2, uAlign); break;
    default: break;
    }
    RenderCaret(x, y);
}

void cEditBox::RenderCaret(int x, int y)
{
    if (!IsVisible() || !HasFocus() || m_pCaret == nullptr)
        return;
    // Time advances only when the caret is drawn: shown below 0.5, hidden up to 1.0, then started
    // again.
    m_fCaretTime += g_fDeltaTime;
    if (m_fCaretTime > kCaretPeriod)
        m_fCaretTime = 0.0f;
    if (m_fCaretTime >= kCaretShown)
        return;
    const int nText = m_kInput.GetWidth();
    // The caret stands at the end of the text. For text 80 wide it is 78 right of x when
    // left-aligned and 38 when centred, as half the text lies left of x; right-aligned text ends
    // at x itself.
    switch (m_kInput.GetInfo().uAlign) {
    case 0: m_pCaret->RenderAlign(x + nText - 2, y + 2, 0); break;
    case 1: m_pCaret->RenderAlign(x + nText / 2 - 2, y, 0); break;
    case 2: m_pCaret->RenderAlign(x - 2, y, 0); break;
    default: m_pCaret->RenderAlign(x + nText, y + m_kInput.GetHeight(), 0); break;
    }
}

void cEditBox::ResetDevice()
{
    cWindow::ResetDevice();
    m_kInput.ResetDevice();
    m_kGuide.ResetDevice();
    // The caret exists only after CreateCaret, so a box without one is valid.
    if (m_pCaret != nullptr)
        m_pCaret->ResetDevice();
}

void cEditBox::SetAlpha(float a)
{
    m_kInput.SetAlpha(a);
    m_kGuide.SetAlpha(a);
    if (m_pCaret != nullptr)
        m_pCaret->SetAlpha(a);
}
