#pragma once
// Which fields of the table records the HUD windows read. The records keep the names of the workbook
// columns that fill them; the meanings the windows give those fields are named here, in one place.

#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng_records.h"

#include <cstdint>

namespace HudRecords {

// --- NPC record ---
// The NPC finder lists an NPC only with the flag of value 2.
inline bool IsListedInFinder(const CsNpcMng::sNPC_RECORD& kNpc) { return (kNpc.nFlags & 2) != 0; }
// The NPC's kind, which chooses the finder's mark.
inline int32_t NpcType(const CsNpcMng::sNPC_RECORD& kNpc) { return kNpc.nType; }

// --- map list record ---
// The name the move questions show for a map.
inline const wchar_t* MapName(const CsMapListMng::sMAP& kMap) { return kMap.szName; }

} // namespace HudRecords
