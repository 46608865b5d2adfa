#pragma once
// What the other windows ask of the guild window (79): the pop-up menus reach it through these. Main
// thread only.

// The guild window, just opened by the community menu, shows its current tab again; nothing while it is
// not shown.
void SelectCommunityTab();
// The member the guild window has selected (its index in the member list); false when none is.
bool GetSelectedGuildMember(int& nIndex);
// The guild window's member selection (-1: none), which it sets when it opens a member's menu and clears
// when it is reset.
void SetSelectedGuildMember(int nIndex);
