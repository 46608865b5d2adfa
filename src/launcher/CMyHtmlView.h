#pragma once
// The launcher's web page pane: the system browser without scroll bars. Navigation and everything
// else behave as in the plain view.

#include "platform/mfc/CFrameHtmlView.h"

class CMyHtmlView : public CFrameHtmlView
{
public:
    DWORD GetHostFlags() const override; // asks the browser for no scroll bars
};
