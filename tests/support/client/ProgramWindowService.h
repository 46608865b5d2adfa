#pragma once
// The window manager's own answer to the window service (WindowsGameInterface), installed alone for the
// tests of what calls it (the program installs it from the ui library's install file). Remove puts back
// what Install replaced. Header only; main thread only.

#include "client/shell/IWindows.h"
#include "client/ui/WindowsGameInterface.h"

namespace test {

namespace detail {
inline IWindows*& ReplacedWindows()
{
    static IWindows* s_pReplaced = nullptr;
    return s_pReplaced;
}
} // namespace detail

inline void InstallWindowService() { detail::ReplacedWindows() = SetWindows(&GetWindowsGameInterface()); }
inline void RemoveWindowService()
{
    SetWindows(detail::ReplacedWindows());
    detail::ReplacedWindows() = nullptr;
}

} // namespace test
