#pragma once
// The slot records of the evolution table, each the image of its record in "PelkoEvo.bin" (little-endian,
// narrow texts in code page 949). Fields the client does not interpret are named after the column of the
// tree sheets ("01", "02" ...) of the development workbook that fills them.

#include "client/table/CsEvolutionMng.h"

#include <cstddef>
#include <cstdint>

struct CsEvolutionMng::sEVO_LINK {
    uint16_t nSlotNumber;   // the target slot's number; 0: no link
    int16_t nCol5;
    int32_t nCreatureID;    // the target slot's creature; 0 when the number names no slot
};
static_assert(sizeof(CsEvolutionMng::sEVO_LINK) == 8);
static_assert(offsetof(CsEvolutionMng::sEVO_LINK, nCol5) == 2);
static_assert(offsetof(CsEvolutionMng::sEVO_LINK, nCreatureID) == 4);

struct CsEvolutionMng::sEVO_SLOT {
    static constexpr int kLinkCount = 9;

    int32_t nCreatureID;    // the key within the tree
    int32_t nSlotNumber;    // 1 to 29
    sEVO_LINK aLink[kLinkCount];
    int32_t nCol30;
    int32_t nCol31;
    uint16_t nCol32;
    uint16_t nCol33;
    uint16_t nCol34;
    uint16_t nCol35;
    uint16_t nCol36;
    uint16_t nCol38;
    uint16_t nCol39;
    uint16_t nCol41;
    uint16_t nCol42;
    uint16_t nCol43;
    uint16_t nCol45;
    uint16_t nCol46;
    uint16_t nCol47;
    uint16_t nCol48;
    uint16_t nCol50;
    uint16_t nPad118;
    // The balance values from here to szCol73 are what ReloadSlotSettings re-reads.
    int32_t aCol55[11];     // columns 55 to 65
    uint32_t nPad164;
    double fCol66;
    double fCol67;
    int32_t nCol68;
    int32_t nCol69;
    int32_t nCol70;
    char szCol71[32];
    char szCol72[32];
    char szCol73[32];
    int32_t nCol74;
    int32_t nCol75;
    uint16_t nCol76;
    uint16_t nCol77;
    uint16_t nCol78;
    uint16_t nCol79;
    uint16_t nCol80;
    uint16_t nPad310;
    int32_t nCol81;
    int32_t nCol82;
    int32_t nCol83;
    uint32_t nPad324;

    // The columns the partner object reads: the joint flag, the 16-bit quest-or-partner value (the
    // joint partner's creature id of a joint entry) and the evolution kind (2 joint, 3 capsule); the
    // capsule item of a capsule entry; the bones its level, enchant and size effects follow.
    bool IsJoint() const { return nCol35 != 0; }
    // The enabled word above the 16-bit slot number (0: the form is not offered), the level the slot
    // opens at and whether the partner's slot must carry its opened bit first.
    bool IsEnabled() const { return (static_cast<uint32_t>(nSlotNumber) >> 16) != 0; }
    uint16_t GetRequiredLevel() const { return nCol32; }
    bool NeedsOpening() const { return nCol34 != 0; }
    uint16_t GetJointPartnerId() const { return nCol33; }
    uint16_t GetEvolutionKind() const { return nCol36; }
    int32_t GetCapsuleItemId() const { return nCol81; }
    // What evolving into this form uses up: an item (id, 0 none) and its count; and, for a joint
    // evolution, the fusion chips of an item type (0 none) and their count.
    uint32_t GetConsumedItemId() const { return nCol43; }
    int32_t GetConsumedItemCount() const { return nCol45; }
    int32_t GetFusionChipType() const { return nCol47; }
    int32_t GetFusionChipCount() const { return nCol48; }
    const char* GetLevelBone() const { return szCol71; }
    const char* GetEnchantBone() const { return szCol72; }
    const char* GetSizeBone() const { return szCol73; }
};
static_assert(sizeof(CsEvolutionMng::sEVO_SLOT) == 328);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nSlotNumber) == 4);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, aLink) == 8);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol30) == 80);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol32) == 88);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol38) == 98);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol50) == 116);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, aCol55) == 120);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, fCol66) == 168);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, fCol67) == 176);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol68) == 184);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol70) == 192);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, szCol71) == 196);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, szCol72) == 228);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, szCol73) == 260);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol74) == 292);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol76) == 300);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol80) == 308);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol81) == 312);
static_assert(offsetof(CsEvolutionMng::sEVO_SLOT, nCol83) == 320);
