#pragma once
// The character group's registration: the window creators of its windows (the tamer status window, 52;
// the encyclopedia, 141) with the window factory. The application calls it once at start-up; tests call it too. Calling it
// again changes nothing.
//
// Beside it, what the application hands the group's windows from the seams it answers.

void RegisterCharacterWindows();

// The tamer status window (when it exists) closes its partner-deletion dialog: the message boxes ask
// it before certain boxes, and a partner change's answer does.
void CloseTamerDeleteDialog();
// The tamer status window (when it exists) shows the tamer's name and guild again.
void RefreshTamerNameAndGuild();
