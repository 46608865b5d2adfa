/*
 * Passes the four option window classes to the RegisterWindow template; a further page needs its
 * include and its own line here to be registered with them.
 */
#include "client/windows/system/option/OptionWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/system/option/cMainOption.h"
#include "client/windows/system/option/cOptionMacro.h"
#include "client/windows/system/option/cOptionSound.h"
#include "client/windows/system/option/cOptionUserGrade.h"

void RegisterOptionWindows()
{
    RegisterWindow<cMainOption>();
    RegisterWindow<cOptionSound>();
    RegisterWindow<cOptionMacro>();
    RegisterWindow<cOptionUserGrade>();
}
