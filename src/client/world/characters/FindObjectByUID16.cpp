/*
 * Splits a 16-bit id into class and index with cType, then asks the table that holds objects of
 * that class.
 */
#include "client/world/characters/FindObjectByUID16.h"

#include "client/world/characters/CItemTable.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cType.h"

CsC_AvObject* FindObjectByUID16(uint16_t uID)
{
    if (uID == 0)
        return nullptr;
    cType kKey;
    kKey.Clear();
    // With the class in bits 12-14 and the index below, 0x3005 splits into class 3 and index 5.
    kKey.SetUID(uID);
    switch (kKey.GetClass()) {
    case cType::PELKO:
    case cType::TAMER:
    case cType::MONSTER:
    case cType::EMPLOYMENT:
        return GetCharacters().FindCharacter(kKey.GetClass(), kKey.GetIDX());
    case cType::ITEM:
        return g_pDropItemMng != nullptr ? g_pDropItemMng->Get(kKey.GetIDX()) : nullptr;
    case cType::NPC:
        return g_pNpcObjMng != nullptr ? g_pNpcObjMng->Get(kKey.GetIDX()) : nullptr;
    default:
        return nullptr;
    }
}
