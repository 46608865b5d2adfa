// The fuzz driver: command line, the input loop, fault reports, and the watch for crashes, aborts,
// escaped exceptions, oversized allocations and inputs that never finish.
#include "fuzz/support/FuzzDriver.h"

#include "base/SystemMessageBox.h"
#include "fuzz/support/Mutator.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <thread>

namespace fuzz {

namespace {

// Holds the parsed command line. An empty target chooses every target, writeTo is read only when
// single is set, and maxAllocation is in bytes although --max-alloc takes megabytes: the default
// 64u << 20 is 67108864.
struct Options {
    bool list = false;
    std::string target;
    uint64_t count = 1000;
    uint64_t first = 0;
    bool single = false;
    uint64_t seed = 0;
    std::string writeTo;
    size_t maxAllocation = 64u << 20;
    unsigned timeoutSeconds = 60;
};

// What is running now, for the fault reports (read by the crash handlers and the watchdog).
std::atomic<const char*> g_currentTarget{"(start-up)"};
// RunOne sets the seed before it raises the count of started inputs, so a watchdog that sees a new
// count also finds that input's number here.
std::atomic<uint64_t> g_currentSeed{0};
std::atomic<uint64_t> g_inputsStarted{0};
std::atomic<bool> g_running{false};
// Already in force before main, since operator new checks it for allocations made during static
// initialization as well; RunFuzzTargets later replaces it with the option's value.
std::atomic<size_t> g_maxAllocation{64u << 20};
std::atomic<bool> g_reporting{false};
// Set by RunTarget once the seeds are made, so Note and KeepForInspection do nothing when called
// from setUp or makeSeeds.
bool g_single = false;
// "orv-fuzz" under the system's temporary folder: everything a run writes goes below it.
std::string g_fuzzFolder;

// Makes the run's folder and hands it to the process as its temporary folder, so that the folders the
// targets make (the test support's temporary folders among them) land inside it.
void UseFuzzFolder()
{
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof(temp), temp);
    // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small. In
    // both cases the process keeps its usual temporary folder and g_fuzzFolder stays empty, which
    // KeepForInspection checks.
    if (length == 0 || length > MAX_PATH) {
        return;
    }
    const std::string folder = std::string(temp) + "orv-fuzz";
    // The result is ignored because the call also fails when an earlier run left the folder there;
    // the attribute check that follows decides whether it can be used.
    CreateDirectoryA(folder.c_str(), nullptr);
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    g_fuzzFolder = folder;
    // Changes the environment of this process only. Temporary-path lookups read these variables,
    // so this has to happen before a target's setUp or makeSeeds makes a folder.
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
}

// Flushes at once because TerminateProcess, which follows in Report, does not write out stdio
// buffers.
void Emit(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Prints the fault line and the way to run the input again, then ends the process at once: the
// state of a faulty input is not trusted to unwind.
[[noreturn]] void Report(const char* reason, unsigned exitCode)
{
    // The first fault sets the flag. A further one, such as a crash while the report is being
    // printed, finds it set and ends the process instead of reporting again.
    if (g_reporting.exchange(true)) {
        TerminateProcess(GetCurrentProcess(), exitCode);
    }
    // A stack buffer, so reporting needs no operator new, which may itself be the caller. Fail
    // passes at most 1023 characters of reason, which leaves over 500 for the target's name,
    // printed twice, and the number.
    char text[1600];
    const char* target = g_currentTarget.load();
    const unsigned long long seed = g_currentSeed.load();
    std::snprintf(text, sizeof(text), "FAULT %s seed %llu: %s\n  reproduce: tools/fuzz %s --seed %llu\n", target,
                  seed, reason, target, seed);
    Emit(text);
    TerminateProcess(GetCurrentProcess(), exitCode);
    std::abort();  // not reached
}

const char* ExceptionName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
    case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    default: return "exception";
    }
}

// Installed as the process-wide filter for exceptions no handler took. It does not return to the
// system: Report ends the process with code 3.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
    char reason[256];
    // For an access violation, element 0 of the information array is 1 for a write and element 1
    // is the address touched. The parameter count is checked before either is read.
    if (record && record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        std::snprintf(reason, sizeof(reason), "access violation %s address %p at %p",
                      record->ExceptionInformation[0] == 1 ? "writing" : "reading",
                      reinterpret_cast<void*>(record->ExceptionInformation[1]), record->ExceptionAddress);
    } else if (record) {
        std::snprintf(reason, sizeof(reason), "%s (0x%08lX) at %p", ExceptionName(record->ExceptionCode),
                      static_cast<unsigned long>(record->ExceptionCode), record->ExceptionAddress);
    } else {
        std::snprintf(reason, sizeof(reason), "unhandled exception");
    }
    Report(reason, 3);
}

// RunOne catches what target.run throws, so this handler gets exceptions from elsewhere, such as
// setUp, makeSeeds or another thread. Rethrowing the current exception is the way to reach its
// text; with no current exception the default text stays.
void OnTerminate()
{
    const char* what = "std::terminate";
    try {
        if (std::exception_ptr current = std::current_exception()) {
            std::rethrow_exception(current);
        }
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception of unknown type";
    }
    char reason[512];
    std::snprintf(reason, sizeof(reason), "terminate: %s", what);
    Report(reason, 4);
}

void OnAbort(int)
{
    Report("abort", 4);
}

// Answers as if OK had been pressed, so code that shows a system message box goes on without
// waiting for a person.
int AnswerEveryBox(void*, const wchar_t*, const wchar_t*, unsigned int)
{
    return IDOK;
}

// Ends the run when one input has been running longer than the time limit.
void Watchdog(unsigned timeoutSeconds)
{
    // Differs from the counter's starting value 0, so the first pass takes the else-less branch
    // below and starts the clock.
    uint64_t lastInput = ~0ull;
    auto since = std::chrono::steady_clock::now();
    while (g_running.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const uint64_t input = g_inputsStarted.load();
        const auto now = std::chrono::steady_clock::now();
        // Only a new count restarts the clock. Work between inputs, such as tearDown, the next
        // setUp and seed making, therefore counts towards the limit too. With polls 200 ms apart,
        // a limit of 60 is reported slightly after 60 seconds.
        if (input != lastInput) {
            lastInput = input;
            since = now;
        } else if (now - since > std::chrono::seconds(timeoutSeconds)) {
            char reason[128];
            std::snprintf(reason, sizeof(reason), "no result after %u seconds (a hang or a runaway loop)",
                          timeoutSeconds);
            Report(reason, 5);
        }
    }
}

// Accepts the text only when strtoull consumed all of it: "12x" stops at the x and is refused, and
// an empty text leaves end at its start.
bool ParseNumber(const char* text, uint64_t& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end && end != text && *end == '\0';
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each test below checks this before its ++i, and && moves i only after the name has
        // matched. For "--count abc" the value is consumed, no later name matches, and the final
        // branch prints "--count", because arg was copied before i moved.
        const bool hasValue = i + 1 < argc;
        uint64_t number = 0;
        if (arg == "--list") {
            options.list = true;
        } else if (arg == "--target" && hasValue) {
            options.target = argv[++i];
        } else if (arg == "--count" && hasValue && ParseNumber(argv[++i], number)) {
            options.count = number;
        } else if (arg == "--first" && hasValue && ParseNumber(argv[++i], number)) {
            options.first = number;
        } else if (arg == "--seed" && hasValue && ParseNumber(argv[++i], number)) {
            options.single = true;
            options.seed = number;
        } else if (arg == "--write" && hasValue) {
            options.writeTo = argv[++i];
        } else if (arg == "--max-alloc" && hasValue && ParseNumber(argv[++i], number) && number > 0) {
            // Megabytes to bytes: 64 becomes 67108864. Zero is refused for this option and for
            // --timeout, as every allocation or input would then soon be a fault.
            options.maxAllocation = static_cast<size_t>(number) << 20;
        } else if (arg == "--timeout" && hasValue && ParseNumber(argv[++i], number) && number > 0) {
            options.timeoutSeconds = static_cast<unsigned>(number);
        } else {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Marks the input as started, then runs it. The catch branches need no return value because Fail
// does not return; a false result means refused, and the caller decides whether that is a fault.
bool RunOne(const Target& target, const Bytes& input, uint64_t seed)
{
    g_currentSeed = seed;
    g_inputsStarted.fetch_add(1);
    try {
        return target.run(input);
    } catch (const std::exception& e) {
        Fail("an exception escaped: %s", e.what());
    } catch (...) {
        Fail("an exception of unknown type escaped");
    }
}

int RunTarget(const Target& target, const Options& options)
{
    g_currentTarget = target.name.c_str();
    // Keeps a fault in setUp or makeSeeds from being reported under the last number of the target
    // before.
    g_currentSeed = 0;
    if (target.setUp) {
        target.setUp();
    }
    std::vector<Bytes> seeds = target.makeSeeds();
    if (seeds.empty()) {
        Fail("the target made no seed inputs");
    }
    // Taken before the regressions are appended. With 2 seeds and 1 regression it stays 2: numbers
    // 0 and 1 must be taken, while number 2 may be refused.
    const size_t mustTake = seeds.size();
    if (target.makeRegressions) {
        for (Bytes& regression : target.makeRegressions()) {
            seeds.push_back(std::move(regression));
        }
    }
    const Mutator mutator(seeds, mustTake);

    if (options.single) {
        g_single = true;
        const Bytes input = mutator.Make(options.seed);
        // Written before the input runs, and closed at the end of the statement, so the file
        // exists even when the input ends the process.
        if (!options.writeTo.empty()) {
            std::ofstream(options.writeTo, std::ios::binary)
                .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        }
        const bool taken = RunOne(target, input, options.seed);
        std::printf("%s: seed %llu (%zu bytes): %s, no fault\n", target.name.c_str(),
                    static_cast<unsigned long long>(options.seed), input.size(), taken ? "taken" : "refused");
    } else {
        const auto start = std::chrono::steady_clock::now();
        auto lastNote = start;
        uint64_t taken = 0;
        for (uint64_t n = options.first; n < options.first + options.count; ++n) {
            // Make depends only on the number and the seed list, so the n recorded here is enough
            // for --seed to build the same input again.
            if (RunOne(target, mutator.Make(n), n)) {
                ++taken;
            } else if (n < mustTake) {
                Fail("seed input %llu is refused: the target or the writer that made it is wrong",
                     static_cast<unsigned long long>(n));
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - lastNote > std::chrono::seconds(30)) {
                lastNote = now;
                std::fprintf(stderr, "%s: %llu inputs so far\n", target.name.c_str(),
                             static_cast<unsigned long long>(n - options.first + 1));
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %llu inputs (%zu seeds, %llu taken) in %.1f s, %.0f inputs/s, no fault\n",
                    target.name.c_str(), static_cast<unsigned long long>(options.count), seeds.size(),
                    static_cast<unsigned long long>(taken), seconds,
                    seconds > 0 ? static_cast<double>(options.count) / seconds : 0.0);
    }
    std::fflush(stdout);
    // Reached only without a fault, since Report ends the process on the spot. The target's name
    // is still current here, so a fault in tearDown is reported under it.
    if (target.tearDown) {
        target.tearDown();
    }
    g_currentTarget = "(between targets)";
    return 0;
}

} // namespace

// Formats into a fixed buffer, cutting the text at 1023 characters, and takes no memory from
// operator new, which calls this for oversized requests.
void Fail(const char* format, ...)
{
    char reason[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    Report(reason, 1);
}

void KeepForInspection(const char* name, const std::vector<uint8_t>& bytes)
{
    if (!g_single) {
        return;
    }
    if (g_fuzzFolder.empty()) {
        Note("nothing kept: no temporary folder");
        return;
    }
    // For target "ground" and number 1234, a name of "save" ends up in
    // orv-fuzz\ground-1234\save.bin. Running the same number again overwrites the file.
    char run[160];
    std::snprintf(run, sizeof(run), "\\%s-%llu", g_currentTarget.load(),
                  static_cast<unsigned long long>(g_currentSeed.load()));
    const std::string folder = g_fuzzFolder + run;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\" + name + ".bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Note("kept %s", path.c_str());
}

void Note(const char* format, ...)
{
    if (!g_single) {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // Not flushed here; if the input then faults, Emit flushes the same stream, so the notes still
    // appear ahead of the fault line.
    std::printf("  %s\n", text);
}

const char* CurrentTarget()
{
    return g_currentTarget.load();
}

uint64_t CurrentSeed()
{
    return g_currentSeed.load();
}

size_t MaxAllocation()
{
    return g_maxAllocation.load();
}

// Returns 2 for a bad command line or an unknown target and 0 after a run without faults. Faults
// never come back here: the process ends in Report with 1 for Fail, 3 for a crash, 4 for terminate
// or abort and 5 for a timeout.
int RunFuzzTargets(int argc, char** argv, const std::vector<Target>& targets)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    if (options.list) {
        for (const Target& target : targets) {
            std::printf("%s  %s\n", target.name.c_str(), target.what.c_str());
        }
        return 0;
    }
    std::vector<const Target*> chosen;
    for (const Target& target : targets) {
        if (options.target.empty() || options.target == target.name) {
            chosen.push_back(&target);
        }
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "no target named %s\n", options.target.c_str());
        return 2;
    }

    // No crash dialog, no box: everything ends in a report.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(OnUnhandledException);
    ULONG guarantee = 64 * 1024;  // room for the report after a stack overflow
    // Applies to the calling thread only, which is the one that runs the targets.
    SetThreadStackGuarantee(&guarantee);
    std::set_terminate(OnTerminate);
    std::signal(SIGABRT, OnAbort);
    SetSystemMessageBoxHandler(AnswerEveryBox);
    g_maxAllocation = options.maxAllocation;
    UseFuzzFolder();

    // Set before the thread starts, because the watchdog leaves its loop as soon as it reads
    // false.
    g_running = true;
    std::thread watchdog(Watchdog, options.timeoutSeconds);
    int status = 0;
    for (const Target* target : chosen) {
        status |= RunTarget(*target, options);
    }
    g_running = false;
    // The watchdog notices the cleared flag within about 200 ms. Destroying a thread that was not
    // joined would call std::terminate.
    watchdog.join();
    return status;
}

} // namespace fuzz

// Every allocation of the standard library passes here: one larger than any input could justify is
// a fault of the input that asked for it.
void* operator new(std::size_t size)
{
    if (size > fuzz::g_maxAllocation.load(std::memory_order_relaxed)) {
        fuzz::Fail("an allocation of %zu bytes (limit %zu)", size, fuzz::g_maxAllocation.load());
    }
    // malloc may return null for 0 bytes, while operator new must return a usable pointer, so at
    // least 1 byte is requested.
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    // A failed request under the limit throws as usual; if it escapes target.run, RunOne turns it
    // into a fault.
    throw std::bad_alloc();
}

// Both forms of delete are replaced along with new, because memory that came from malloc has to go
// back through free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
