#pragma once
// The money display of the rich text's money element: a money widget made to the element's request. The
// application answers UI::IRichTextHost::CreateMoneyDisplay with it.

#include "client/ui/IRichTextHost.h"

class cMoneyIF;

// The amount form: kind 0-3 with the colour, alignment, point size, box and icon item of the request,
// owning its user data. The currency form: kind 4 under the exchange key, its counters from the first
// four parts, a part set per position whose part or item is not 0 (the width after each one answered).
// The request gets the widget's final size.
cMoneyIF* MakeMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay);
