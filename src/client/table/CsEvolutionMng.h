#pragma once
// The evolution table: the evolution tree of every partner creature line and the five soul-charge
// settings of battle evolution. A tree lists the slots of one line (the base creature and every form it
// can evolve into), each with up to nine links to other slots of the same tree. Always created by the
// table system.
//
// File "PelkoEvo.bin" in the bin folder:
//   1. int32 tree count; per tree its base creature id and base value (two int32), an int32 slot count
//      and that many sEVO_SLOT (328 bytes), each stored in the tree under the creature id at offset 0;
//      the tree is stored under its base creature id. A later slot or tree of the same id replaces the
//      earlier one;
//   2. int32 block count (at most 5), then that many sCHARGE_SETTING (50 bytes) for charge levels 1, 2 ...
// A link's target creature id is always the creature of its target slot number within the tree (0 for
// number 0 or a number no slot of the tree has), worked out once the tree's slots are read, whatever the
// file holds there. The records are declared in CsEvolutionMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class CsEvolutionMng : public CsTableBase {
public:
    struct sEVO_LINK;  // a link to another slot of the tree (8 bytes)
    struct sEVO_SLOT;  // one form of the line (328 bytes)

    // One entry of a charge level.
    struct sCHARGE_ENTRY {
        uint8_t nPresent;  // 1 when the entry is there
        uint8_t nPad1;
        uint16_t nCol2;
        uint16_t nCol4;
        uint16_t nCol5;
    };
    // The settings of one charge level: up to six entries in row order.
    struct sCHARGE_SETTING {
        uint16_t nCol4;  // column 4 of the last entry row
        sCHARGE_ENTRY aEntry[6];
    };

    // The tree of one creature line; it owns its slots.
    struct sEVO_INFO {
        // True when the tree has a slot for the creature.
        bool HasSlot(int32_t nCreatureID) const;
        // Stores the slot under its creature id, replacing an earlier slot of that id.
        void AddSlot(std::unique_ptr<sEVO_SLOT> pSlot);
        // The slot of a creature, or null.
        sEVO_SLOT* FindSlot(int32_t nCreatureID) const;
        // The first slot, in creature id order, whose slot number (as 16 bits) is the argument; or null.
        sEVO_SLOT* FindSlotByTarget(int32_t nSlotNumber) const;

        int32_t nBaseID = 0;     // the creature id of the tree's first slot, the key
        int32_t nBaseValue = 0;
        std::map<int32_t, std::unique_ptr<sEVO_SLOT>> mapSlot;
    };

    // The number of charge levels (1 to 5).
    static constexpr int kChargeLevels = 5;
    // Slot numbers run from 1 to kMaxSlotNumber; links to any other number lead nowhere.
    static constexpr int kMaxSlotNumber = 29;

    // The tree of a base creature id. An id without a tree gets an empty entry in the tree map and null
    // is returned, now and on every later call (so this writes the table: main thread only).
    const sEVO_INFO* GetEvoInfo(int32_t nBaseID);
    // The slot of a creature in the first tree, in base id order, that has one; null when none has.
    const sEVO_SLOT* FindSlotInAnyTree(int32_t nCreatureID) const;
    // Base creature id to tree; an entry may hold no tree (see GetEvoInfo).
    const std::map<int32_t, std::unique_ptr<sEVO_INFO>>& GetTreeMap() const { return m_mapTree; }
    // The settings of a charge level (1 to 5), or null for any other level.
    const sCHARGE_SETTING* GetChargeSetting(int nLevel) const;

    // Re-reads the slots' balance values (offsets 120 to 292) from the tree sheets of the evolution
    // workbooks while the game runs (main thread). The rows of a tree sheet are taken in slot-number
    // order from slot 1 in row 3; a sheet whose creature has no tree is skipped. A call made while one
    // runs returns at once (false); false too, with nothing changed, when the index sheet does not open.
    bool ReloadSlotSettings();

    // The workbook mode's two optional parts, off unless the table system turns them on: the basics
    // sheet (the trees' base values) and the five charge sheets of "QV_Battle_Evolution".
    void SetWorkbookParts(bool bBasics, bool bCharge)
    {
        m_bReadBasics = bBasics;
        m_bReadCharge = bCharge;
    }

    // Frees every tree with its slots and clears the charge settings.
    void Delete() override;

protected:
    const char* _GetFileName() const override { return "PelkoEvo.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // The reading half of ReloadSlotSettings, run under its running mark: false when the index sheet
    // does not open.
    virtual bool _ReloadFromWorkbooks();

private:
    bool _ReadTree(CsTableReader& kReader);
    // Fills every link's target creature id from its target slot number.
    static void _LinkSlots(sEVO_INFO& kTree, const int32_t (&aCreatureOfSlot)[kMaxSlotNumber + 1]);

    // Workbook "QV_Evolution_01" (tree sheets above 50 in "QV_Evolution_02"): the index sheet's count
    // of tree sheets "01", "02" ..., each read as one tree; a tree sheet that does not open is no tree.
    bool _LoadExcel() override;
    void _LoadTreeSheet(const char* szPath, const char* szSheet);
    void _LoadBasicsExcel(const char* szPath);
    void _LoadChargeExcel();

    std::map<int32_t, std::unique_ptr<sEVO_INFO>> m_mapTree;
    std::array<sCHARGE_SETTING, kChargeLevels> m_aCharge{};  // level 1 first
    bool m_bReloading = false;
    bool m_bReadBasics = false;
    bool m_bReadCharge = false;
};

static_assert(sizeof(CsEvolutionMng::sCHARGE_ENTRY) == 8);
static_assert(offsetof(CsEvolutionMng::sCHARGE_ENTRY, nCol2) == 2);
static_assert(offsetof(CsEvolutionMng::sCHARGE_ENTRY, nCol4) == 4);
static_assert(offsetof(CsEvolutionMng::sCHARGE_ENTRY, nCol5) == 6);
static_assert(sizeof(CsEvolutionMng::sCHARGE_SETTING) == 50);
static_assert(offsetof(CsEvolutionMng::sCHARGE_SETTING, aEntry) == 2);

extern CsEvolutionMng* g_pEvolutionMng;

#include "client/table/CsEvolutionMng_records.h"
