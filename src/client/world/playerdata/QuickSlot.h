#pragma once
// The operations on one quick-slot page (sQUICKSLOT): eight entries, each an inventory item or a skill
// used with one key or click. The tamer, each partner and the quick-slot window own such pages; where they
// live and when they are saved is their owners' business.
//
// Entry words: kind 0 empty, 1 item, 2 skill. An item entry's value holds the item id in bits 0-16 and the
// count shown in bits 17-31; a skill entry's value holds the skill's index in its owner's list in bits
// 0-16 (the upper bits are kept). Main thread only.

#include "client/shell/cResist_records.h"

#include <cstdint>

class CsC_AvObject;

namespace QuickSlot {

enum eENTRY_KIND : uint32_t {
    KIND_EMPTY = 0,
    KIND_ITEM = 1,
    KIND_SKILL = 2,
};

// What the set operations answer.
enum eANSWER : int {
    REFUSED = 0,  // nothing changed
    REPLACED = 1, // the entry held something that the cursor now carries
    WAS_EMPTY = 2,
};

constexpr uint32_t kIdMask = 0x1FFFF; // bits 0-16 of a value
constexpr int kCountShift = 17;
constexpr int kMsgNotAllowed = 11014;
constexpr int kMsgWaiting = 10004; // an item that waits for a skill request's answer

// Whether items of a table class may be put into a quick slot.
bool IsAllowedItemClass(int32_t nClass);
// The skill kind check between a set kind and a skill kind; a refusal prints message 11014.
bool CheckSkillKind(int32_t nSetKind, int32_t nSkillKind);
// How many of an item the entry shows: every inventory slot's units plus the equipped ones.
uint32_t CountShown(uint32_t nItemID);

// Puts the item of an inventory slot into the entry. An item class the list above refuses prints 11014.
int SetQuickSlotItem(int32_t nInvenIndex, int32_t nCursorOwner, sQUICKSLOT& kSet, int32_t nEntry);
// Puts the skill of an index into the entry after the kind check.
int SetQuickSlotSkill(int32_t nSetKind, uint32_t nSkillIndex, int32_t nSkillKind, sQUICKSLOT& kSet,
                      int32_t nEntry);
// Puts an entry the cursor carries into the entry; a skill passes the kind check first, an item is counted.
int PlaceQuickSlotEntry(int32_t nCursorKind, uint32_t nKind, uint32_t nValue, int32_t nSetKind,
                        sQUICKSLOT& kSet, int32_t nEntry);
// Re-counts every item entry; one whose count is 0 is emptied (kind 0, value 0x1ffff).
void RefreshQuickSlotItems(sQUICKSLOT& kSet);
// The same over any row of entries (the centre bar's twelve).
void RefreshItemEntries(sQUICKSLOT::sENTRY* pEntries, int32_t nCount);
// Re-counts the item entries and drops the skill entries the character cannot use: an index not below
// the skill count, or a skill whose required level lies above the character's level. The skills are
// those of the character's list (a tamer's or a partner's; the player's tamer's without a character).
void RefreshQuickSlotSet(CsC_AvObject* pCharacter, sQUICKSLOT& kSet, int32_t nSkillCount);
// Uses an entry of a character's set: an item through its first inventory slot (items of types 67-69
// wait, with 10004, while a skill request waits for the server), a skill through the character's list.
// 1 when an item's or a skill's use was asked for (the data manager's item use and the skill list then
// run their own checks), 0 otherwise (an entry index outside 0-7 included).
int UseQuickSlot(CsC_AvObject* pCharacter, const sQUICKSLOT& kSet, int32_t nEntry);
// Writes an entry's kind and the low 17 bits of its value; the count bits stay as they were.
void WriteEntry(sQUICKSLOT::sENTRY& kEntry, uint32_t nKind, uint32_t nValue);

} // namespace QuickSlot
