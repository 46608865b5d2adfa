/*
 * Turns the command line of the demo servers into a DemoSettings and supplies the help text.
 * ParseDemoSettings walks the arguments once and hands each value to a small reader for numbers,
 * texts or names, which writes to the setting only if the value is good. The named choices come
 * from two tables, and the fault table also serves FaultName for the way back. The first bad
 * argument ends the reading with a message, and settings read before it stay changed.
 */
#include "DemoSettings.h"

#include <array>
#include <charconv>
#include <utility>

namespace demo {

namespace {

// A new fault needs a row here, or --fault cannot choose it and FaultName answers "?". The array
// size must grow with the rows: a size too large leaves a null name, which ReadName would compare
// with.
constexpr std::array<std::pair<const char*, Fault>, 4> kFaults = {{
    {"none", Fault::None},
    {"close-in-world", Fault::CloseInWorld},
    {"bad-frames", Fault::BadFrames},
    {"silent-login", Fault::SilentLogin},
}};

// These names are matched exactly, so "Check" is refused where "check" is taken.
constexpr std::array<std::pair<const char*, SecondPasswordState>, 3> kSecondPasswordStates = {{
    {"none", SecondPasswordState::None},
    {"check", SecondPasswordState::Check},
    {"register", SecondPasswordState::Register},
}};

// Takes a whole decimal number from `low` to `high`, both included; `value` is untouched on
// failure.
bool ReadNumber(const std::string& text, int low, int high, int& value)
{
    int read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // from_chars stops at the first character that is no digit, so the end is compared to refuse
    // "80x". It skips no blanks and takes no plus sign, and it reports an empty text or an int
    // overflow through `error`.
    if (error != std::errc() || end != text.data() + text.size() || read < low || read > high)
        return false;
    value = read;
    return true;
}

// A `str` field's text: 1 to 254 bytes.
bool ReadText(const std::string& text, std::string& value)
{
    // Paths do not pass through here, so --log and --ports-file accept "", which means no file.
    if (text.empty() || text.size() > 254)
        return false;
    value = text;
    return true;
}

// Serves both tables, with the enum type and the row count deduced from the one passed in. `text`
// is a std::string, so the comparison is by content, not by pointer.
template <typename T, size_t N>
bool ReadName(const std::array<std::pair<const char*, T>, N>& names, const std::string& text, T& value)
{
    for (const auto& [name, named] : names) {
        if (text == name) {
            value = named;
            return true;
        }
    }
    return false;
}

} // namespace

const char* FaultName(Fault fault)
{
    for (const auto& [name, named] : kFaults)
        if (named == fault)
            return name;
    return "?";
}

// Options come as pairs of name and value, except --quiet. An option given twice keeps its last
// value, and options left out keep what the caller put into `settings`.
bool ParseDemoSettings(const std::vector<std::string>& args, DemoSettings& settings, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Tested before the look for a value, since it has none and may stand last. DemoSettings
        // starts with echo off, so this matters only when the caller has switched it on.
        if (option == "--quiet") {
            settings.echo = false;
            continue;
        }
        // rfind from position 0 tests for a leading "--": a last argument "--log" is told it needs
        // a value, a last "foo" is called unknown.
        if (i + 1 >= args.size()) {
            error = option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument " + option;
            return false;
        }
        // The value is taken whatever it looks like: "--log --quiet" names a log file "--quiet"
        // and leaves the echo alone.
        const std::string& value = args[++i];
        // Stays true for the two paths, which have no check; the readers' ranges are the only
        // limits, such as one hour for --wander-ms.
        bool ok = true;
        if (option == "--account-port")
            ok = ReadNumber(value, 0, 65535, settings.accountPort);
        else if (option == "--gate-port")
            ok = ReadNumber(value, 0, 65535, settings.gatePort);
        else if (option == "--game-port")
            ok = ReadNumber(value, 0, 65535, settings.gamePort);
        else if (option == "--ports-file")
            settings.portsFile = value;
        else if (option == "--log")
            settings.logFile = value;
        else if (option == "--user")
            ok = ReadText(value, settings.userID);
        else if (option == "--password")
            ok = ReadText(value, settings.password);
        else if (option == "--second-password")
            ok = ReadText(value, settings.secondPassword);
        else if (option == "--second-password-state")
            ok = ReadName(kSecondPasswordStates, value, settings.secondPasswordState);
        else if (option == "--service-type")
            ok = ReadNumber(value, 0, 7, settings.serviceType);
        else if (option == "--fault")
            ok = ReadName(kFaults, value, settings.fault);
        else if (option == "--wander-ms")
            ok = ReadNumber(value, 0, 3600000, settings.wanderMs);
        else {
            error = "unknown option " + option;
            return false;
        }
        if (!ok) {
            error = "bad value for " + option + ": \"" + value + "\"";
            return false;
        }
    }
    return true;
}

// The defaults named here are plain text, copied from DemoSettings and DemoWorld.h, and must be
// changed along with them.
const char* DemoUsage()
{
    return "DemoServers [options]: the account, gate and game servers of the demo on 127.0.0.1.\n"
           "  --account-port N, --gate-port N, --game-port N\n"
           "                          the listeners' ports (default 0: a free port each)\n"
           "  --ports-file PATH       once all three listen, writes their ports there, as __ChangeIP.ini\n"
           "                          (section network: ip, port = the account's) with a section demo:\n"
           "                          account, gate, game\n"
           "  --log PATH              the log file (default DemoServers.log; \"\" for none)\n"
           "  --quiet                 no log lines on the standard output\n"
           "  --user ID, --password TEXT\n"
           "                          the account (default demouser / demo)\n"
           "  --second-password TEXT  the registered second password (default 1234)\n"
           "  --second-password-state check|register|none\n"
           "                          what the login answer asks (default check)\n"
           "  --service-type N        the client's edition: 2 and 3 get the server list's texts (default 2)\n"
           "  --fault close-in-world|bad-frames|silent-login\n"
           "                          one faulty behaviour (default none)\n"
           "  --wander-ms N           a wandering step of the monsters this often (default 1500; 0: only\n"
           "                          in answer to the player's moves)\n"
           "A line \"quit\" on the standard input ends the program; any other line is a command for the\n"
           "game server to send to the player in the world (see the program's --help for them).\n";
}

} // namespace demo
