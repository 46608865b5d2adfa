#pragma once
// The effect lines of the item tooltip: what an item type can roll (AddItemTypeText), what one owned item
// rolled (AddItemSlotText: its rate, its accessory options and their renewals) and what the item in one
// of its sockets adds (AddItemSocketText). They read the item, skill and accessory tables and the slot,
// and append rich-text lines to the caller's list. A record they look up that is missing leaves out what
// it would have described; nothing else is checked or shown.
//
// Numbers: an effect value is the skill's apply entry at the item's option level
// (GameFormula::GetSkillApplyValue); x percent of p is x * p * 0.01 in single precision; a value is
// rounded by adding 0.0001 to its magnitude, truncating and giving back the sign.

#include "client/ui/cString.h"

#include <cstdint>
#include <memory>

class cStringList;
struct cItemData;

// The range an item of the type can roll, or the accessory's appraisal hint, or the enchant stone's kind.
void AddItemTypeText(cStringList* pList, uint32_t nItemId);
// The owned item's effects: an unrolled slot (rate 0) as its type; an appraised accessory's options in
// two columns and its renewal count; an enchant stone's kind; else the skill's effects at the slot's
// rate, in red once the item's period has run out. Effects of codes 83 and 84 are not listed here.
void AddItemSlotText(cStringList* pList, const cItemData& kSlot);
// The effects of the item in socket nSocket (0-2) of the slot: the first written into pLine (which the
// tooltip began with the socket's number and icon), each further one on a new line indented by pLine's
// width; in socket green, or warning red when bRed. The given line is appended to the list in every
// case (and owned by it from then on).
void AddItemSocketText(cStringList* pList, std::unique_ptr<cString> pLine, const cItemData& kSlot, int nSocket,
                       bool bRed);

// The rounding of the effect texts: |v| + 0.0001 truncated, the sign kept.
int32_t RoundEffectValue(float fValue);
// x percent of p, in single precision.
float PercentOf(int32_t x, int32_t p);
