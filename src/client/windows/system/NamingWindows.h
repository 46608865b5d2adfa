#pragma once
// The naming group of the system windows: the tamer summon window (131) and the tamer change windows (86,
// 129) with the window factory, the naming dialog with the window manager's dialog table
// (UI::DIALOG_NAMING). Called once by RegisterSystemWindows.

void RegisterNamingWindows();
