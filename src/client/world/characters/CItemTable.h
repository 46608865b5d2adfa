#pragma once
// The dropped-item table (g_pDropItemMng): the items lying on the ground of the current map, by the
// slot index of their type key. The item-appear handler creates them (CreateItem), the disappear handler
// removes them (RemoveAt); the game loop updates, draws, picks and finds the nearest item the player may
// pick up. Main thread only.

#include "client/world/characters/CObjSlotTable.h"

#include "client/table/CsItemMng.h"

#include <cstdint>
#include <string>

class CItem;

class CItemTable : public CObjSlotTable
{
public:
    static constexpr const char* kCardModel = "Data\\Item\\blue_card.nif";
    static constexpr const char* kCardEffect = "System\\Item\\Blue_Card.nif";
    static constexpr const char* kBoxModel = "Data\\Item\\Item_Box.nif";
    static constexpr uint8_t kCardDrop = 0x01; // bit of the flags byte
    static constexpr uint32_t kPropFlags = 0x1001;
    static constexpr uint32_t kLoadOption = 0x111;
    static constexpr uint32_t kExtraOption = 0x2;

    // An item of the item id at slot nIDX on the terrain at (x, y), its model queued for loading.
    // Nothing for a slot at or beyond the capacity or in use, or an id the item table lacks; an item
    // that cannot be placed (no terrain, outside it) goes back to its free list and is not inserted.
    void CreateItem(uint32_t nIDX, uint32_t nItemID, int32_t nX, int32_t nY, uint32_t nOwner, uint8_t bFlags);
    // An item from the free list, or a new one.
    static CItem* NewItem();
    // The model file of an item record: the card model for a card drop, the box for an empty model name,
    // else "Data\Item\<model>.nif".
    static std::string ModelPath(const CsItemMng::sINFO& kInfo, uint8_t bFlags);

    void UpdateAll(float fDeltaTime);
    CsC_AvObject* Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest);
    // The nearest item within the range (horizontal distance, inclusive) that the character of the key
    // may pick up; on equal distances the later slot. Null when none.
    CItem* FindNearest(uint32_t nKey, float fX, float fY, float fRange);
};

extern CItemTable* g_pDropItemMng;
