#pragma once
// The gotcha table: the capsule machines that NPCs offer (when and to which levels a machine is open),
// the prizes they show and groups of prize entries. One NPC may have several machines: callers walk the
// machines by index. The protocol handlers write the server's prize values and counters into the
// machine items at run time (UpdateMachineItem), so the machine items are the table's only mutable part.
//
// File "Gotcha.bin" in the bin folder, three plain sections:
//   1. sMACHINE records, each under its running index (0, 1, 2 ...);
//   2. sITEM_GROUP records, each under its group id (a later record of an id replaces the earlier one);
//   3. sMACHINE_ITEM records, each under its running index.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

class CsGotchaMng : public CsTableBase {
public:
    // A machine.
    struct sMACHINE {
        int32_t nNpcID;
        int32_t nValue;        // the gotcha window takes the NPC's machines in order while this is not 0
        int16_t nShowValue;    // shown by the windows
        uint8_t nSwitch;       // picks which of two refusal messages the NPC windows show
        uint8_t nPad;
        int32_t nFirstDate;    // year*10000 + month*100 + day
        int32_t nSecondDate;
        int32_t nFirstTime;    // hour*10000 + minute*100 + second
        int32_t nSecondTime;
        int16_t nMaxLevel;     // the machine opens for levels strictly between these two bounds
        int16_t nMinLevel;
        int32_t nCountMode;    // 1 each prize's counter and their total, 2 the total, 3 each counter, else "?"
    };
    // A group of ten value pairs, carried as read (nothing in the client reads it after loading).
    struct sITEM_GROUP {
        uint16_t nGroupID;
        uint16_t nPad;
        int32_t aFirst[10];
        int16_t aSecond[10];
    };
    // A prize of a machine.
    struct sMACHINE_ITEM {
        int32_t nNpcID;        // the NPC of the machine the prize belongs to; rewritten by server updates
        wchar_t szName[64];
        int32_t nValue;        // tested for nonzero by the windows; rewritten by server updates
        int32_t nCount;        // kept by the server; the window sums it over the prizes
        int32_t nCode;         // packed into bits 17 and up of a display word by the window
    };

    // What the index searches answer when nothing is found.
    static constexpr int kNotFound = INT_MAX;

    // The machine stored at the index when its NPC id is the given one, else null (also for an index
    // that holds nothing). Callers find an NPC's machines by trying indexes upward; GetMachineCount (or
    // FindNextMachineIndex) ends that scan.
    const sMACHINE* FindMachineItem(int32_t nNpcID, int nIndex) const;
    // The first index from nFrom on whose machine has the NPC id; kNotFound when none has.
    int FindNextMachineIndex(int32_t nNpcID, int nFrom) const;
    int GetMachineCount() const { return static_cast<int>(m_vecMachine.size()); }

    // The machine item at the index, or null.
    const sMACHINE_ITEM* GetMachineItem(int nIndex) const;
    int GetMachineItemCount() const { return static_cast<int>(m_vecMachineItem.size()); }
    // The first index whose machine item has both the NPC id and the prize value; kNotFound when none
    // has. (Answering 0 there would make the caller's update overwrite the first machine's prize.)
    int FindMachineItemIndex(int32_t nNpcID, int32_t nValue) const;
    // Copies the NPC id, the prize value and the counter of a machine item sent by the server into the
    // stored item at the index; its name and code stay. False, and nothing written, for an index that
    // holds no item (kNotFound among them).
    bool UpdateMachineItem(const sMACHINE_ITEM& kItem, int nIndex);

    // The group of an id, or null.
    const sITEM_GROUP* FindItemGroup(uint16_t nGroupID) const;

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Gotcha.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "Gotcha" (countries 100-104 only), two header rows per sheet. "Gotcha_Machine": a machine
    // per row, dates "Y-M-D" and times "h:m:s" packed as decimal digits; column 10 the number of prizes
    // in groups of five columns from 11 (never past the row's last field). "Gotcha_Item": the groups.
    bool _LoadExcel() override;

private:
    std::vector<sMACHINE> m_vecMachine;           // by running index
    CsRecordMap<sITEM_GROUP> m_mapItemGroup;      // by group id
    std::vector<sMACHINE_ITEM> m_vecMachineItem;  // by running index
};

static_assert(sizeof(CsGotchaMng::sMACHINE) == 36);
static_assert(offsetof(CsGotchaMng::sMACHINE, nValue) == 4);
static_assert(offsetof(CsGotchaMng::sMACHINE, nShowValue) == 8);
static_assert(offsetof(CsGotchaMng::sMACHINE, nSwitch) == 10);
static_assert(offsetof(CsGotchaMng::sMACHINE, nFirstDate) == 12);
static_assert(offsetof(CsGotchaMng::sMACHINE, nSecondDate) == 16);
static_assert(offsetof(CsGotchaMng::sMACHINE, nFirstTime) == 20);
static_assert(offsetof(CsGotchaMng::sMACHINE, nSecondTime) == 24);
static_assert(offsetof(CsGotchaMng::sMACHINE, nMaxLevel) == 28);
static_assert(offsetof(CsGotchaMng::sMACHINE, nMinLevel) == 30);
static_assert(offsetof(CsGotchaMng::sMACHINE, nCountMode) == 32);
static_assert(sizeof(CsGotchaMng::sITEM_GROUP) == 64);
static_assert(offsetof(CsGotchaMng::sITEM_GROUP, aFirst) == 4);
static_assert(offsetof(CsGotchaMng::sITEM_GROUP, aSecond) == 44);
static_assert(sizeof(CsGotchaMng::sMACHINE_ITEM) == 144);
static_assert(offsetof(CsGotchaMng::sMACHINE_ITEM, szName) == 4);
static_assert(offsetof(CsGotchaMng::sMACHINE_ITEM, nValue) == 132);
static_assert(offsetof(CsGotchaMng::sMACHINE_ITEM, nCount) == 136);
static_assert(offsetof(CsGotchaMng::sMACHINE_ITEM, nCode) == 140);

extern CsGotchaMng* g_pGotchaMng;
