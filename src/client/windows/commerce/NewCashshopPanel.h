#pragma once
// A panel of the cash shop window (NewCashshopViewer): a script container the window builds inside itself
// (Create with the window's background as parent), adds to its children (which own and delete it), shows
// and hides by category, and asks for the mouse in the window's fixed order. The catalogue viewers
// (ItemViewer), the banner list and the cart, best-items and avatar panels are panels.

#include "client/ui/cScriptUI.h"

class cWindow;

class NewCashshopPanel : public cScriptUI
{
public:
    // Builds the panel's controls inside the parent control.
    virtual void Create(cWindow* pParent) = 0;
    // 1 when the panel takes the mouse this frame, else 0.
    virtual int Update_ForMouse() = 0;
};
