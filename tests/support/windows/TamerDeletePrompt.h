#pragma once
// The tamer status window (52) made through the window manager (g_pGameIF must exist) with its
// partner-deletion prompt open, for the holder's lifetime: what the message boxes and the menus close
// before certain questions. The creator of window 52 it replaced is put back afterwards.

#include "client/ui/WindowFactory.h"

class cTamerStatus;

namespace test {

class TamerDeletePrompt
{
public:
    TamerDeletePrompt();
    ~TamerDeletePrompt();
    TamerDeletePrompt(const TamerDeletePrompt&) = delete;
    TamerDeletePrompt& operator=(const TamerDeletePrompt&) = delete;

    // The window exists and its prompt is open.
    bool IsOpen() const;

private:
    UI::WindowCreator m_pfnSaved = nullptr;
    cTamerStatus* m_pWindow = nullptr;
};

} // namespace test
