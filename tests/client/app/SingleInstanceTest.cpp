// The instance claim that decides which of several copies of the client runs.
#include "client/app/startup/CheckSingleInstance.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <thread>

namespace {

// A name no other test run uses.
std::wstring TestName(const wchar_t* szWhat)
{
    return L"Local\\orv-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + szWhat;
}

// Whether a claim made on another thread (as another copy would make it) holds the name; that claim ends
// with its thread.
bool ClaimedElsewhere(const std::wstring& strName)
{
    bool bHeld = false;
    std::thread([&] { bHeld = CInstanceClaim(strName).IsHeld(); }).join();
    return bHeld;
}

TEST(InstanceClaim, TheFirstClaimOfANameHoldsItAndASecondIsRefused)
{
    const std::wstring strName = TestName(L"first-wins");
    const CInstanceClaim kFirst(strName);
    EXPECT_TRUE(kFirst.IsHeld());
    EXPECT_FALSE(ClaimedElsewhere(strName)) << "a second copy starting now";
    EXPECT_TRUE(kFirst.IsHeld());
}

TEST(InstanceClaim, TheNameIsFreeAgainOnceTheFirstClaimEnds)
{
    const std::wstring strName = TestName(L"released");
    auto pFirst = std::make_unique<CInstanceClaim>(strName);
    ASSERT_TRUE(pFirst->IsHeld());
    ASSERT_FALSE(ClaimedElsewhere(strName));
    pFirst.reset();
    EXPECT_TRUE(ClaimedElsewhere(strName)) << "a copy started after the first ended";
}

TEST(InstanceClaim, AHolderThatEndsWithoutGivingItUpFreesTheName)
{
    const std::wstring strName = TestName(L"abandoned");
    // A thread that takes the mutex and ends holding it, as a copy that crashes does.
    std::thread([&] {
        const HANDLE hMutex = CreateMutexW(nullptr, TRUE, strName.c_str());
        ASSERT_NE(nullptr, hMutex);
        ASSERT_NE(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    }).join();
    EXPECT_TRUE(CInstanceClaim(strName).IsHeld());
}

TEST(InstanceClaim, OfTwoClaimsMadeAtTheSameMomentExactlyOneHoldsTheName)
{
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        const std::wstring strName = TestName(L"together-") + std::to_wstring(round);
        const HANDLE hGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const HANDLE hEnd = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE ahAsked[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        bool abHeld[2] = {};
        // Both copies ask on one signal and keep their claims until both have asked.
        const auto copy = [&](int i) {
            WaitForSingleObject(hGo, INFINITE);
            const CInstanceClaim kClaim(strName);
            abHeld[i] = kClaim.IsHeld();
            SetEvent(ahAsked[i]);
            WaitForSingleObject(hEnd, INFINITE);
        };
        std::thread kFirst(copy, 0);
        std::thread kSecond(copy, 1);
        SetEvent(hGo);
        WaitForMultipleObjects(2, ahAsked, TRUE, INFINITE);
        SetEvent(hEnd);
        kFirst.join();
        kSecond.join();
        for (HANDLE h : {hGo, hEnd, ahAsked[0], ahAsked[1]})
            CloseHandle(h);
        EXPECT_NE(abHeld[0], abHeld[1]) << "round " << round;
    }
}

TEST(InstanceClaim, ClaimsOfDifferentNamesDoNotMeet)
{
    const CInstanceClaim kClient(TestName(L"Orvanta.exe"));
    EXPECT_TRUE(kClient.IsHeld());
    EXPECT_TRUE(ClaimedElsewhere(TestName(L"Orvanta-copy.exe"))) << "a copy under another file name";
    EXPECT_TRUE(ClaimedElsewhere(TestName(L"orvanta.exe"))) << "names are compared case-sensitively";
}

TEST(InstanceClaim, TheMutexIsNamedAfterTheModuleInTheSessionsNamespace)
{
    EXPECT_EQ(L"Local\\Orvanta.exe instance", InstanceMutexName(L"Orvanta.exe"));
}

} // namespace
