/*
 * Exchanges bitmap handles with a static control by message; null can mean either that no bitmap
 * was set or no window is bound.
 */
#include "platform/mfc/CFrameStatic.h"

HBITMAP CFrameStatic::SetBitmap(HBITMAP bitmap)
{
    if (!IsBound())
        return nullptr;
    return reinterpret_cast<HBITMAP>(
        SendMessageW(GetSafeHwnd(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CFrameStatic::GetBitmap() const
{
    if (!IsBound())
        return nullptr;
    return reinterpret_cast<HBITMAP>(SendMessageW(GetSafeHwnd(), STM_GETIMAGE, IMAGE_BITMAP, 0));
}
