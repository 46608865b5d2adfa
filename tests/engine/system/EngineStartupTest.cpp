// Start-up order of the engine's libraries, the allocator's lifetime and the small services.
#include "EngineTestSupport.h"

#include "engine/system/NiMemObject.h"
#include "support/MessageBoxRecorder.h"

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// The hooks are plain functions without a context argument, so they report through this shared
// log; a test that compares it must clear it first.
std::vector<std::string> g_events;

void CoreInit() { g_events.push_back("core init"); }
void CoreShutdown() { g_events.push_back("core shutdown"); }
void InitA() { g_events.push_back("init A"); }
void ShutdownA() { g_events.push_back("shutdown A"); }
void InitC() { g_events.push_back("init C"); }
void ShutdownC() { g_events.push_back("shutdown C"); }
void InitD() { g_events.push_back("init D"); }
void ShutdownD() { g_events.push_back("shutdown D"); }
// B registers D while it starts, as a library that pulls in another one would.
void InitB()
{
    g_events.push_back("init B");
    // D joins the list while start-up is still walking it. By then A, B and C are registered, so D
    // starts last and stops first.
    RegisterLibraryInitShutdown(InitD, ShutdownD);
}
void ShutdownB() { g_events.push_back("shutdown B"); }

// The flag lives outside the object because it is read after the destructor has run, so it must
// outlive the allocator. Both overrides count and then forward to the base.
class CountingAllocator : public NiStandardAllocator {
public:
    explicit CountingAllocator(bool* destroyed) : m_pbDestroyed(destroyed) {}
    ~CountingAllocator() override { *m_pbDestroyed = true; }
    void Initialize() override { ++m_iInitialized; NiStandardAllocator::Initialize(); }
    void Shutdown() override { ++m_iShutdown; NiStandardAllocator::Shutdown(); }
    int m_iInitialized = 0;
    int m_iShutdown = 0;

private:
    bool* m_pbDestroyed;
};

} // namespace

TEST(EngineStartup, LibrariesStartAfterTheCoreInOrderAndStopInReverseBeforeIt)
{
    g_events.clear();
    // Counts are compared with this starting value and not with zero, so libraries registered
    // elsewhere do not upset the test.
    unsigned int before = GetRegisteredLibraryCount();
    SetCoreLibraryHooks(CoreInit, CoreShutdown);
    ASSERT_TRUE(RegisterLibraryInitShutdown(InitA, ShutdownA));
    ASSERT_TRUE(RegisterLibraryInitShutdown(InitB, ShutdownB));
    ASSERT_TRUE(RegisterLibraryInitShutdown(InitC, ShutdownC));

    EngineStartup(nullptr);
    EXPECT_TRUE(EngineIsStarted());
    EngineShutdown();
    EXPECT_FALSE(EngineIsStarted());

    const std::vector<std::string> expected = {
        "core init", "init A", "init B", "init C", "init D",
        "shutdown D", "shutdown C", "shutdown B", "shutdown A", "core shutdown",
    };
    EXPECT_EQ(g_events, expected);

    // Hooks and registrations outlast EngineShutdown, so they are taken out by hand, including D,
    // which only InitB added.
    SetCoreLibraryHooks(nullptr, nullptr);
    EXPECT_TRUE(RemoveLibraryInitShutdown(InitA, ShutdownA));
    EXPECT_TRUE(RemoveLibraryInitShutdown(InitB, ShutdownB));
    EXPECT_TRUE(RemoveLibraryInitShutdown(InitC, ShutdownC));
    EXPECT_TRUE(RemoveLibraryInitShutdown(InitD, ShutdownD));
    EXPECT_EQ(GetRegisteredLibraryCount(), before);
}

TEST(EngineStartup, TheAllocatorIsInPlaceForTheCoreAndLibrariesAndGoneAfter)
{
    // A lambda passed as a plain function pointer cannot capture, so its result travels through a
    // static, reset below for repeated runs.
    static bool s_allocatedInCore = false;
    s_allocatedInCore = false;
    SetCoreLibraryHooks([] {
        void* p = NiMemAlloc(8);
        s_allocatedInCore = p != nullptr;
        NiMemFree(p);
    }, nullptr);
    EngineStartup(nullptr);
    EngineShutdown();
    SetCoreLibraryHooks(nullptr, nullptr);
    EXPECT_TRUE(s_allocatedInCore);
    EXPECT_EQ(NiGetAllocator(), nullptr);
    EXPECT_EQ(NiMemAlloc(8), nullptr) << "no allocation outside start-up and shutdown";
}

TEST(EngineStartup, AGivenHolderAndItsAllocatorOutliveShutdown)
{
    bool destroyed = false;
    auto* allocator = new CountingAllocator(&destroyed);
    {
        // With false the allocator stays the test's own: EngineShutdown calls its Shutdown, the
        // holder's end leaves it alone, and the delete after the block is needed.
        NiAllocatorHolder holder(allocator, false);
        EngineStartup(&holder);
        EXPECT_EQ(NiGetAllocator(), allocator);
        EXPECT_EQ(allocator->m_iInitialized, 1);
        EngineShutdown();
        EXPECT_EQ(allocator->m_iShutdown, 1);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(holder.GetAllocator(), allocator);
    }
    EXPECT_FALSE(destroyed) << "a holder that does not own the allocator leaves it";
    delete allocator;
    EXPECT_TRUE(destroyed);
}

TEST(EngineStartup, AnOwningHolderDeletesItsAllocator)
{
    bool destroyed = false;
    {
        // The engine is never started here, so only the holder's destructor can set the flag.
        NiAllocatorHolder holder(new CountingAllocator(&destroyed), true);
    }
    EXPECT_TRUE(destroyed);
}

TEST(EngineStartup, RegistrationObjectsRegisterOnlyOnce)
{
    static int s_count = 0;
    unsigned int before = GetRegisteredLibraryCount();
    // Both objects share s_count. The first raises it to 1 and registers the pair; the second
    // raises it to 2 and adds nothing.
    NiLibraryRegistration first(s_count, InitA, ShutdownA);
    NiLibraryRegistration second(s_count, InitA, ShutdownA);
    EXPECT_EQ(s_count, 2);
    EXPECT_EQ(GetRegisteredLibraryCount(), before + 1);
    RemoveLibraryInitShutdown(InitA, ShutdownA);
}

TEST(EngineStartup, ASeventeenthLibraryIsRefused)
{
    unsigned int before = GetRegisteredLibraryCount();
    unsigned int added = 0;
    while (GetRegisteredLibraryCount() < NI_MAX_REGISTERED_LIBRARIES) {
        ASSERT_TRUE(RegisterLibraryInitShutdown(InitA, ShutdownA));
        ++added;
    }
    EXPECT_FALSE(RegisterLibraryInitShutdown(InitC, ShutdownC));
    EXPECT_EQ(GetRegisteredLibraryCount(), NI_MAX_REGISTERED_LIBRARIES);
    // Equal pairs are accepted repeatedly, and each removal takes out a single entry, so one call
    // per added pair restores the count.
    while (added--) {
        RemoveLibraryInitShutdown(InitA, ShutdownA);
    }
    EXPECT_EQ(GetRegisteredLibraryCount(), before);
}

TEST(SafeFormat, CutsAtTheBufferAndSaysSo)
{
    struct Case {
        size_t size;
        const char* expected;
        int result;
    };
    // The text has 6 characters and needs 7 bytes with its terminator: size 6 cuts it to five
    // characters and gives -1, size 7 returns the length 6.
    const Case cases[] = {
        {4, "abc", -1},
        {6, "abcde", -1},
        {7, "abcdef", 6},
        {64, "abcdef", 6},
        {1, "", -1},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The fill leaves no terminator by chance, so the comparison holds only if SafeFormat
        // wrote one.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(SafeFormat(buffer, c.size, "%s", "abcdef"), c.result) << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    char untouched[4] = {'x', 'y', 'z', '\0'};
    // Size zero leaves no room even for a terminator, so nothing is written, and the result is 0
    // rather than -1.
    EXPECT_EQ(SafeFormat(untouched, 0, "%s", "abcdef"), 0);
    EXPECT_STREQ(untouched, "xyz");
}

TEST(EngineClockSeconds, CountsUpFromTheFirstCall)
{
    float first = EngineClockSeconds();
    // Two calls in a row could return the same float, which would fail the strict comparison
    // below.
    Sleep(20);
    float later = EngineClockSeconds();
    EXPECT_GE(first, 0.0f);
    EXPECT_GT(later, first);
}

TEST(EngineMessageHook, DefaultShowsATopmostBoxAndCanBeReplaced)
{
    test::MessageBoxRecorder boxes;
    EXPECT_EQ(EngineMessageHook("Failed to run shader parsers!", "ERROR", nullptr), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    auto shown = boxes.Boxes()[0];
    EXPECT_EQ(shown.text, L"Failed to run shader parsers!");
    EXPECT_EQ(shown.caption, L"ERROR");
    // MB_OK is zero, so the type mask is what rules out other button sets; remaining bits, such as
    // an icon, are ignored.
    EXPECT_EQ(shown.style & (MB_TOPMOST | MB_TYPEMASK), static_cast<unsigned int>(MB_TOPMOST | MB_OK));

    EngineMessageHookFn previous = SetEngineMessageHook([](const char*, const char*, void*) { return 7; });
    EXPECT_EQ(EngineMessageHook("x", "y", nullptr), 7);
    // Null brings the default hook back instead of leaving the pointer empty.
    SetEngineMessageHook(nullptr);
    EXPECT_EQ(EngineMessageHook, &EngineDefaultMessageHook);
    EXPECT_EQ(previous, &EngineDefaultMessageHook);
    EXPECT_EQ(boxes.Count(), 1u);
}
