#pragma once
// What the game protocol's handlers need of the world above them: finding characters and the map's
// door actors. The world library installs its implementation at start-up (SetGameWorld); tests
// install fakes. Every operation of this base answers as if no world existed: no character is found
// and nothing changes. Main thread only.
//
// An operation is added here by the first handler that needs it.

#include <cstdint>

namespace net {

class IGameCharacter;

class IGameWorld
{
public:
    virtual ~IGameWorld() = default;

    // --- characters (null when absent; valid until the calling handler returns) ---
    // The character of a 16-bit object id (class in bits 12 to 14, table index in bits 0 to 11).
    virtual IGameCharacter* FindObjectByUID16(uint16_t nUID);
    // CCharMng::GetTamer: the tamer of a table index.
    virtual IGameCharacter* GetTamer(uint16_t nIndex);
    virtual IGameCharacter* GetTamerUser(); // the player's own tamer
    // The player's partner at one of the character manager's three partner places (0 the one in use).
    virtual IGameCharacter* GetPelkoUser(int32_t nPlace);
    virtual IGameCharacter* GetFocusCharacter(); // the character the player controls
    // The partner table's entry at an index (the low 12 bits of a partner's object id); null for an
    // index beyond the table, an unused or an empty slot.
    virtual IGameCharacter* GetPelko(uint16_t nIndex);
    virtual IGameCharacter* GetTarget(); // the player's current target
    // --- the character manager's removals (by table index) ---
    virtual void DeletePelko(uint16_t nIndex);
    virtual void DeleteTamer(uint16_t nIndex);
    virtual void DeleteMonster(uint16_t nIndex, int32_t nFade); // fade 0 quietly, 2 with the closing fade
    virtual void DeleteEmployment(uint16_t nIndex);             // only when the table slot is used
    virtual void DeleteItem(uint16_t nIndex);                   // the item object table's entry
    // --- the map ---
    // The kind field of the current map's monster-list entry of a monster type id; 0 without an entry.
    virtual int32_t GetMapMonsterKind(uint32_t nMonsterID);
    virtual bool CanReach(float fX, float fY); // the path finder accepts the point

    // --- the current map's door actors ---
    // Every actor object of the current map that is a door of door kind 1 is set to state 3.
    virtual void ResetDoorActors();
    // CDataMng::ApplyDoorActor: the door actor of the id; with bOpen a door of kind 1 goes to state 3,
    // without it a door of kind 2 or 3 goes to state 1.
    virtual void ApplyDoorActor(uint32_t nActorID, bool bOpen);
};

// The installed world, or the do-nothing one.
IGameWorld& GetGameWorld();
// Installs a world (null restores the do-nothing one) and returns the one it replaces (or null). The
// world must outlive its installation.
IGameWorld* SetGameWorld(IGameWorld* pWorld);

} // namespace net
