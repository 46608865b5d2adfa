/*
 * Keeps an ordered list of heap-allocated lines and draws, measures and hit-tests them, as a
 * column running down from a start point or all stacked on one point. The list owns its lines and
 * the blinking cursor text; the scroll bar is borrowed and counts in whole lines. Drawing and
 * mouse tests both go through WalkVisible, so a mouse call meets the lines that were drawn when it
 * gets the same start point and gap as a forward draw. The cursor's place comes from the last line
 * drawn, so it is drawn after the walk.
 */
#include "client/ui/cStringList.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cText.h"

#include <algorithm>
#include <iterator>

namespace {

// How far a line moves left of x: half its width for 1, all of it for 2, otherwise nothing. The
// half is cut to whole pixels, so a width of 7 gives 3.
int AlignShift(int nWidth, int nAlign)
{
    if (nAlign == 1)
        return static_cast<int>(nWidth * 0.5 + 0.0001);
    if (nAlign == 2)
        return nWidth;
    return 0;
}

void DestroyLine(cString* pLine)
{
    pLine->Delete();
    delete pLine;
}

} // namespace

cStringList::~cStringList()
{
    // The scroll bar is merely forgotten, since the list does not own it.
    Delete(true);
    m_pScrollBar = nullptr;
}

// --- building ---

void cStringList::AddTail(cString* pLine)
{
    if (pLine != nullptr)
        m_kLines.push_back(pLine);
}

void cStringList::InsertString(cString* pLine, int n)
{
    // The line goes in after position n: with n = 0 it becomes the second line. An empty list
    // accepts no n at all, and a refused line is not stored, so it stays with the caller.
    if (pLine == nullptr || n < 0 || n >= GetSize())
        return;
    m_kLines.insert(std::next(m_kLines.begin(), n + 1), pLine);
}

void cStringList::AddEmptyString(int nPointSize)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), nPointSize, 0.98f, 0.98f, 0.98f);
    kInfo.SetText(L"");
    auto* pLine = new cString;
    pLine->AddText(&kInfo);
    m_kLines.push_back(pLine);
}

void cStringList::SetCursorText(float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 9, r, g, b);
    kInfo.bShadow = 0;
    kInfo.SetText(L"_");
    // A later call reuses the existing text object and just initialises it again with the new
    // colour.
    if (m_pCursorText == nullptr)
        m_pCursorText = new cText;
    m_pCursorText->Init(nullptr, 0, 0, kInfo, false);
}

void cStringList::SetWidthAll(int nWidth)
{
    for (cString* pLine : m_kLines)
        pLine->SetWidth(nWidth);
}

void cStringList::RemoveHead()
{
    // The list must not be empty here, because front() on an empty std::list is undefined.
    // RemoveTail has the same precondition; RemoveAt checks its range itself.
    DestroyLine(m_kLines.front());
    m_kLines.pop_front();
}

void cStringList::RemoveTail()
{
    DestroyLine(m_kLines.back());
    m_kLines.pop_back();
}

void cStringList::RemoveAt(int n)
{
    if (n < 0 || n >= GetSize())
        return;
    auto it = std::next(m_kLines.begin(), n);
    DestroyLine(*it);
    m_kLines.erase(it);
}

cString* cStringList::TakeTail()
{
    if (m_kLines.empty())
        return nullptr;
    // Ownership passes to the caller: the line leaves the list with its elements intact.
    cString* pLine = m_kLines.back();
    m_kLines.pop_back();
    return pLine;
}

void cStringList::Delete(bool bDeleteCursor)
{
    for (cString* pLine : m_kLines)
        DestroyLine(pLine);
    m_kLines.clear();
    // Without bDeleteCursor the cursor text survives, so the list can be refilled without another
    // SetCursorText.
    if (bDeleteCursor && m_pCursorText != nullptr) {
        m_pCursorText->Delete();
        delete m_pCursorText;
        m_pCursorText = nullptr;
    }
    m_fBlink = 0.0f;
}

// --- queries ---

cString* cStringList::GetString(int n) const
{
    if (n < 0 || n >= GetSize())
        return nullptr;
    return *std::next(m_kLines.begin(), n);
}

int cStringList::FindText(const wchar_t* pText) const
{
    int n = 0;
    for (const cString* pLine : m_kLines) {
        if (pLine->FindText(pText))
            return n;
        ++n;
    }
    // INT_MAX means not found; 0 is a valid result, the first line.
    return INT_MAX;
}

CsPoint cStringList::CalMaxSize(int nGap) const
{
    CsPoint kSize;
    for (const cString* pLine : m_kLines) {
        kSize.x = std::max(kSize.x, pLine->GetMaxSize().x);
        // The gap is counted after the last line too: two lines of height 12 with gap 3 give 30.
        kSize.y += pLine->GetMaxSize().y + nGap;
    }
    return kSize;
}

int cStringList::GetStringPosY(int nTop, int n, int nGap) const
{
    if (n < 0 || n >= GetSize())
        return NOT_DRAWN;
    int y = nTop;
    if (m_pScrollBar == nullptr) {
        for (auto it = m_kLines.begin(); n > 0; ++it, --n)
            y += (*it)->GetMaxSize().y + nGap;
        return y;
    }
    int nSkip = m_pScrollBar->GetCurPos();
    int nCount = m_pScrollBar->GetRenderCount();
    int nIndex = 0;
    for (const cString* pLine : m_kLines) {
        if (nSkip > 0) {
            --nSkip;
            if (nIndex++ == n)
                return NOT_DRAWN;
            continue;
        }
        if (nIndex++ == n)
            return y;
        y += pLine->GetMaxSize().y + nGap;
        if (--nCount == 0)
            break;
    }
    return NOT_DRAWN;
}

// --- the visible lines ---

template <class F> void cStringList::WalkVisible(bool bReverse, const int& y, F&& fnUse) const
{
    // y refers to the caller's own running position, which fnUse advances, so the bottom test
    // below sees each line's real top. Passing a copy would break that test.
    int nSkip = 0;
    int nCount = 0;
    int nBottom = 0;
    if (m_pScrollBar != nullptr) {
        // Reverse changes just the number of lines skipped, counted from the bar's far end: with
        // maximum 10 and position 8, 2 lines are skipped. The walk still follows list order.
        nSkip = bReverse ? m_pScrollBar->GetMaxPos() - m_pScrollBar->GetCurPos() : m_pScrollBar->GetCurPos();
        nCount = m_pScrollBar->GetRenderCount();
        nBottom = m_pScrollBar->GetClient().y + m_pScrollBar->GetWheelRect().bottom;
    }
    for (cString* pLine : m_kLines) {
        if (m_pScrollBar != nullptr) {
            if (nSkip > 0) {
                --nSkip;
                continue;
            }
            // A line that would cross the bar's bottom edge is left out whole, and the walk ends
            // there.
            if (y + pLine->GetMaxSize().y > nBottom)
                break;
        }
        const bool bGoOn = fnUse(pLine);
        if (m_pScrollBar != nullptr && --nCount == 0)
            break;
        if (!bGoOn)
            break;
    }
}

// --- drawing ---

int cStringList::RenderLines(int x, int y, int nGap, int nAlign, bool bReverse, bool bCursor)
{
    int nLastWidth = 0;
    int nLastHeight = 0;
    WalkVisible(bReverse, y, [&](cString* pLine) {
        const CsPoint kSize = pLine->GetMaxSize();
        y = pLine->Render(x - AlignShift(kSize.x, nAlign), y) + nGap;
        nLastWidth = kSize.x;
        nLastHeight = kSize.y;
        // Stops once the next line would start below the screen.
        return y <= g_nScreenHeight;
    });
    if (bCursor)
        RenderCursor(x, y, nLastWidth, nLastHeight);
    return y;
}

int cStringList::Render(int x, int y) { return RenderLines(x, y, m_nLineGap, 0, false, false); }

int cStringList::Render(int x, int y, int nGap, int nAlign) { return RenderLines(x, y, nGap, nAlign, false, true); }

int cStringList::RenderReverse(int x, int y, int nGap, int nAlign)
{
    return RenderLines(x, y, nGap, nAlign, true, true);
}

int cStringList::RenderStack(int x, int y, int nAlign)
{
    int nLastWidth = 0;
    int nLastHeight = 0;
    WalkVisible(false, y, [&](cString* pLine) {
        int nLineAlign = nAlign;
        // Without a scroll bar nAlign is ignored, and each line takes the alignment of its first
        // text element, or 0 if it has none.
        if (m_pScrollBar == nullptr) {
            const auto* pText = static_cast<const cString::sTEXT*>(pLine->FindElementByType(cString::TEXT));
            nLineAlign = pText != nullptr ? static_cast<int>(pText->m_kText.GetInfo().uAlign) : 0;
        }
        pLine->RenderStack(x, y, nLineAlign);
        nLastWidth = pLine->GetMaxSize().x;
        nLastHeight = pLine->GetMaxSize().y;
        return true;
    });
    RenderCursor(x, y, nLastWidth, nLastHeight);
    return y;
}

void cStringList::RenderCursor(int x, int y, int nLastWidth, int nLastHeight)
{
    if (m_pCursorText == nullptr)
        return;
    // The timer advances per call, not per frame, so drawing the list twice in a frame doubles the
    // blink rate. The cursor shows while the timer is below 0.5 and the timer restarts after
    // passing 1.0.
    m_fBlink += g_fDeltaTime;
    if (m_fBlink > 1.0f)
        m_fBlink = 0.0f;
    if (m_fBlink < 0.5f)
        m_pCursorText->RenderAt(x + nLastWidth, y - nLastHeight);
}

void cStringList::SetAlpha(float fAlpha)
{
    for (cString* pLine : m_kLines)
        pLine->SetAlpha(fAlpha);
}

void cStringList::ResetDevice()
{
    for (cString* pLine : m_kLines)
        pLine->ResetDevice();
    if (m_pCursorText != nullptr)
        m_pCursorText->ResetDevice();
}

// --- mouse ---

int cStringList::CheckClickLine(cString** ppOutLine, int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap,
                                int nWidth, int nHeight)
{
    if (ppOutLine != nullptr)
        *ppOutLine = nullptr;
    int nState = CCursor::OUTSIDE;
    cString* pFound = nullptr;
    WalkVisible(false, kPos.y, [&](cString* pLine) {
        // A line whose value is INT_MAX cannot be hit but still takes up its height, so the lines
        // after it stay in place.
        if (pLine->m_anTag[0] != INT_MAX && g_pCursor != nullptr) {
            CsRect kBox;
            // Each line is tested with the same nWidth by nHeight box, whatever its own size.
            kBox.SetPosSize(kPos.x, kPos.y, nWidth, nHeight);
            nState = g_pCursor->CheckClickBox(kBox);
            if (nState != CCursor::OUTSIDE) {
                pFound = pLine;
                return false;
            }
        }
        // kPos belongs to the caller and moves with the walk. After a hit it holds the top left of
        // the hit line; without one it has moved past the lines walked.
        kPos.y += pLine->GetMaxSize().y + nGap;
        return kPos.y <= g_nScreenHeight;
    });
    if (pFound == nullptr) {
        if (pnOutValue != nullptr)
            *pnOutValue = INT_MAX;
        if (pnOutSub != nullptr)
            *pnOutSub = INT_MAX;
        return CCursor::OUTSIDE;
    }
    if (pnOutValue != nullptr)
        *pnOutValue = pFound->m_anTag[0];
    if (pnOutSub != nullptr)
        *pnOutSub = pFound->m_anTag[1];
    if (ppOutLine != nullptr)
        *ppOutLine = pFound;
    return nState;
}

int cStringList::Update_ForMouse(int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap, int nWidth, int nHeight)
{
    return CheckClickLine(nullptr, pnOutValue, pnOutSub, kPos, nGap, nWidth, nHeight);
}

cString::sELEMENT* cStringList::Update_ForMouseElement(int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap,
                                                       cString::sELEMENT** ppOutElement)
{
    if (ppOutElement != nullptr)
        *ppOutElement = nullptr;
    cString::sELEMENT* pFound = nullptr;
    cString* pFoundLine = nullptr;
    WalkVisible(false, kPos.y, [&](cString* pLine) {
        // An element comes back on a click. Merely pointing at a control can fill ppOutElement
        // while the result stays null, so the walk goes on and both values end as INT_MAX.
        pFound = pLine->Update_ForMouse(kPos.x, kPos.y, ppOutElement);
        if (pFound != nullptr) {
            pFoundLine = pLine;
            return false;
        }
        kPos.y += pLine->GetMaxSize().y + nGap;
        return kPos.y <= g_nScreenHeight;
    });
    if (pnOutValue != nullptr)
        *pnOutValue = pFoundLine != nullptr ? pFoundLine->m_anTag[0] : INT_MAX;
    if (pnOutSub != nullptr)
        *pnOutSub = pFoundLine != nullptr ? pFoundLine->m_anTag[1] : INT_MAX;
    return pFound;
}
