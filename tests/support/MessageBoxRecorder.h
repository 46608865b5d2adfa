#pragma once
// Answers the programs' message boxes in tests.
//
// While a MessageBoxRecorder lives, every box shown through SystemMessageBoxW/A is recorded and answered
// from the queued answers (then from the default answer). Without a recorder a box is an error: the
// test that showed it fails, and the box is answered with IDCANCEL so nothing modal ever blocks a run.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace test {

struct RecordedBox {
    std::wstring text;
    std::wstring caption;
    bool hasCaption = false;
    unsigned int style = 0;
    void* owner = nullptr; // the owner window (an HWND) the box was given
};

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int defaultAnswer = 1 /* IDOK */);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(int answer);            // next box gets this answer (first queued, first used)
    std::vector<RecordedBox> Boxes() const;  // every box seen so far, in order
    size_t Count() const;

private:
    friend int RecorderHandler(void*, const wchar_t*, const wchar_t*, unsigned int);
    int Answer(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style);

    mutable std::mutex m_lock;
    std::vector<RecordedBox> m_boxes;
    std::deque<int> m_answers;
    int m_defaultAnswer;
};

// Installed by the test main: fails the current test on any box shown while no recorder is active.
void InstallUnexpectedBoxGuard();

} // namespace test
