#pragma once
// What the other windows ask of the guild window (79). The guild window is not built: these give the
// answers of an absent guild window until it lands and answers them. Main thread only.

// The guild window, just opened by the community menu, shows its current tab again.
void SelectCommunityTab();
// The member the guild window has selected (its index in the member list); false when none is.
bool GetSelectedGuildMember(int& nIndex);
// The guild window's member selection (-1: none), which it sets when a member is clicked.
void SetSelectedGuildMember(int nIndex);
