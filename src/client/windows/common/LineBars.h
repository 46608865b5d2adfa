#pragma once
// The hover and selection bars of the windows whose rows are a line list (the NPC finder, the teleport
// list): one bar sprite drawn behind a line at the height the list gives that line. A line scrolled out
// of view, or not in the list, gets no bar.

#include "client/ui/cSprite.h"

#include <memory>

class cStringList;

// The pair of bars a window draws over its lists: the hover bar at half alpha and the selection bar, both
// of the shared texture "Talk\Common_Seletbar.tga". The pair owns them.
class cLineBars
{
public:
    cLineBars() = default;
    cLineBars(const cLineBars&) = delete;
    cLineBars& operator=(const cLineBars&) = delete;

    // The earlier pair deleted first; the tint defaults to the UI's (0.98 each).
    void Create(int nWidth, int nHeight, float fTint = 0.98f);
    void Delete();
    void ResetDevice();
    cSprite* GetHover() const { return m_pHover.get(); }
    cSprite* GetSelection() const { return m_pSelection.get(); }

private:
    std::unique_ptr<cSprite> m_pHover;
    std::unique_ptr<cSprite> m_pSelection;
};

// Draws the bar at (x, the y of line nLine when the list is drawn from nTop with the gap); false, and
// nothing drawn, without a bar or when the line is not drawn.
bool RenderLineBar(cSprite* pBar, const cStringList& kList, int nLine, int x, int nTop, int nGap);
