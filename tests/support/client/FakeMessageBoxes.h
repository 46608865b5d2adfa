#pragma once
// The one recording fake of IMessageBoxes: installed for its lifetime (the implementation it replaced is put
// back when it goes), it records the codes printed with their arguments, the boxes closed and the values
// kept in the last box, writes the other calls into one ordered trail (kCalls): "ShowMessageBox K",
// "KeepInLastBox V T", "CloseAnsweredBox C", "KeepValuesInLastBox V1 V2 ...", "UpdateMessageBox",
// "DeleteAllMessageBoxes", and answers as the test sets it. kOnPrint and kOnClose, when set, see each call
// as it comes (a print while its arguments still live); kOnCall sees each trail line, for a test that
// orders the boxes' calls among another fake's records.

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

class FakeMessageBoxes final : public IMessageBoxes
{
public:
    FakeMessageBoxes() : m_pReplaced(SetMessageBoxes(this)) {}
    ~FakeMessageBoxes() override { SetMessageBoxes(m_pReplaced); }
    FakeMessageBoxes(const FakeMessageBoxes&) = delete;
    FakeMessageBoxes& operator=(const FakeMessageBoxes&) = delete;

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
    void ShowMessageBox(int32_t nKind, const wchar_t* /*szTitle*/, const wchar_t* szText) override
    {
        kShownText = szText != nullptr ? szText : L"";
        Note("ShowMessageBox " + std::to_string(nKind));
    }
    void KeepValuesInLastBox(const int32_t* pValues, int nCount) override
    {
        kBoxValues.assign(pValues, pValues + nCount);
        std::string kLine = "KeepValuesInLastBox";
        for (int32_t nValue : kBoxValues)
            kLine += " " + std::to_string(nValue);
        Note(kLine);
    }
    void KeepInLastBox(uint32_t nValue, const wchar_t* szText) override
    {
        nKeptValue = nValue;
        kKeptText = szText;
        std::string kLine = "KeepInLastBox " + std::to_string(nValue) + " ";
        for (wchar_t c : kKeptText)
            kLine += c < 128 ? static_cast<char>(c) : '?';
        Note(kLine);
    }
    bool CloseMessageBox(int nCode, bool bRunCancel) override
    {
        kClosed.push_back(nCode);
        kClosedRunCancel.push_back(bRunCancel);
        if (kOnClose)
            kOnClose(nCode, bRunCancel);
        return bCloseAnswer;
    }
    void CloseAnsweredBox(int32_t nCode) override { Note("CloseAnsweredBox " + std::to_string(nCode)); }
    bool IsMessageBoxOpen(int nCode) override
    {
        return std::find(kOpenBoxes.begin(), kOpenBoxes.end(), nCode) != kOpenBoxes.end();
    }
    int GetMessageBoxCount() override { return nMessageBoxes; }
    void UpdateMessageBox(float /*fElapsed*/) override { Note("UpdateMessageBox"); }
    bool MessageBoxEscape() override { return bBoxUsesKeys; }
    bool MessageBoxEnter() override { return bBoxUsesKeys; }
    void DeleteAllMessageBoxes() override { Note("DeleteAllMessageBoxes"); }

    // --- answers ---
    int nPrintAnswer = 1;
    bool bCloseAnswer = true;
    int nMessageBoxes = 0;        // how many boxes count as open
    std::vector<int> kOpenBoxes;  // the codes whose boxes count as open
    bool bBoxUsesKeys = false;    // the newest box takes Esc and Enter
    std::function<void(int nCode, void* P1)> kOnPrint;
    std::function<void(int nCode, const std::array<void*, 5>& kArguments)> kOnPrintAll; // every argument
    std::function<void(int nCode, bool bRunCancel)> kOnClose;
    std::function<void(const std::string& kLine)> kOnCall;

    // --- records ---
    std::vector<int> kPrinted;
    std::array<void*, 5> kLastArguments{};
    std::vector<int> kClosed;
    std::vector<bool> kClosedRunCancel;
    std::vector<int32_t> kBoxValues; // the values kept in the newest box
    uint32_t nKeptValue = 0;         // what KeepInLastBox gave
    std::wstring kKeptText;
    std::wstring kShownText;         // the text of the box ShowMessageBox showed last
    std::vector<std::string> kCalls;

private:
    void Note(const std::string& kLine)
    {
        kCalls.push_back(kLine);
        if (kOnCall)
            kOnCall(kLine);
    }

    IMessageBoxes* m_pReplaced;
};

} // namespace test
