#pragma once
// The holder of the three tooltips that live from start-up to shutdown: the main tooltip, the compare
// tooltip (the equipped counterpart of a hovered item, drawn beside the main one) and the right-hand panel
// (the world object under the mouse). The application makes it at initialisation, updates it after the
// flows' windows, draws it after them and before the pop-up menu, resets it after a device reset and
// deletes it first at shutdown. Main thread only.

#include "engine/system/NiMemObject.h"

#include <memory>

class cToolTip_Right;
class cTooltip;

class cTooltipMng : public NiMemObject
{
public:
    cTooltipMng();   // becomes g_pTooltipMng
    ~cTooltipMng();  // deletes the three tooltips (main, compare, right) and clears g_pTooltipMng
    cTooltipMng(const cTooltipMng&) = delete;
    cTooltipMng& operator=(const cTooltipMng&) = delete;

    // The main, the compare and the right-hand tooltip, each made and then created.
    void Create();
    // Each present tooltip's Update, in that order.
    void Update(float fDeltaTime);
    // The main tooltip; the compare tooltip at the main one's drawn position, moved by its own width (only
    // with a main tooltip); the right-hand tooltip.
    void Render();
    void ResetDevice();

    cTooltip* GetTooltip() const { return m_pTooltip.get(); }
    cTooltip* GetCompareTooltip() const { return m_pCompare.get(); }
    cToolTip_Right* GetRightTooltip() const { return m_pRight.get(); }

private:
    std::unique_ptr<cTooltip> m_pTooltip; // owned, all three
    std::unique_ptr<cTooltip> m_pCompare;
    std::unique_ptr<cToolTip_Right> m_pRight;
};

extern cTooltipMng* g_pTooltipMng;
