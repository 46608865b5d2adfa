#pragma once
// A progress bar control of a dialog template. The control itself keeps 16-bit bounds.

#include "platform/mfc/CFrameWindow.h"

class CFrameProgress : public CFrameWindow
{
public:
    void SendRange(short lower, short upper); // the control's own range
    void SendPos(int position);               // the control's own position
    int GetControlPos() const;
};
