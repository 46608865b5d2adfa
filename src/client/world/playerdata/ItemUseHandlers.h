#pragma once
// The item use's handlers by item type, shared by the files that hold them (CDataMng_usetypes.cpp keeps
// the table and most handlers, ItemUseWindows.cpp those that work through windows): what one use knows,
// the confirmation box and the use request.

#include "client/table/CsItemMng_records.h"
#include "client/table/cItemData.h"

#include <cstdint>
#include <initializer_list>

class CDataMng;

namespace ItemUse {

// One use: the data manager, the inventory position and its slot and item record.
struct sUSE
{
    CDataMng& kData;
    int32_t nPos;
    const cItemData& kSlot;
    const CsItemMng::sINFO& kItem;

    // The user's id as the boxes and requests carry it (0 without a user).
    int32_t UserUID() const;
    void* Name() const { return const_cast<wchar_t*>(kItem.szName); }
};

// A confirmation box: the message, then the values its answer uses.
void AskWithValues(int nCode, void* pText, std::initializer_list<int32_t> kValues);
void UseRequest(const sUSE& u);
// Types 21 to 32 go to equipment slot type - 21.
void PutOn(const sUSE& u);

// --- through windows (ItemUseWindows.cpp) ---
void Accessory(const sUSE& u);        // 28-30
void AccessoryTool(const sUSE& u);    // 110
void EnchantItem(const sUSE& u);      // 55-57
void BagFirstTarget(const sUSE& u);   // 151
void BagSecondTarget(const sUSE& u);  // 152
void Teleport(const sUSE& u);         // 157
void PartnerEvolutionPage(const sUSE& u); // 150, 400
void Shout(const sUSE& u);            // 165-169
void StorageItem(const sUSE& u);      // 188
void Unseal(const sUSE& u);           // 190
void CapsuleEvolution(const sUSE& u); // 193
void PortableService(const sUSE& u);  // 77

// --- shops (CDataMng_useshop.cpp) ---
void ShopItem(const sUSE& u); // 76

} // namespace ItemUse
