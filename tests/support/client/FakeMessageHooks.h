#pragma once
// The one recording fake of MessageHooks: installed for its lifetime (the implementation it replaced is put
// back when it goes), it records the codes printed with their arguments and the boxes closed, and answers
// as the test sets it. kOnPrint and kOnClose, when set, see each call as it comes (a print while its arguments
// still live).

#include "client/shell/MessageHooks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace test {

class FakeMessageHooks final : public MessageHooks
{
public:
    FakeMessageHooks() : m_pReplaced(SetMessageHooks(this)) {}
    ~FakeMessageHooks() override { SetMessageHooks(m_pReplaced); }
    FakeMessageHooks(const FakeMessageHooks&) = delete;
    FakeMessageHooks& operator=(const FakeMessageHooks&) = delete;

    int PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5) override
    {
        kPrinted.push_back(nCode);
        kLastArguments = {P1, P2, P3, P4, P5};
        if (kOnPrint)
            kOnPrint(nCode, P1);
        if (kOnPrintAll)
            kOnPrintAll(nCode, kLastArguments);
        return nPrintAnswer;
    }
    bool CloseMessageBox(int nCode, bool bRunCancel) override
    {
        kClosed.push_back(nCode);
        kClosedRunCancel.push_back(bRunCancel);
        if (kOnClose)
            kOnClose(nCode, bRunCancel);
        return bCloseAnswer;
    }
    bool IsMessageBoxOpen(int nCode) override
    {
        return std::find(kOpenBoxes.begin(), kOpenBoxes.end(), nCode) != kOpenBoxes.end();
    }
    bool IsWindowManagerCreated() override { return bWindowManagerUp; }
    void SetMessageBoxValues(const int32_t* pValues, int nCount) override
    {
        kBoxValues.assign(pValues, pValues + nCount);
    }

    // --- answers ---
    int nPrintAnswer = 1;
    bool bCloseAnswer = true;
    bool bWindowManagerUp = false;
    std::vector<int> kOpenBoxes; // the codes whose boxes count as open
    std::function<void(int nCode, void* P1)> kOnPrint;
    std::function<void(int nCode, const std::array<void*, 5>& kArguments)> kOnPrintAll; // every argument
    std::function<void(int nCode, bool bRunCancel)> kOnClose;

    // --- records ---
    std::vector<int> kPrinted;
    std::array<void*, 5> kLastArguments{};
    std::vector<int> kClosed;
    std::vector<bool> kClosedRunCancel;
    std::vector<int32_t> kBoxValues; // the values stored in the newest box

private:
    MessageHooks* m_pReplaced;
};

} // namespace test
