#pragma once
// The fuzz driver: each fuzz executable lists its targets and hands them to RunFuzzTargets from main.
//
// A target makes its seed inputs once with the project's own writers, then runs input after input:
// input number n is seed (n mod seeds) changed by the mutator as number n dictates, so a number alone
// reproduces an input. The first numbers run the seeds unchanged, then the regression inputs: inputs
// made by the same writers and then changed on purpose where a fault once lay, so that every short
// run tries them. The target reads the input the way the program reads such data and then uses what
// it read as the game would; anything wrong it finds goes to Fail. The first fault ends the run: the
// driver prints the target, the number and the reason and exits with 1. Crashes, escaped exceptions,
// aborts, allocations larger than any input could justify and inputs that run too long end the run
// the same way. The process's temporary folder is "orv-fuzz" under the system's: every folder a target
// makes for its files (the test support's temporary folders) lies inside it.
//
//   fuzz_<library>.exe [--list] [--target NAME] [--count N] [--first N] [--seed N [--write FILE]]
//                      [--max-alloc MB] [--timeout S]
//     --list        the targets of this executable, one per line ("name  what it reads")
//     --target      run this target only (default: every target of the executable)
//     --count       inputs per target (default 1000); --first the first number (default 0)
//     --seed        run the one input of that number (with --write, store it in FILE first)

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// A target is written with designated initializers; the optional members may be left out:
//     fuzz::Target{.name = "ground", .what = "...", .makeSeeds = GroundSeeds, .run = RunGround}
struct Target {
    std::string name;   // as given to --target and to tools/fuzz
    std::string what;   // one line: what the target reads and does with it
    std::function<std::vector<Bytes>()> makeSeeds;
    // Optional: inputs that found faults before; they run after the seeds and may be refused.
    std::function<std::vector<Bytes>()> makeRegressions = nullptr;
    // True when the input was taken (read and used), false when it was refused as malformed. Every
    // seed must be taken: a refused seed means the target or the writer that made it is wrong.
    std::function<bool(const Bytes& input)> run;
    // Optional: called once before the first input and once after the last (engine start-up, temp folders).
    std::function<void()> setUp = nullptr;
    std::function<void()> tearDown = nullptr;
};

int RunFuzzTargets(int argc, char** argv, const std::vector<Target>& targets);

// Reports a fault of the current input and ends the process (exit code 1).
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));

// When one input runs alone (--seed), stores `bytes` as "<name>.bin" in the run's own temporary folder
// ("orv-fuzz\<target>-<seed>" under the system's temporary folder, named on the output), for a look at
// what a target made on the way (a save, say); otherwise does nothing. A target writes nowhere but there
// and in temporary folders of its own.
void KeepForInspection(const char* name, const std::vector<uint8_t>& bytes);
// When one input runs alone, prints a line about it (why it was refused, say); otherwise nothing.
void Note(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));

// The target and number being run (for messages of the target's own).
const char* CurrentTarget();
uint64_t CurrentSeed();

// Any single allocation above this many bytes is a fault (--max-alloc); targets with allocators of
// their own check against it too.
size_t MaxAllocation();

} // namespace fuzz
