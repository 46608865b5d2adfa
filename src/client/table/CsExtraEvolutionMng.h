#pragma once
// The extra exchange table: the exchanges that NPCs with the extra evolution store offer (materials and
// money for a creature or an item), by NPC and, within it, by exchange kind.
//
// File "ExtraExchange.bin" in the bin folder:
//   int32 key count; per key: int32 key (the NPC's type id), int32 kind count;
//     per kind: uint16 kind, int32 entry count;
//       per entry: uint32 target id, uint16 value A, int32 required level, uint32 price, uint16 material
//         rule, int32 main material count, that many (int32 id, int32 count), int32 sub material count,
//         that many (int32 item id, int32 count)
// A key or kind met again adds to the entry made the first time; exchanges are appended in file order.
//
// The table is optional: a missing file or a table archive that is not open leaves it empty and the load
// succeeds, without a box. A load mode other than the three known ones fails the load.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <map>
#include <vector>

class CsExtraEvolutionMng : public CsTableBase {
public:
    // Exchange kinds.
    static constexpr uint16_t kKindCreature = 1; // the target id is a creature id
    static constexpr uint16_t kKindItem = 2;     // the target id is an item id

    struct sMATERIAL {
        int32_t nId = 0;    // an item id, or for kind 2's main materials a creature id
        int32_t nCount = 0; // not used for kind 2's main materials
    };
    struct sEXCHANGE {
        uint32_t nTargetId = 0;
        int16_t nValueA = 0;        // stored as read; nothing in the client reads it
        int32_t nRequiredLevel = 0; // kind 2: the least level of a kept partner of each main material
        uint32_t nPrice = 0;        // money the exchange costs
        int16_t nMaterialRule = 0;  // 1: every material is needed; 2: one main and one sub material
        std::vector<sMATERIAL> vMain;
        std::vector<sMATERIAL> vSub;
    };

    using KINDS = std::map<uint16_t, std::vector<sEXCHANGE>>;

    // The exchanges of an NPC by kind; null when the NPC offers none.
    const KINDS* FindKinds(uint32_t nKey) const;
    // The exchange of an NPC and kind with this target and material rule; null when there is none.
    const sEXCHANGE* FindExchange(uint32_t nKey, uint16_t nKind, uint32_t nTargetId, int16_t nMaterialRule) const;

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "ExtraExchange.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    bool _OnMissingFile(const char* szPath) override;
    bool _LoadFilePack(const char* szBinDir) override;
    // Sheet "ExtraExchange" of "QV_ExtraEvolution", three header rows: column 0 the NPC id (0 ends the
    // sheet), 2 the kind (0 skips the row), 1, 4, 5, 7 and 28 the scalars, 8-17 the main materials
    // (count 1), 18-27 the sub material pairs (both non-zero to count).
    bool _LoadExcel() override;

private:
    std::map<uint32_t, KINDS> m_mapKey;
};

extern CsExtraEvolutionMng* g_pExtraEvolutionMng;
