/*
 * Registration only: each line instantiates the same template for one window class, and the
 * function creates no window itself.
 */
#include "client/windows/hud/HelpEventWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/windows/hud/cHelpText.h"
#include "client/windows/hud/cHelpTextBtn.h"

void RegisterHelpEventWindows()
{
    RegisterWindow<cBGSprite>();
    RegisterWindow<cHelpText>();
    RegisterWindow<cHelpTextBtn>();
}
