#pragma once
// The quest group of the game windows: the quest list (type 61), the quest description (62), the
// quest helper panel (63), the mini map (13, a fixed window), the small map (98) and the map windows'
// NPC mark pool (a part of the window manager). RegisterQuestWindows registers their creators with the window factory; the
// library's install file calls it at start-up (before the window manager makes its fixed windows, the
// helper among them), tests call it directly.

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
} // namespace QuestWindows
