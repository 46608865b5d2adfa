/*
 * Wraps progress bar messages; while unbound, setters do nothing and the position reads 0. The
 * range travels packed, lower bound in the low word.
 */
#include "platform/mfc/CFrameProgress.h"

#include <commctrl.h>

void CFrameProgress::SendRange(short lower, short upper)
{
    if (IsBound())
        SendMessageW(GetSafeHwnd(), PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CFrameProgress::SendPos(int position)
{
    if (IsBound())
        SendMessageW(GetSafeHwnd(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

int CFrameProgress::GetControlPos() const
{
    return IsBound() ? static_cast<int>(SendMessageW(GetSafeHwnd(), PBM_GETPOS, 0, 0)) : 0;
}
