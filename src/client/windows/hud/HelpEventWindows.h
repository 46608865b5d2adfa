#pragma once
// The registration of the help window (93), its button (94) and the event sprite pop-ups (84) with the
// window factory. RegisterHudWindows calls it; calling it again changes nothing.

void RegisterHelpEventWindows();
