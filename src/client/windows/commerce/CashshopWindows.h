#pragma once
// The cash shop's registration: the creators of the shop window (175), of the always-present shop button
// (82), which the window manager makes among its fixed windows once its creator is registered, and of the
// cash storage window (176).
// The commerce group's registration calls it; calling it again changes nothing.

void RegisterCashshopWindows();
