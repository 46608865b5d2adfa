#pragma once
// Runs test steps inside a modal message loop: each step runs on its own tick of a thread timer of the
// calling thread, in order, while whatever modal loop the test started dispatches messages. Steps post
// input to the window under test and check its state; the last step usually ends the loop.
//
// If the loop is still running after the last step (a step failed to end it), the script posts a quit
// message on the next tick, so a broken test ends instead of hanging.

#include <windows.h>

#include <functional>
#include <vector>

namespace test {

class ModalScript
{
public:
    explicit ModalScript(std::vector<std::function<void()>> steps, UINT tickMilliseconds = 30);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    size_t StepsRun() const { return m_next; }
    bool RanOut() const { return m_ranOut; } // true when it had to post the safety quit

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    void RunNext();

    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    bool m_ranOut = false;
    bool m_running = false;
    UINT_PTR m_timer = 0;
};

// Dispatches every message waiting on this thread (no waiting), `rounds` times with a short pause
// between rounds, so that posted messages and the messages they cause are handled. With a `dialog`,
// messages pass the dialog manager first, as in a dialog's loop (Enter and Escape become commands).
// A quit message is left in the queue for the loop it was meant for.
void PumpThreadMessages(HWND dialog = nullptr, int rounds = 3);

} // namespace test
