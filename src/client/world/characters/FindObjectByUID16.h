#pragma once
// The world object behind a 16-bit object id (class in bits 12-14, index in bits 0-11), the one place
// that knows which table each key class points into. The in-game controller's look-up by key forwards
// here with the key's UID. Main thread only.

#include <cstdint>

class CsC_AvObject;

// Null for id 0 (asking nothing), for classes 0 and 6, and when the class's table has no object at
// the index. Partners, tamers, monsters and shop employees come from the character manager; dropped
// items from g_pDropItemMng and NPCs from g_pNpcObjMng (null while those do not exist).
CsC_AvObject* FindObjectByUID16(uint16_t uID);
