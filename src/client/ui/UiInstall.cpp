/*
 * Puts the window service in place as a recorded step, which RemoveUi then undoes.
 */
#include "client/ui/UiInstall.h"

#include "client/ui/WindowsGameInterface.h"

#include "base/InstallSteps.h"

namespace {

InstallSteps s_kInstalled;

} // namespace

void InstallUi()
{
    s_kInstalled.Seam(&SetWindows, GetWindowsGameInterface());
}

void RemoveUi()
{
    s_kInstalled.UndoAll();
}
