#pragma once
// The settings of the demo servers (DemoServerStack) and the command line of the DemoServers program
// that sets them. DemoUsage() is the program's help text and lists every option.

#include "DemoWorld.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// The faulty behaviours the road test's fault cases ask for; at most one at a time.
enum class Fault
{
    None,
    // The game server hangs up once, in the world: in place of the first wandering step after the entry
    // (the program's timer or the player's first move report), when the world in view has long arrived -
    // a frame still on its way when a server hangs up is lost to the client.
    CloseInWorld,
    BadFrames,    // once in the world: a sync whose count is larger than its entries, and a message of type 7
    SilentLogin,  // the account server never answers a login (its other answers still come)
};

// What the login answer (3301) asks of the second password.
enum class SecondPasswordState : uint8_t
{
    None = 1,     // nothing is asked
    Check = 2,    // the registered one must be checked
    Register = 3, // none is registered yet: the client registers one, then checks it
};

struct DemoSettings
{
    int accountPort = 0; // 0: any free port
    int gatePort = 0;
    int gamePort = 0;
    std::string portsFile; // written once the three listen (see DemoServerStack::WritePortsFile); "": none
    std::string logFile;   // every log line is appended here too; "": none
    bool echo = false;     // every log line goes to the standard output too
    std::string userID = kUserID;
    std::string password = kPassword;
    std::string secondPassword = kSecondPassword;
    SecondPasswordState secondPasswordState = SecondPasswordState::Check;
    int32_t serviceType = kServiceType;
    Fault fault = Fault::None;
    int wanderMs = 1500; // the program sends a wandering step this often; 0: only in answer to moves
};

// Reads the options (without the program name). False, with the reason in `error`, for an unknown
// option, a missing value or a value out of range; `settings` keeps what was read before.
bool ParseDemoSettings(const std::vector<std::string>& args, DemoSettings& settings, std::string& error);

const char* FaultName(Fault fault);
const char* DemoUsage();

} // namespace demo
