#pragma once
// The user data of one map-object model: the flag word that says how its objects behave and the typed
// records some keys carry (sUDD.h), read once from the model's "UserPropBuffer" text and shared by every
// object of the model. Taken from g_pUserDefinePool; the object model cache gives it back after
// ReleaseAll. Main thread.

#include "client/map/CsGBPool.h"
#include "client/map/sUDD.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <map>

// Bits of the flag word (one per key; the dark-map key sets 0x10080, "nopick" sets 0x2000300).
enum : uint32_t {
    UD_NO_SHOW_UPDATE = 0x1,        // "ns": not updated while hidden
    UD_ANIMATION = 0x2,             // "ani"
    UD_ACTOR = 0x4,                 // "actor"
    UD_CAMERA_ALPHA = 0x10,         // "ca"
    UD_CAMERA_ALPHA_PICK = 0x20,    // "cap"
    UD_TABLE = 0x40,                // "table"
    UD_SHADOW = 0x80,               // "shadow"
    UD_NO_FOG = 0x100,              // "nf"
    UD_NO_LIGHT = 0x200,            // "nl"
    UD_PORTAL = 0x400,              // "pt"
    UD_TERRAIN_BASE_PICK = 0x800,   // "tbp"
    UD_ROTATION = 0x1000,           // "ro"
    UD_ROTATION_LIMIT = 0x2000,     // "rol"
    UD_CAMERA_COLLISION = 0x4000,   // "cc"
    UD_DARKMAP = 0x10000,           // the dark-map key (with 0x80)
    UD_TERRAIN_HIDE_PICK = 0x20000, // "thp"
    UD_ALWAYS_ANIMATION = 0x40000,  // "awani"
    UD_ACT = 0x80000,               // "act"
    UD_ANIMATION_RANDOM = 0x100000, // "anir"
    UD_SOUND = 0x200000,            // "sd"
    UD_SKIN = 0x400000,             // "skin"
    UD_SORT_PASS_2 = 0x800000,      // "f1"
    UD_NO_PICK = 0x2000000,         // "nopick" (with 0x100 and 0x200)
    UD_QUEST_ON = 0x4000000,        // "queston"
    UD_QUEST_OFF = 0x8000000,       // "questoff"
    UD_EFFECT = 0x10000000,         // "ef"
    UD_PATH = 0x20000000,           // "path"
};

struct sUSER_DEFINE : public NiMemObject
{
    // The record under the type code; an empty (null) slot is made when there is none.
    sUDD_BASE*& Get(int32_t nType) { return m_UDDMap[nType]; }
    bool Has(int32_t nType) const { return m_UDDMap.find(nType) != m_UDDMap.end(); }
    // The record under the type code, or null; never makes a slot.
    sUDD_BASE* Find(int32_t nType) const
    {
        auto it = m_UDDMap.find(nType);
        return it == m_UDDMap.end() ? nullptr : it->second;
    }
    void Set(sUDD_BASE* pRecord, int32_t nType) { m_UDDMap[nType] = pRecord; }
    // Every record releases what it holds; records of the known types are deleted; the map empties.
    void ReleaseAll();

    std::map<int32_t, sUDD_BASE*> m_UDDMap; // owned records
    uint32_t m_dwFlags = 0;
    int32_t m_nModelOption = 0; // nsCSGBFUNC::GetModelOptionFlags of the model
};

// The pool of user-data records: made by the world engine's start-up (128 at first).
extern CsGBPool<sUSER_DEFINE>* g_pUserDefinePool;
