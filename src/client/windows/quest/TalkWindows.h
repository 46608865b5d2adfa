#pragma once
// What the NPC dialogues (the talk window 54, the quest accept and complete windows 59 and 60 and the
// quest notification button 15) share: the inventory bags they keep from being closed, the way back to
// the talk window, the device's event NPC, and the speaker model the NPC manager shows.

#include <cstdint>

class CsC_AvObject;
class cData_Inven;
class cTalk;

namespace TalkWindows {

constexpr int kGuildNamingPurpose = 117;  // the guild naming dialog the talk window drives
constexpr int kGuildNpcType = 8;

// The shown bags may be closed again (bClosable) or not while an NPC dialogue holds them.
void SetBagsClosable(bool bClosable);
// The NPC is not placed in the world (the device's event NPC or a display model).
bool IsOffMapNpc(const CsC_AvObject* pNpc);
// The device's event NPC; null without the NPC manager or its record.
CsC_AvObject* EventNpc();
// The talk window opens (with sound) and talks to the NPC; null when the window manager refused it.
cTalk* OpenTalk(CsC_AvObject* pNpc, bool bNotify);
// The talk window opens on the NPC when the NPC still has quest business, and the NPC becomes the
// NPC manager's target.
void ReturnToTalk(CsC_AvObject* pNpc);
// The NPC manager shows the speaker model (a model id, none for 0 or less) as its target.
void ShowSpeaker(int32_t nModelID);
// The name of a map in the map list; "" for an unknown map.
const wchar_t* MapName(int32_t nMapID);
// The player's inventory; null without the player data.
cData_Inven* Inventory();
// The NPC manager's target becomes the object.
void SetNpcTarget(CsC_AvObject* pObject);

} // namespace TalkWindows
