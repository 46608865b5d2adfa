// The demo servers as a program: the account, gate and game servers of the demo on 127.0.0.1
// (DemoServerStack), for tools/run and the tests that run the real client. See DemoUsage() for the
// options. Once the three listen it prints "account 127.0.0.1:PORT", "gate ..." and "game ..." and
// writes the ports file when asked; then it serves until a line "quit" comes on its standard input (the
// end of that input alone does not end it) or it is ended. Every other line of that input is a command
// for the game server (DemoServerStack::Trigger, TriggerUsage()): it is sent at the next look, and a
// command that cannot be sent is told on the standard error. Exit codes: 0 after "quit", 1 when the
// servers cannot start, 2 for a bad command line.
#include "support/net/demo/DemoServerStack.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // A crash must end the process, not wait on a crash dialog nobody sees.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Narrow(argv[i]));
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(demo::DemoUsage(), stdout);
        std::fputs("Commands for the game server, one a line on the standard input:\n", stdout);
        std::fputs(demo::TriggerUsage(), stdout);
        return 0;
    }

    demo::DemoSettings settings;
    settings.logFile = "DemoServers.log"; // the program logs to a file and the screen by default
    settings.echo = true;
    std::string error;
    if (!demo::ParseDemoSettings(args, settings, error)) {
        std::fprintf(stderr, "DemoServers: %s\n\n%s", error.c_str(), demo::DemoUsage());
        return 2;
    }

    demo::DemoServerStack stack(settings);
    if (!stack.Start(error)) {
        std::fprintf(stderr, "DemoServers: %s\n", error.c_str());
        return 1;
    }
    std::printf("account 127.0.0.1:%d\ngate 127.0.0.1:%d\ngame 127.0.0.1:%d\n", stack.AccountPort(), stack.GatePort(),
                stack.GamePort());
    std::fflush(stdout);
    if (!settings.portsFile.empty() && !stack.WritePortsFile(settings.portsFile)) {
        std::fprintf(stderr, "DemoServers: the ports file %s cannot be written\n", settings.portsFile.c_str());
        return 1;
    }

    std::atomic<bool> quit{false};
    std::mutex commandsLock;
    std::vector<std::string> commands; // read, not yet sent
    std::thread input([&quit, &commandsLock, &commands] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "quit") {
                quit = true;
                return;
            }
            if (line.empty())
                continue;
            std::lock_guard<std::mutex> guard(commandsLock);
            commands.push_back(line);
        }
    });
    input.detach(); // it may wait on an input that never ends; the process ends it

    constexpr DWORD kLookMs = 50;
    DWORD sinceStep = 0;
    DWORD sinceBlow = 0;
    while (!quit) {
        Sleep(kLookMs);
        sinceStep += kLookMs;
        sinceBlow += kLookMs;
        std::vector<std::string> due;
        {
            std::lock_guard<std::mutex> guard(commandsLock);
            due.swap(commands);
        }
        for (const std::string& command : due) {
            if (!stack.Trigger(command, error)) {
                std::fprintf(stderr, "DemoServers: %s: %s\n", command.c_str(), error.c_str());
                std::fflush(stderr);
            }
        }
        if (settings.wanderMs > 0 && sinceStep >= static_cast<DWORD>(settings.wanderMs)) {
            sinceStep = 0;
            stack.Wander();
        }
        if (sinceBlow >= static_cast<DWORD>(demo::kBlowMs)) {
            sinceBlow = 0;
            stack.Fight();
        }
    }
    return 0;
}
