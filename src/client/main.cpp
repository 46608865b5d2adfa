// The game client's entry point. Start-up, the main loop and teardown live in the application library
// (client/app/ClientStartup.h), where the tests drive them too.
#include "client/app/startup/ClientStartup.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR commandLine, int /*showCommand*/)
{
    return RunGameClient(commandLine);
}
