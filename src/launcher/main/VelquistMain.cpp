// The launcher's entry point: the application object does everything in its start-up.
#include "launcher/CVelquistApp.h"

#include <windows.h>

namespace {

CVelquistApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*showCommand*/)
{
    return theApp.Run(instance, commandLine);
}
