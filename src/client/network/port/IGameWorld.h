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

// One worn part of a tamer coming into view: the item id, the part index (0 to 11) and the slot's
// remaining-time word.
struct sTAMER_PART
{
    uint32_t nItemID = 0;
    int32_t nPart = 0;
    uint32_t nRemain = 0;
};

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
    // cWorldMarks::FindCharacterByName: the character of a kind (eKind) with the name.
    virtual IGameCharacter* FindCharacterByName(const wchar_t* szName, int32_t nKind);
    virtual IGameCharacter* GetPelkoOfTamer(IGameCharacter* pTamer); // CCharMng::GetPelkoOfTamer
    // cWorldMarks::SetTarget: the character becomes the current target (event 224, game type 1016).
    virtual void SetTarget(IGameCharacter* pTarget, bool bFlag);
    // --- the character manager's creations (by table index) ---
    // Each answers the character already in the table slot, else a new one; null when none was made.
    virtual bool IsTamerUser(uint16_t nIndex); // the index is the player's own tamer
    virtual bool IsPelkoUser(uint16_t nIndex); // the index is one of the player's own partners
    virtual IGameCharacter* CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                        const wchar_t* szName, const sTAMER_PART* pParts, int nParts,
                                        uint32_t nCreationWord);
    virtual IGameCharacter* CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                        const wchar_t* szName);
    // nInView: 1 for a monster already in view, 0 for one entering it.
    virtual IGameCharacter* CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                          int32_t nInView);
    // A hired shop keeper of a shop kind on the ground at (x, y) with its first word.
    virtual IGameCharacter* CreateEmployment(uint16_t nIndex, uint32_t nShopKind, float fX, float fY, uint32_t nFirst);
    // The item object table's item at (x, y) unless its slot is used; a blue card when bBlueCard, else
    // the item table's model. Unknown item ids create nothing.
    virtual void CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard);
    // CCharMng::AddDummy: an invisible carrier at (x, y, z) owned by an object id, with a flag and a
    // lifetime in seconds (0: until removed); null when none was made. DeleteDummiesOfOwner removes
    // every dummy of the owner.
    virtual IGameCharacter* AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag, float fLifetime);
    virtual void DeleteDummiesOfOwner(uint16_t nOwner);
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
    // CsGBTerrainRoot::IsFreePoint: no grid cell around the point is blocked; false without a terrain.
    virtual bool IsFreePoint(float fX, float fY);
    virtual float GetTerrainHeight(float fX, float fY); // 0 without a terrain
    virtual uint32_t GetMapID();                        // the terrain root's map id; 0 without a terrain
    // The item-equip test of the model table: a tamer model may wear items of the wearer type
    // (CsC_ModelTable::CanWearEx); true without a model table. GetWearerModelID: the one tamer model
    // a wearer type requires, 0 for none.
    virtual bool CanWearEx(uint32_t nTamerModelID, int32_t nWearerType);
    virtual uint32_t GetWearerModelID(int32_t nWearerType);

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
