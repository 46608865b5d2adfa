#pragma once
// The repeat check of normal chat: a text whose units all begin the remembered text, within 3000 ms of
// the last text let through, is a repeat. The program keeps one memory for every game connection
// (cCliGame::SendChat_1008); it is never cleared.

#include <cstdint>
#include <string_view>

class ChatRepeatMemory
{
public:
    static constexpr int TextUnits = 70;       // the remembered text: 69 units and the terminator
    static constexpr uint32_t RepeatMs = 3000; // a repeat within this time is refused

    // True when the text repeats the remembered one at uNow (milliseconds, unsigned differences);
    // nothing is remembered then, so the time still counts from the last text let through. Otherwise
    // the text (cut to 69 units) and uNow are remembered. The first call starts the time at uNow, so an
    // empty first text is a repeat. A text longer than the remembered one is never a repeat.
    bool IsRepeat(std::wstring_view kText, uint32_t uNow);

private:
    wchar_t m_szText[TextUnits] = {};
    uint32_t m_uTick = 0;
    bool m_bStarted = false;
};
