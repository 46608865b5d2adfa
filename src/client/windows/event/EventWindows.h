#pragma once
// The event group's registration: the window creators of the exp event icon (158), the play-time
// gauge (159), the event reward board (160), the data trade pages (154-157), the infinite war's pop-ups
// (167, 168, 170-172), the friend recommendation window (109) and button (110) and the quiz tablet (135)
// with the window factory. The library's install file (InstallWindows) calls it; tests call it too.
// Calling it again changes nothing.

void RegisterEventWindows();
