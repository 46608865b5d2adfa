#include "support/ModalScript.h"

#include <map>

namespace test {

namespace {

// Thread timers carry no user data: find the script by its timer id.
std::map<UINT_PTR, ModalScript*>& Scripts()
{
    static std::map<UINT_PTR, ModalScript*> scripts;
    return scripts;
}

} // namespace

ModalScript::ModalScript(std::vector<std::function<void()>> steps, UINT tickMilliseconds) : m_steps(std::move(steps))
{
    m_timer = SetTimer(nullptr, 0, tickMilliseconds, &ModalScript::Tick);
    if (m_timer != 0)
        Scripts()[m_timer] = this;
}

ModalScript::~ModalScript()
{
    if (m_timer != 0) {
        KillTimer(nullptr, m_timer);
        Scripts().erase(m_timer);
    }
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    const auto found = Scripts().find(id);
    if (found != Scripts().end())
        found->second->RunNext();
}

void ModalScript::RunNext()
{
    if (m_running) // a step that pumps messages itself must not re-enter the script
        return;
    m_running = true;
    if (m_next < m_steps.size()) {
        const size_t index = m_next++;
        m_steps[index]();
    } else if (!m_ranOut) {
        m_ranOut = true;
        PostQuitMessage(0);
    }
    m_running = false;
}

void PumpThreadMessages(HWND dialog, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam)); // leave it for the loop it was meant for
                return;
            }
            if (dialog != nullptr && IsDialogMessageW(dialog, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

} // namespace test
