#pragma once
// The quest group of the game windows: the quest list (type 61), the quest description (62), the
// quest helper panel (63), the mini map (13, a fixed window), the small map (98), the map windows' NPC
// mark pool (a part of the window manager), the NPC talk window (54), the quest accept and complete
// windows (59, 60) and the quest notification button (15). RegisterQuestWindows registers their
// creators with the window factory; the library's install file calls it at start-up (before the window
// manager makes its fixed windows, the helper among them), tests call it directly.

#include <cstdint>

class CsC_AvObject;

void RegisterQuestWindows();

// What the quest data ask of the quest windows (the application's world hooks answer with these).
namespace QuestWindows {
// Active slot nSlot took a new quest: the list (when it exists) adds its entry, the helper rebuilds.
void OnQuestSlotTaken(int nSlot);
// The list (when it exists) is built again, keeping the description's quest or closing it; the helper
// rebuilds.
void Refresh(bool bKeepDescription);
// The quest the description window shows, 0 when it shows none.
unsigned int GetShownQuestID();
// The tamer reached a clicked NPC: the talk window opens on it (the NPC becomes the target).
void OpenNpcTalk(CsC_AvObject* pNpc);
// The NPC the shown talk window talks to; null while it is not shown.
CsC_AvObject* GetTalkNpc();
// The NPC id the window manager talks with: the shown talk window's NPC, else the capsule machine the
// player last asked to use; 0 for none.
uint32_t GetTalkNpcID();
// The talk window (opened when needed) shows a quest's talk text instead of its rows.
void ShowQuestTalk(const wchar_t* szText);
// The quest notification button opens, or replays its appearance when shown.
void ShowQuestButton();
// The server replaced the quest state: the list and helper are built again, the notification button
// shows when the device has something to show.
void RebuildDeviceQuests();
} // namespace QuestWindows
