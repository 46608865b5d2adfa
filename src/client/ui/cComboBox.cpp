/*
 * Builds the drop-down from a head button, a frame, a highlight bar and a list of lines, and keeps
 * the selection in step with them. Init must come before the first added item, because it sets the
 * item font size and creates the frame that AppendLine resizes. In a frame, Update clears the
 * hover flag, Update_ForMouse sets it again and handles clicks, and Render reads the result.
 * Selections pass through SelectLine, which sets the index and the pointer to the current line
 * together. That pointer refers into the list, so code that empties the list must reset it.
 */
#include "client/ui/cComboBox.h"

#include "base/StringConvert.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kLineGap = 2;
constexpr int kFrameMargin = 20;   // the frame is this much wider and taller than its lines
constexpr int kListInset = 10;     // lines start this far inside the frame
constexpr int kHoverOffsetY = 9;   // the hover bar's first line, below the head
constexpr int kHitHeight = 18;     // a line's hit box
// Only a starting height: AppendLine resizes the frame to fit its lines.
constexpr int kInitialFrameHeight = 10;
constexpr int kUIEventSelected = 3;

// Gives 0 while no font has been created; Init then centres the head text as if it had no height,
// and the highlight is 2 high.
int LineHeight(int nFontSize)
{
    const CFont* pFont = CFont::GetFirstFont();
    return pFont != nullptr && pFont->IsCreated() ? pFont->GetLineHeight(nFontSize) : 0;
}

} // namespace

cComboBox::~cComboBox()
{
    Delete();
}

void cComboBox::Delete()
{
    cButton::Delete();
    delete m_pPopUp;
    m_pPopUp = nullptr;
    delete m_pHighlight;
    m_pHighlight = nullptr;
    m_kItems.Delete();
    // The current item was one of the lines just deleted, so the pointer must not stay.
    m_pCurItem = nullptr;
}

void cComboBox::Init(cWindow* pParent, int nStyle, int x, int y, int nWidth, int nHeight, int nItemFontSize,
                     int nAlign, bool bSmallFrame, bool bToggle, bool bScale, bool bFitWidth)
{
    const char* pcHead = nStyle == 0 ? "Control_G\\ComboBox\\Combo.tga"
                         : nStyle == 1 ? "Control_G\\ComboBox\\Combo2.tga"
                                       : nullptr;
    if (pcHead != nullptr) {
        cButton::Init(pParent, x, y, nWidth, nHeight, pcHead, bScale);
        SetTexToken(0, 26);
    } else {
        cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    }

    // The list hangs directly below the head. AppendLine and ChangePopUp reuse this offset
    // whenever they place the frame.
    m_ptPopUpOffset = {0, nHeight};
    delete m_pPopUp;
    m_pPopUp = new cPopUp();
    if (bSmallFrame)
        m_pPopUp->Init(nullptr, 0, nHeight, nWidth, kInitialFrameHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga", false);
    else
        m_pPopUp->Init(nullptr, 0, nHeight, nWidth, kInitialFrameHeight, 16, 16, "Control_G\\Popup\\ON2Dlg", "tga",
                       false);

    const int nLineHeight = LineHeight(nItemFontSize);
    delete m_pHighlight;
    m_pHighlight = new cSprite();
    if (pcHead != nullptr)
        m_pHighlight->Init(nullptr, 0, 0, nWidth, nLineHeight + 2, "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);

    m_bFitWidth = bFitWidth;
    m_bOpen = false;
    m_bHover = false;
    m_nItemFontSize = nItemFontSize;
    m_nAlign = nAlign;
    m_nCurSel = -1;
    m_pCurItem = nullptr;
    m_bToggle = bToggle;
    // Centres the selected text in the head: height 26 with a line height of 12 gives (26 - 12) /
    // 2 = 7.
    m_nTextOffsetY = (nHeight - nLineHeight) / 2;
}

void cComboBox::AddItem(const wchar_t* pText, int nValue, float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(m_nItemFontSize, r, g, b);
    kInfo.SetText(pText);
    auto* pLine = new cString();
    pLine->AddText(&kInfo, 0, 0);
    AppendLine(pLine, nValue);
}

void cComboBox::AddItem(const char* pcText, int nValue, float r, float g, float b)
{
    std::wstring kWide;
    ConvertCStrToWide(kWide, pcText);
    AddItem(kWide.c_str(), nValue, r, g, b);
}

void cComboBox::AddItemString(cString* pLine, int nValue)
{
    if (pLine != nullptr)
        AppendLine(pLine, nValue);
}

// Takes ownership of the line, tags it and refits the frame to the whole list. The index tag is
// read before the line is added, so the first line gets 0.
void cComboBox::AppendLine(cString* pLine, int nValue)
{
    pLine->m_anTag[0] = nValue;
    pLine->m_anTag[1] = m_kItems.GetSize();
    m_kItems.AddTail(pLine);

    const CsPoint kMax = m_kItems.CalMaxSize(kLineGap);
    // The frame is never narrower than the head. With a widest line of 100 and a head of 90 it
    // becomes 120 wide; with a widest line of 50 it stays at 90.
    const int nFrameWidth = std::max(kMax.x + kFrameMargin, GetSize().x);
    if (m_pPopUp != nullptr)
        m_pPopUp->ReSize(m_ptPopUpOffset.x, m_ptPopUpOffset.y, nFrameWidth, kMax.y + kFrameMargin);
    if (m_pHighlight != nullptr)
        m_pHighlight->SetSize(nFrameWidth, LineHeight(m_nItemFontSize) + 2);
    // Has to run on each added line, since a new widest line changes the width of all the earlier
    // ones.
    if (m_bFitWidth)
        m_kItems.SetWidthAll(kMax.x);
}

void cComboBox::ClearItems()
{
    m_kItems.Delete();
    m_nCurSel = -1;
    m_pCurItem = nullptr;
}

// The new frame starts at the initial height and is fitted to the lines by the next AppendLine, so
// choose the frame set before adding items.
void cComboBox::ChangePopUp(const char* pcSetName)
{
    delete m_pPopUp;
    m_pPopUp = new cPopUp();
    m_pPopUp->Init(nullptr, m_ptPopUpOffset.x, m_ptPopUpOffset.y, GetSize().x, kInitialFrameHeight, 3, 3, pcSetName,
                   "tga", false);
}

// Checks no range and fires no event; callers pass a valid index and fire event 3 themselves where
// it is wanted.
void cComboBox::SelectLine(int nIndex)
{
    m_nCurSel = nIndex;
    m_pCurItem = m_kItems.GetString(nIndex);
}

// False means nothing changed: the index is out of range or already selected, and no event fires.
// The event argument points at the member itself, so a handler reads the new index.
bool cComboBox::SetCurSel(int nIndex, bool bFire)
{
    if (nIndex < 0 || nIndex >= m_kItems.GetSize() || nIndex == m_nCurSel)
        return false;
    SelectLine(nIndex);
    if (bFire)
        FireUIEvent(kUIEventSelected, &m_nCurSel);
    return true;
}

// Selects the first line whose value matches, so with duplicate values the later ones can't be
// reached this way. It fires event 3 on a change.
bool cComboBox::SetCurSelData(int nValue)
{
    int nIndex = 0;
    for (cString* pLine : m_kItems.GetList()) {
        if (pLine->m_anTag[0] == nValue) {
            if (nIndex == m_nCurSel)
                return false;
            SelectLine(nIndex);
            FireUIEvent(kUIEventSelected, &m_nCurSel);
            return true;
        }
        ++nIndex;
    }
    // No such value: nothing is shown, the index stays.
    m_pCurItem = nullptr;
    return false;
}

int cComboBox::GetCurSelData() const
{
    return m_pCurItem != nullptr ? m_pCurItem->m_anTag[0] : -1;
}

int cComboBox::GetItemData(int nIndex) const
{
    if (m_kItems.GetSize() == 0)
        return -1;
    return m_kItems.GetString(std::clamp(nIndex, 0, m_kItems.GetSize() - 1))->m_anTag[0];
}

void cComboBox::Update(float* /*pfElapsed*/)
{
    m_bHover = false;
}

int cComboBox::Update_ForMouse()
{
    if (!IsVisible())
        return MOUSE_NONE;

    const int nHead = cButton::Update_ForMouse();
    if (nHead != 0) {
        // Only head code 4 acts as a click; other nonzero codes just report the cursor over the
        // head. Either way the list below is not tested in this call.
        if (nHead != 4)
            return MOUSE_OVER;
        if (m_bToggle && m_kItems.GetSize() == 2) {
            // Index 0 goes to 1, and anything else, including -1 for no selection, goes to 0.
            SelectLine(m_nCurSel == 0 ? 1 : 0);
            FireUIEvent(kUIEventSelected, &m_nCurSel);
            return m_pCurItem->m_anTag[0];
        }
        m_bOpen = !m_bOpen;
        return MOUSE_TOGGLED;
    }
    if (!m_bOpen)
        return MOUSE_NONE;

    const CsPoint kFrameSize = m_pPopUp != nullptr ? m_pPopUp->GetFrameSize() : CsPoint{0, 0};
    bool bInsideFrame = false;
    if (g_pCursor != nullptr) {
        const CsPoint kCursor = g_pCursor->GetPos();
        const CsPoint kRelative = ScreenToLocal(kCursor.x, kCursor.y);
        // The frame is tested relative to the head, with both edges counted as inside. A button
        // release outside it closes the list without changing the selection.
        bInsideFrame = kRelative.x >= m_ptPopUpOffset.x && kRelative.x <= m_ptPopUpOffset.x + kFrameSize.x &&
                       kRelative.y >= m_ptPopUpOffset.y && kRelative.y <= m_ptPopUpOffset.y + kFrameSize.y;
        const int nButtons = g_pCursor->GetButtonState();
        if (!bInsideFrame && (nButtons == CCursor::PRIMARY_UP || nButtons == CCursor::SECONDARY_UP)) {
            m_bOpen = false;
            return MOUSE_NONE;
        }
    }

    // Starts one pixel above the text, which Render places 10 below the head: for a head at y 100
    // and height 26, the bar is at 135 and the text at 136.
    m_ptHover = {GetClient().x, GetClient().y + GetSize().y + kHoverOffsetY};
    // INT_MAX marks that no line was hit.
    int nValue = INT_MAX;
    int nIndex = INT_MAX;
    const int nState = m_kItems.Update_ForMouse(&nValue, &nIndex, m_ptHover, kLineGap, kFrameSize.x, kHitHeight);
    if (nState == CCursor::PRIMARY_UP) {
        // Closed before SetCurSel, so a handler of event 3 already finds the list shut. An index
        // still at INT_MAX is refused there as out of range.
        m_bOpen = false;
        return SetCurSel(nIndex, true) ? nValue : MOUSE_SAME_LINE;
    }
    if (nValue != INT_MAX)
        m_bHover = true;
    return bInsideFrame ? MOUSE_OVER : MOUSE_NONE;
}

// For a left edge of 50 and a width of 120, alignments 0, 1 and 2 give 50, 110 and 170.
int cComboBox::LineX(int nBaseX) const
{
    switch (m_nAlign) {
    case 1: return nBaseX + GetSize().x / 2;
    case 2: return nBaseX + GetSize().x;
    default: return nBaseX;
    }
}

void cComboBox::Render()
{
    if (!IsVisible())
        return;
    cButton::Render();
    const CsPoint kPos = GetClient();
    if (m_pCurItem != nullptr)
        m_pCurItem->RenderAlign(LineX(kPos.x), kPos.y + m_nTextOffsetY, m_nAlign);
    if (!m_bOpen)
        return;
    // The drawing order matters: frame first, then the highlight bar, then the lines, so that the
    // text ends up on top.
    if (m_pPopUp != nullptr)
        m_pPopUp->RenderAt(kPos.x, kPos.y);
    if (m_bHover && m_pHighlight != nullptr)
        m_pHighlight->RenderAt(m_ptHover.x, m_ptHover.y);
    m_kItems.Render(LineX(kPos.x + kListInset), kPos.y + GetSize().y + kListInset, kLineGap, m_nAlign);
}

// The new position stays after the draw; it is not restored.
void cComboBox::RenderAt(int x, int y)
{
    SetPos(x, y);
    Render();
}

void cComboBox::ResetDevice()
{
    cButton::ResetDevice();
    m_kItems.ResetDevice();
    if (m_pHighlight != nullptr)
        m_pHighlight->ResetDevice();
    if (m_pPopUp != nullptr)
        m_pPopUp->ResetDevice();
}

void cComboBox::SetAlpha(float a)
{
    cSprite::SetAlpha(a);
    m_kItems.SetAlpha(a);
    if (m_pHighlight != nullptr)
        m_pHighlight->SetAlpha(a);
    if (m_pPopUp != nullptr)
        m_pPopUp->SetAlpha(a);
}
