#pragma once
// The object class ids of the game classes and their free lists. Objects of the character manager are
// never freed during play: the loader's delete thread resets them and hands them here (RecycleCharacter,
// its game-object callback), and each pooled class goes back to its own list; the player's own
// characters and the tactics object are destroyed instead. Any thread (the lists lock themselves).

#include "client/object/CsC_FreeList.h"

#include <cstdint>

class CsC_AvObject;
class CsC_Object;
struct sTCUnit;

enum eCHAR_CLASS_ID : int32_t {
    CHAR_CLASS_TACTICS = 9,
    CHAR_CLASS_ITEM = 10,
    CHAR_CLASS_PELKO_USER = 11,
    CHAR_CLASS_PELKO = 12,
    CHAR_CLASS_TAMER_USER = 13,
    CHAR_CLASS_TAMER = 14,
    CHAR_CLASS_MONSTER = 15,
    CHAR_CLASS_NPC = 16,
    CHAR_CLASS_EMPLOYMENT = 17,
    CHAR_CLASS_PAT = 18,
    CHAR_CLASS_FIRST = CHAR_CLASS_TACTICS,
    CHAR_CLASS_LAST = CHAR_CLASS_PAT,
};

// What the delete thread does with a reset object of each game class (index: class id - 9).
enum class eRECYCLE : uint8_t { DESTROY, POOL };
constexpr eRECYCLE kRecycleByClass[] = {
    eRECYCLE::DESTROY, // 9 tactics object
    eRECYCLE::POOL,    // 10 item
    eRECYCLE::DESTROY, // 11 the player's partner
    eRECYCLE::POOL,    // 12 partner
    eRECYCLE::DESTROY, // 13 the player's tamer
    eRECYCLE::POOL,    // 14 tamer
    eRECYCLE::POOL,    // 15 monster
    eRECYCLE::POOL,    // 16 NPC
    eRECYCLE::POOL,    // 17 shop employee
    eRECYCLE::POOL,    // 18 pet
};
static_assert(sizeof(kRecycleByClass) / sizeof(kRecycleByClass[0]) == CHAR_CLASS_LAST - CHAR_CLASS_FIRST + 1);

// The free list of a pooled game class (IsPooledCharacterClass); callers pass only those ids.
CsC_FreeList<CsC_AvObject>& CharacterPool(int32_t nClassID);
bool IsPooledCharacterClass(int32_t nClassID);

// The game-object callback of the loader's delete thread: the unit's owner (already reset) goes back
// to its class's list or is destroyed. Owners of other classes are left alone.
void RecycleCharacter(sTCUnit* pUnit);
// The same for an object (reset by the caller).
void RecycleCharacterObject(CsC_Object* pObject);

// An object of a pooled game class: one from its list when there is one, else a new one.
template <class T> T* TakePooled(int32_t nClassID)
{
    CsC_AvObject* pReleased = CharacterPool(nClassID).TakeReleased();
    return pReleased != nullptr ? static_cast<T*>(pReleased) : new T;
}

// Destroys every object on the game classes' lists (shutdown, after the loader's threads stopped).
void DestroyCharacterPools();
