#pragma once
// The character group's registration: the window creators of its windows (the tamer status window, 52;
// the partner status window, 53; the encyclopedia, 141; the seal master window, 138) with the window
// factory. The library's install file (InstallWindows) calls it; tests call it too. Calling it again
// changes nothing.
//
// Beside it, what the application hands the group's windows from the seams it answers.

#include <cstdint>

void RegisterCharacterWindows();

// The tamer status window (when it exists) closes its partner-deletion dialog: the message boxes ask
// it before certain boxes, and a partner change's answer does.
void CloseTamerDeleteDialog();
// The tamer status window (when it exists) shows the tamer's name and guild again.
void RefreshTamerNameAndGuild();

// The partner status window, when shown: the player's partner replaced or its slots changed; the
// partner's form changed to the creature; its level; its height after a size change; its evolution
// panel unfolded (an item opened the window on its evolution page).
void RefreshPartnerStatusWindow();
void SetPartnerStatusCreature(uint32_t nCreatureId);
void SetPartnerStatusLevel(int32_t nLevel);
void RefreshPartnerStatusHeight();
void ShowPartnerStatusEvolutionPage();
