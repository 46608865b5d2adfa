#pragma once
// The base settings table: game-wide settings that belong to no single item, creature or map. The
// per-level base values of the ten tamer kinds and the four partner kinds, per-map information, the
// destination maps of jump-booster items, the party value, the guild levels, the slot limits, the
// personal-shop fees with the hired-shop (employment) models, the fatigue penalties and the
// evolution-apply names and values.
//
// File "QVBase.bin", eleven sections in this order:
//    1. tamer level bases:   plain, sLEVEL_BASE under its key (kind × 1000 + level);
//    2. partner level bases: the same;
//    3. map information:     plain, sMAP_INFO under its map id;
//    4. jump boosters:       count; per entry a uint32 booster item code, int32 n and n uint32 map ids;
//                            an entry replaces an earlier set of the same booster;
//    5. the party value:     one float;
//    6. guild levels:        plain, sGUILD under its level;
//    7. limits:              one sLIMIT;
//    8. personal shop:       three floats (personal-shop fee, hired-shop fee, distance);
//    9. hired shops:         plain, sEMPLOYMENT under its id;
//   10. fatigue penalties:   plain, sFATIGUE_PENALTY under its key;
//   11. evolution apply:     count; per entry an int32 id, a wide text and a uint32 value. An id of 0
//                            ends the section and the file, whatever the count promised; the first
//                            entry of an id wins.
// In every other section a later record of a key replaces the earlier one.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CsBaseMng : public CsTableBase {
public:
    // Base values of one level of a tamer or partner kind. Offsets 24 and 30 are filled for tamers resp.
    // partners only; tamers' evasion is always 100.
    struct sLEVEL_BASE {
        uint32_t nKey;          // kind × 1000 + level
        uint16_t nLevel;
        uint16_t nPad6;
        int64_t nExp;           // experience value
        int32_t nMaxHP;
        int32_t nMaxDS;
        uint16_t nStat;         // tamers only
        uint16_t nDefence;
        uint16_t nEvasion;
        uint16_t nCritical;     // partners only
        uint16_t nAttack;
        uint16_t nHitRate;
        uint8_t aPad36[4];
    };

    struct sMAP_INFO {
        uint32_t nMapId;           // the key
        int32_t nChatIntervalMs;   // the chat module waits this plus 500 ms between lines on the map
        uint8_t nFlag;             // 0 or 1
        uint8_t aPad9[3];
    };

    // A guild level; the creation check reads level 1.
    struct sGUILD {
        int32_t nLevel;   // the key
        int32_t nCol2;
        int32_t nCol3;
        int32_t nCol5;
        int32_t nCol6;
        int32_t nCol8;
        int32_t nCol12;
        int32_t nCol13;
        int32_t nCol9;
        int32_t nCol10;
        int32_t nCol11;
    };

    struct sLIMIT {
        int16_t nPelkoArchiveSlots;     // bounds the partner archive and care-slot lists
        int16_t nWarehouseSlots;
        int16_t nLimit3;
        int16_t nShareWarehouseSlots;
        int32_t nCrystalGauge;          // the X-gauge value a crystal needs
        int32_t nLimit6;
    };

    // A hired-shop model.
    struct sEMPLOYMENT {
        int32_t nId;        // the key
        int32_t nModelId;
        float fScale;
        int32_t nCol5;
        wchar_t szName[64];
    };

    struct sFATIGUE_PENALTY {
        int32_t nKey;
        int32_t nCol5;
        int32_t nCol6;
    };

    // The personal-shop settings; only the three numbers are stored in the file's section 8.
    struct sPERSON_STORE {
        float fFeeRate = 0.0f;            // personal shop, a fraction
        float fEmploymentFeeRate = 0.0f;  // hired shop, a fraction
        float fDistance = 0.0f;
        CsRecordMap<sEMPLOYMENT> mapEmployment;
    };

    struct sEVOLUTION_APPLY {
        int32_t nId = 0;
        std::wstring kName;
        uint32_t nValue = 0;   // a percentage: the stat formulas use (value - 100) × 0.01
    };

    // Tamer base of kind × 1000 + level (exactly), or null.
    const sLEVEL_BASE* FindByCompositeKey(int32_t nLevel, int32_t nKind) const;
    // Partner base of kind × 1000 + level, a level of 0 or below taken as 1; or null.
    const sLEVEL_BASE* FindPelkoByCompositeKey(int32_t nLevel, int32_t nKind) const;
    // The guild level's record, or null.
    const sGUILD* FindSetting(int32_t nGuildLevel) const;
    // The name of the first hired-shop model (ascending id) with the model id whose name is not exactly
    // "Base"; null when there is none.
    const wchar_t* FindNameByValue(int32_t nModelId) const;
    // The evolution-apply name of the id, or "Unknown".
    std::wstring GetNameText(int32_t nId) const;
    // The evolution-apply value of the id, or 0.
    uint32_t GetEvolutionApplyValue(int32_t nId) const;
    const std::map<int32_t, sEVOLUTION_APPLY>& GetEvolutionApplyMap() const { return m_mapEvolutionApply; }
    // True when the booster has a set that holds the map id.
    bool IsJumpBoosterMap(uint32_t nBoosterCode, uint32_t nMapId) const;
    // Appends, in ascending order, every booster code whose set holds the map id.
    void GetJumpBoostersForMap(std::vector<uint32_t>& vecBoosters, uint32_t nMapId) const;

    const CsRecordMap<sLEVEL_BASE>& GetTamerBaseMap() const { return m_mapTamerBase; }
    const CsRecordMap<sLEVEL_BASE>& GetPelkoBaseMap() const { return m_mapPelkoBase; }
    const CsRecordMap<sMAP_INFO>& GetMapInfoMap() const { return m_mapMapInfo; }
    const std::map<uint32_t, std::set<uint32_t>>& GetJumpBoosterMap() const { return m_mapJumpBooster; }
    float GetPartyValue() const { return m_fPartyValue; }
    const CsRecordMap<sGUILD>& GetGuildMap() const { return m_mapGuild; }
    const sLIMIT& GetLimit() const { return m_kLimit; }
    const CsRecordMap<sFATIGUE_PENALTY>& GetFatiguePenaltyMap() const { return m_mapFatiguePenalty; }
    const sPERSON_STORE& GetPersonStore() const { return m_kPersonStore; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "QVBase.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbooks "QV_Base" (level bases, map information, party, guild, personal and hired shops, fatigue
    // penalties, evolution apply), "QV_Item_List" (sheet "Jumpbooster") and "QV_Limit". A sheet that
    // does not open reads as empty. Always true.
    bool _LoadExcel() override;

private:
    void _LoadLevelBasesExcel(const char* szPath);
    void _LoadMapInfoExcel(const char* szPath);
    void _LoadPartyAndGuildExcel(const char* szPath);
    void _LoadJumpBoostersExcel();
    void _LoadLimitExcel();
    void _LoadPersonStoreExcel(const char* szPath);
    void _LoadFatiguePenaltyExcel(const char* szPath);
    void _LoadEvolutionApplyExcel(const char* szPath);
    bool _ReadJumpBoosters(CsTableReader& kReader);
    bool _ReadEvolutionApply(CsTableReader& kReader);

    CsRecordMap<sLEVEL_BASE> m_mapTamerBase;
    CsRecordMap<sLEVEL_BASE> m_mapPelkoBase;
    CsRecordMap<sMAP_INFO> m_mapMapInfo;
    std::map<uint32_t, std::set<uint32_t>> m_mapJumpBooster;   // booster code to map ids
    float m_fPartyValue = 0.0f;
    CsRecordMap<sGUILD> m_mapGuild;
    sLIMIT m_kLimit{};
    CsRecordMap<sFATIGUE_PENALTY> m_mapFatiguePenalty;
    sPERSON_STORE m_kPersonStore;
    std::map<int32_t, sEVOLUTION_APPLY> m_mapEvolutionApply;
};

static_assert(sizeof(CsBaseMng::sLEVEL_BASE) == 40);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nLevel) == 4);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nExp) == 8);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nMaxHP) == 16);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nMaxDS) == 20);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nStat) == 24);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nDefence) == 26);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nEvasion) == 28);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nCritical) == 30);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nAttack) == 32);
static_assert(offsetof(CsBaseMng::sLEVEL_BASE, nHitRate) == 34);
static_assert(sizeof(CsBaseMng::sMAP_INFO) == 12);
static_assert(offsetof(CsBaseMng::sMAP_INFO, nChatIntervalMs) == 4);
static_assert(offsetof(CsBaseMng::sMAP_INFO, nFlag) == 8);
static_assert(sizeof(CsBaseMng::sGUILD) == 44);
static_assert(offsetof(CsBaseMng::sGUILD, nCol11) == 40);
static_assert(sizeof(CsBaseMng::sLIMIT) == 16);
static_assert(offsetof(CsBaseMng::sLIMIT, nShareWarehouseSlots) == 6);
static_assert(offsetof(CsBaseMng::sLIMIT, nCrystalGauge) == 8);
static_assert(offsetof(CsBaseMng::sLIMIT, nLimit6) == 12);
static_assert(sizeof(CsBaseMng::sEMPLOYMENT) == 144);
static_assert(offsetof(CsBaseMng::sEMPLOYMENT, nModelId) == 4);
static_assert(offsetof(CsBaseMng::sEMPLOYMENT, fScale) == 8);
static_assert(offsetof(CsBaseMng::sEMPLOYMENT, nCol5) == 12);
static_assert(offsetof(CsBaseMng::sEMPLOYMENT, szName) == 16);
static_assert(sizeof(CsBaseMng::sFATIGUE_PENALTY) == 12);
static_assert(offsetof(CsBaseMng::sFATIGUE_PENALTY, nCol6) == 8);

extern CsBaseMng* g_pBaseMng;
