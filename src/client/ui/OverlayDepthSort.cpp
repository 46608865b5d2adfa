// Whether an overlay rectangle reaches onto the screen.
#include "client/ui/OverlayDepthSort.h"

#include "client/shell/ShellGlobals.h"

bool IsOnScreen(int x, int y, int nWidth, int nHeight)
{
    return x <= g_nScreenWidth && y <= g_nScreenHeight && x + nWidth >= 0 && y + nHeight >= 0;
}
