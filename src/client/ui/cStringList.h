#pragma once
// An ordered list of rich-text lines drawn as a block, one under the other with a gap, optionally
// windowed by a scroll bar (first visible line = the bar's position, at most the bar's render count of
// lines, none below the bottom of the bar's wheel area) and optionally followed by a blinking text
// cursor. It owns its lines (clearing one gives its elements back to their pools) and answers the
// mouse: which tagged line is under the cursor and in what button state, and which element of the
// visible lines was clicked. The markup parser fills it.

#include "client/ui/UITypes.h"
#include "client/ui/cString.h"
#include "engine/system/NiMemObject.h"

#include <climits>
#include <cstdint>
#include <list>

class cScrollBar;
class cText;

class cStringList : public NiMemObject
{
public:
    // Bits of the flags word that the parser reads.
    static constexpr uint32_t OFFSET_MASK = 0xF0;     // 0 none, 16 up by the baseline, 32 down by 4
    static constexpr uint32_t STENCIL_MASK = 0xF00;   // 0 none, 256 every parsed text stencil-tested
    static constexpr int NOT_DRAWN = INT_MAX;

    cStringList() = default;
    ~cStringList();  // Delete (1); the scroll bar is forgotten
    cStringList(const cStringList&) = delete;
    cStringList& operator=(const cStringList&) = delete;

    // --- building ---
    void AddTail(cString* pLine);            // the list owns it now
    void InsertString(cString* pLine, int n);  // after line n; nothing (the caller keeps it) past the end
    void AddEmptyString(int nPointSize);     // one empty text of the second font: one line of that size
    void SetCursorText(float r, float g, float b);  // "_", second font, 9 points, no shadow
    void SetWidthAll(int nWidth);
    void RemoveHead();  // these two need a line
    void RemoveTail();
    void RemoveAt(int n);
    // Unlinks the last line without destroying it (the caller owns it now); null for an empty list.
    cString* TakeTail();
    // Every line cleared and freed; with bDeleteCursor the cursor text too; the blink starts over.
    void Delete(bool bDeleteCursor = false);

    // --- queries ---
    cString* GetString(int n) const;
    cString* GetLastString() const { return m_kLines.back(); }  // needs a line
    int GetSize() const { return static_cast<int>(m_kLines.size()); }
    const std::list<cString*>& GetList() const { return m_kLines; }
    int FindText(const wchar_t* pText) const;  // INT_MAX when none
    // Width = the widest line; height = every line's height + gap (after the last too).
    CsPoint CalMaxSize(int nGap) const;
    // The y of line n drawn from nTop; INT_MAX when it is not drawn.
    int GetStringPosY(int nTop, int n, int nGap) const;

    // --- drawing; each answers the y below the last drawn line (RenderStack: y) ---
    int Render(int x, int y);  // the list's own gap, left aligned, no cursor
    int Render(int x, int y, int nGap, int nAlign);
    int RenderReverse(int x, int y, int nGap, int nAlign);  // a bar at its maximum shows the first lines
    int RenderStack(int x, int y, int nAlign);
    void SetAlpha(float fAlpha);
    void ResetDevice();

    // --- mouse; kPos.y is advanced line by line and left where the walk stopped ---
    // The cursor's state (CCursor) over the first tagged line's box (x, y, x + width, y + height);
    // 10 (outside) with both values INT_MAX when none.
    int CheckClickLine(cString** ppOutLine, int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap, int nWidth,
                       int nHeight);
    int Update_ForMouse(int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap, int nWidth, int nHeight);
    // The element a visible line's mouse walk answers (a click on a check box or button).
    cString::sELEMENT* Update_ForMouseElement(int* pnOutValue, int* pnOutSub, CsPoint& kPos, int nGap,
                                              cString::sELEMENT** ppOutElement);

    // --- owner settings ---
    void SetScrollBar(cScrollBar* pBar) { m_pScrollBar = pBar; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    void SetLineGap(int nGap) { m_nLineGap = nGap; }
    int GetLineGap() const { return m_nLineGap; }
    void SetFlags(uint32_t uFlags) { m_uFlags = uFlags; }
    uint32_t GetFlags() const { return m_uFlags; }
    cText* GetCursorText() const { return m_pCursorText; }
    float GetBlinkPhase() const { return m_fBlink; }

private:
    // Calls fnUse (line) for each visible line until it answers false; fnUse advances y, against which
    // the bottom of the scroll bar's wheel area is checked.
    template <class F> void WalkVisible(bool bReverse, const int& y, F&& fnUse) const;
    int RenderLines(int x, int y, int nGap, int nAlign, bool bReverse, bool bCursor);
    void RenderCursor(int x, int y, int nLastWidth, int nLastHeight);

    int m_nLineGap = 0;
    uint32_t m_uFlags = 0;
    std::list<cString*> m_kLines;
    cScrollBar* m_pScrollBar = nullptr;  // not owned
    cText* m_pCursorText = nullptr;      // owned
    float m_fBlink = 0.0f;
};
