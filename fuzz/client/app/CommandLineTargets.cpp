// The application's fuzz executable: the command line start-up reads.
//
// command-line: the input's first byte picks the service type (modulo 9, so 0 and 8 have no form), the
// rest is the command line as UTF-16 units (an odd last byte is dropped). It is checked as start-up
// checks it, with every box answered; only an accepted token form may change the service type. Seeds: every service type's hand-over forms,
// the launcher's hand-over words among them.
#include "fuzz/support/FuzzDriver.h"

#include "client/app/AppInstall.h"
#include "client/app/startup/ParseCommandLine.h"
#include "client/shell/CServiceConfig.h"
#include "shared/GameHandOver.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

Bytes Input(uint8_t type, const std::string& ascii)
{
    Bytes bytes{type};
    for (const char c : ascii) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

std::vector<Bytes> CommandLineSeeds()
{
    const std::string word = kGameHandOverWord;
    const std::string second = kSecondGameHandOverWord;
    return {
        Input(2, word),
        Input(2, word + " more words"),
        Input(3, word),
        Input(2, "Ostrel token user"),
        Input(1, "user pass ORV extra"),
        Input(1, "user  pass"),
        Input(5, second),
        Input(6, second + " x"),
        Input(7, second),
    };
}

bool RunCommandLine(const Bytes& input)
{
    if (input.empty()) {
        return false;
    }
    std::wstring commandLine;
    for (size_t at = 1; at + 1 < input.size(); at += 2) {
        commandLine.push_back(static_cast<wchar_t>(input[at] | (input[at + 1] << 8)));
    }
    // A command line ends at its first zero unit, as the system hands it over.
    commandLine.resize(std::wcslen(commandLine.c_str()));
    CServiceConfig config;
    const int32_t type = input[0] % 9;
    config.SetServiceType(type);
    const bool accepted = ParseCommandLine(commandLine.c_str());
    // Only the token form changes the type, and only from 2 to 3.
    const int32_t after = config.GetServiceType();
    if (after != type && !(type == 2 && after == 3 && accepted)) {
        fuzz::Fail("service type %d became %d (%s)", type, after, accepted ? "accepted" : "refused");
    }
    return accepted;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target commandLine;
    commandLine.name = "command-line";
    commandLine.what = "the command line of each service type: the launcher's hand-over words, token and user forms";
    commandLine.makeSeeds = CommandLineSeeds;
    commandLine.run = RunCommandLine;
    commandLine.setUp = [] { InstallAppText(); };
    commandLine.tearDown = [] { RemoveAppText(); };
    return fuzz::RunFuzzTargets(argc, argv, {commandLine});
}
