#pragma once
// What the row-list controls (list box, grid list box) share of their look: a background sprite, an
// optional scroll bar, the select and mouse-over images, and one rich-text line per row.

#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

namespace UI {

template <typename Rows>
void SetRowListAlpha(float fAlpha, cSprite* pBack, cScrollBar* pBar, const Rows& kRows)
{
    if (pBack != nullptr)
        pBack->SetAlpha(fAlpha);
    if (pBar != nullptr)
        pBar->SetAlpha(fAlpha);
    for (const auto* pRow : kRows)
        if (pRow->GetItem() != nullptr)
            pRow->GetItem()->SetAlpha(fAlpha);
}

// The control's own window part is reset by the caller first.
template <typename Rows>
void ResetRowListDevice(cScrollBar* pBar, cSprite* pBack, cWindow* pSelect, cWindow* pMouseOver, const Rows& kRows)
{
    if (pBar != nullptr)
        pBar->ResetDevice();
    if (pBack != nullptr)
        pBack->ResetDevice();
    if (pSelect != nullptr)
        pSelect->ResetDevice();
    if (pMouseOver != nullptr)
        pMouseOver->ResetDevice();
    for (const auto* pRow : kRows)
        if (pRow->GetItem() != nullptr)
            pRow->GetItem()->ResetDevice();
}

} // namespace UI
