#pragma once
// The rectangle of one icon slot of a window with item or skill slots, with the slot's state word:
// 0 normal, 1 its icon is held by the cursor (the slot shows no hover while held), 2 mouse over.

#include "client/ui/UITypes.h"

#include <cstdint>

struct sSLOT_RECT : public CsRect
{
    enum eSTATE : int32_t { NORMAL = 0, HELD = 1, OVER = 2 };

    // A held slot answers false and stays held; otherwise the point is tested with PtInRect (right and
    // bottom edges outside) and the state becomes OVER inside, NORMAL outside.
    bool CheckMouseOver(int x, int y)
    {
        if (nState == HELD)
            return false;
        const bool bInside = PtInRect(x, y);
        nState = bInside ? OVER : NORMAL;
        return bInside;
    }

    int32_t nState = NORMAL;
};
