/*
 * One template call per window class registers this pair with the factory.
 */
#include "client/windows/hud/FinderWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/hud/cJumpBuster.h"
#include "client/windows/hud/cNpcFind.h"

void RegisterFinderWindows()
{
    RegisterWindow<cNpcFind>();
    RegisterWindow<cJumpBuster>();
}
