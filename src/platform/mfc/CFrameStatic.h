#pragma once
// A static control of a dialog template; shows a bitmap when the control has the bitmap style.

#include "platform/mfc/CFrameWindow.h"

class CFrameStatic : public CFrameWindow
{
public:
    HBITMAP SetBitmap(HBITMAP bitmap); // returns the previous one; the caller keeps ownership
    HBITMAP GetBitmap() const;
};
