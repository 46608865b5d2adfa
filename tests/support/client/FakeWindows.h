#pragma once
// The one recording fake of IWindows: installed for its lifetime (the implementation it replaced is put back
// when it goes), it answers from the window types the test marks shown or existing and whether it says the
// window manager is up, and writes every change asked of a window into one ordered trail (kCalls), such as
// "OpenWindow 56", "RefreshWindow 52 0 0" or "OpenWindowAt 83 1.5 2". Opening a type marks it shown,
// closing it unmarks it. kOnCall, when set, sees each trail line, for a test that orders the windows' calls
// among another fake's records.

#include "client/shell/IWindows.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace test {

class FakeWindows final : public IWindows
{
public:
    FakeWindows() : m_pReplaced(SetWindows(this)) {}
    ~FakeWindows() override { SetWindows(m_pReplaced); }
    FakeWindows(const FakeWindows&) = delete;
    FakeWindows& operator=(const FakeWindows&) = delete;

    bool IsWindowManagerCreated() override { return bWindowManagerUp; }
    bool IsShowWindow(int32_t nType) override { return kShown.count(nType) != 0; }
    bool HasWindow(int32_t nType) override { return kExisting.count(nType) != 0 || kShown.count(nType) != 0; }
    void OpenWindow(int32_t nType) override
    {
        Note("OpenWindow", nType);
        kShown.insert(nType);
    }
    void OpenWindowValue(int32_t nType, int32_t nValue) override { Note("OpenWindowValue", nType, nValue); }
    void OpenWindowSub(int32_t nType, int32_t nSubID, int32_t nValue) override
    {
        Note("OpenWindowSub", nType, nSubID, nValue);
    }
    void OpenWindowAt(int32_t nType, float fX, float fY) override { Note("OpenWindowAt", nType, fX, fY); }
    void ReopenWindow(int32_t nType, int32_t nSubID) override { Note("ReopenWindow", nType, nSubID); }
    void CloseWindow(int32_t nType) override
    {
        Note("CloseWindow", nType);
        kShown.erase(nType);
    }
    void RefreshWindow(int32_t nType, int32_t nArg1, int32_t nArg2) override
    {
        Note("RefreshWindow", nType, nArg1, nArg2);
    }
    void ClearWindow(int32_t nType) override { Note("ClearWindow", nType); }
    void EndWindowWait(int32_t nType) override { Note("EndWindowWait", nType); }
    void SetEnableWindow(int32_t nType, bool bEnable) override { Note("SetEnableWindow", nType, bEnable ? 1 : 0); }

    // --- answers ---
    bool bWindowManagerUp = false;
    std::set<int32_t> kShown;     // the window types that count as shown
    std::set<int32_t> kExisting;  // the window types that exist without being shown
    std::function<void(const std::string& kLine)> kOnCall;

    // --- records ---
    std::vector<std::string> kCalls;

private:
    // The operation's name and its arguments, each in the shortest form ("%g").
    template <class... ARGS> void Note(const char* pcName, ARGS... arguments)
    {
        std::string kLine = pcName;
        for (double fValue : {static_cast<double>(arguments)...}) {
            char acText[32];
            std::snprintf(acText, sizeof(acText), " %g", fValue);
            kLine += acText;
        }
        kCalls.push_back(kLine);
        if (kOnCall)
            kOnCall(kLine);
    }

    IWindows* m_pReplaced;
};

} // namespace test
