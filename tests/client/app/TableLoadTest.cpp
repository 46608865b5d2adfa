/*
 * Checks how the start-up learns the outcome of the table load. A CTableLoadResult starts as
 * PENDING, the loading thread sets it, and Wait returns the answer or FAILED if the thread ends
 * without one. The tests first drive that word with small threads, then run OnTableLoadUnit on its
 * own, and finally send it through the character loader's thread. The load tests work in a fresh
 * temporary folder without tables, so FAILED is the expected answer there. They also change
 * process-wide state, the pack mode and the table manager, and reset it at the end.
 */
#include "client/app/startup/ClientLoader.h"
#include "client/app/startup/ClientStartup.h"
#include "client/app/startup/TableLoad.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/cResist.h"
#include "client/object/CsC_LoadMng.h"
#include "client/table/CsTableMng.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeLoaderHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace {

// A thread that answers `answer` once it is released (or ends without answering for PENDING).
class Answerer
{
public:
    // The event is manual-reset and starts unsignalled, so the thread waits until Release. The
    // thread is created in the body, when all members it reads are already initialised.
    Answerer(CTableLoadResult& result, int32_t answer)
        : m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_result(result), m_answer(answer)
    {
        m_thread = CreateThread(nullptr, 0, &Answerer::Run, this, 0, nullptr);
    }
    ~Answerer()
    {
        // Releasing first lets the join end even if the test never released the thread. The
        // handles are closed after the join because the thread still waits on m_release until
        // then.
        Release();
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_release);
    }
    HANDLE Thread() const { return m_thread; }
    void Release() { SetEvent(m_release); }

private:
    static DWORD WINAPI Run(void* self)
    {
        auto& answerer = *static_cast<Answerer*>(self);
        WaitForSingleObject(answerer.m_release, INFINITE);
        if (answerer.m_answer != CTableLoadResult::PENDING)
            answerer.m_result.Set(answerer.m_answer);
        return 0;
    }

    HANDLE m_release;
    HANDLE m_thread = nullptr;
    // A reference, so the result must be declared before the Answerer and outlive its thread.
    CTableLoadResult& m_result;
    int32_t m_answer;
};

TEST(TableLoadResult, WaitsForTheLoadThreadsAnswer)
{
    for (const int32_t answer : {CTableLoadResult::LOADED, CTableLoadResult::FAILED}) {
        CTableLoadResult result;
        EXPECT_EQ(CTableLoadResult::PENDING, result.Get());
        Answerer answerer(result, answer);
        answerer.Release();
        // Wait gets the thread handle as well, so that it can notice a thread that ends without an
        // answer.
        EXPECT_EQ(answer, result.Wait(answerer.Thread()));
        EXPECT_EQ(answer, result.Get());
    }
}

TEST(TableLoadResult, AThreadThatEndedWithoutAnAnswerIsAFailure)
{
    CTableLoadResult result;
    Answerer silent(result, CTableLoadResult::PENDING);
    silent.Release();
    EXPECT_EQ(CTableLoadResult::FAILED, result.Wait(silent.Thread()));
    EXPECT_EQ(CTableLoadResult::PENDING, result.Get()) << "the word itself was never answered";
}

TEST(TableLoadResult, AnAnswerGivenBeforeTheWaitIsTakenAtOnce)
{
    CTableLoadResult result;
    result.Set(CTableLoadResult::LOADED);
    // With the answer already there, no thread handle is needed.
    EXPECT_EQ(CTableLoadResult::LOADED, result.Wait(nullptr));
}

TEST(OnTableLoadUnit, CountryCodeOfEachServiceType)
{
    // Types 2 and 4 share code 102. Type 0 and the out-of-range 8 give 0, which stands for no
    // code.
    const std::pair<int32_t, uint32_t> rows[] = {{0, 0},   {1, 100}, {2, 102}, {3, 104}, {4, 102},
                                                 {5, 106}, {6, 103}, {7, 105}, {8, 0}};
    for (const auto& [type, code] : rows)
        EXPECT_EQ(code, TableCountryCodeOfServiceType(type)) << type;
}

TEST(OnTableLoadUnit, StoresTheCountryCodeAndAnswersAFailedLoad)
{
    test::TempDir folder;
    // The load looks for its files from the current directory, so the empty folder makes it fail
    // whatever the machine holds.
    test::ScopedCurrentDirectory inFolder(folder.Path());
    test::MessageBoxRecorder recorder;
    CServiceConfig config;
    config.SetServiceType(3);
    cResist settings;
    settings.m_Global.nCountryCode = 100;
    g_bPackMode = true;

    // The result word is global and may still hold an earlier answer, which would end the wait too
    // soon.
    g_kTableLoadResult.Set(CTableLoadResult::PENDING);
    std::thread loader(&OnTableLoadUnit);
    // Without a thread handle only an answer ends this wait, so OnTableLoadUnit has to set one on
    // failure too.
    EXPECT_EQ(CTableLoadResult::FAILED, g_kTableLoadResult.Wait(nullptr)) << "no archives, no tables";
    loader.join();
    // Read after the join, so the loader's write is complete. Service type 3 has replaced the
    // stored 100 with 104, although the load failed.
    EXPECT_EQ(104u, settings.m_Global.nCountryCode);

    config.SetServiceType(0);
    settings.m_Global.nCountryCode = 105;
    g_kTableLoadResult.Set(CTableLoadResult::PENDING);
    // Runs on the test's own thread this time, so the answer is there on return and Get is enough.
    OnTableLoadUnit();
    EXPECT_EQ(105u, settings.m_Global.nCountryCode) << "type 0 leaves the stored code";
    EXPECT_EQ(CTableLoadResult::FAILED, g_kTableLoadResult.Get());
    g_bPackMode = false;
    CsTableMng::Delete();
    CsTableMng::ResetUseFlags();
}

} // namespace

namespace {

// Written on the loader's thread and read on the test's thread, hence atomic.
std::atomic<DWORD> s_tableLoadThread{0};

} // namespace

TEST(ClientLoader, TheStartUpTableLoadRunsOnTheLoadThread)
{
    test::TempDir folder;
    test::ScopedCurrentDirectory inFolder(folder.Path());
    test::MessageBoxRecorder recorder;
    cResist settings;
    g_bPackMode = true;
    NiAllocatorHolder holder(new NiStandardAllocator, true); // the loader's records live in engine memory
    EngineStartup(&holder);

    // The routine the loader calls is the table load; the loader's thread is the one that answers.
    test::FakeLoaderHost host;
    host.fnLoadFileTables = [] {
        s_tableLoadThread = GetCurrentThreadId();
        OnTableLoadUnit();
    };
    StartCharacterLoader();
    ASSERT_NE(nullptr, g_pCsCLoadMng);
    EXPECT_EQ(CTableLoadResult::FAILED, RunStartUpTableLoad()) << "no archives, no tables";
    // Compared before StopCharacterLoader, which clears g_pCsCLoadMng. The second check rules out
    // that the load simply ran on the calling thread.
    EXPECT_EQ(g_pCsCLoadMng->GetLoadThread()->GetThreadId(), s_tableLoadThread.load());
    EXPECT_NE(GetCurrentThreadId(), s_tableLoadThread.load());
    // The loader stops before the engine shuts down, because its records live in engine memory.
    StopCharacterLoader();
    EXPECT_EQ(nullptr, g_pCsCLoadMng);
    EngineShutdown();
    g_bPackMode = false;
    CsTableMng::Delete();
    CsTableMng::ResetUseFlags();
}
