#pragma once
// The seal master table: the seal collection. One seal record per collectable creature with six grade
// blocks, the seal leaders and their abilities, a three-level filter index that sorts seals into
// categories, and four small name tables (creature picture paths, plates, nature and attribute type
// names) that the seal windows use for pictures and labels.
//
// File "MasterCard.bin", eight sections in this order:
//   1. seals:             plain, sMASTER_SEAL under the creature id of its first grade block (offset 148);
//   2. leaders:           plain, sSEAL_LEADER under its id;
//   3. leader abilities:  plain, sSEAL_LEADER_ABILITY under its 16-bit id;
//   4. creature paths:    count; per entry a uint32 id and a narrow text;
//   5. plates:            count; per entry an int32 id, a wide text (name) and two narrow texts (paths);
//   6. nature types:      count; per entry an int32 id and a narrow text;
//   7. attribute types:   the same;
//   8. filters:           count; per entry three uint32 (first, second, third) for InsertFilter.
// Texts are length-prefixed (int32 count of units, no terminator). In sections 1 to 3 a later record of a
// key replaces the earlier one; in sections 4 to 7 the first entry of an id wins; in section 8 a triple
// met again is dropped. The file records are declared in CsZavoViruziMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>
#include <string>

class CsZavoViruziMng : public CsTableBase {
public:
    struct sMASTER_SEAL;          // a seal with its six grade blocks (268 bytes)
    struct sSEAL_LEADER;          // a seal leader (44 bytes)
    struct sSEAL_LEADER_ABILITY;  // a leader's three ability triples (40 bytes)
    struct sSEAL_FILTER;          // a filter triple (12 bytes)

    // The filter index: first → second → third → filter.
    struct sFILTER_LEVEL2 {
        uint32_t nKey = 0;
        CsRecordMap<sSEAL_FILTER> mapFilter;
    };
    struct sFILTER_LEVEL1 {
        uint32_t nKey = 0;
        std::map<uint32_t, sFILTER_LEVEL2> mapLevel2;
    };

    struct sPELKO_PATH {
        uint32_t nId = 0;
        std::string kPath;
    };
    struct sPLATE {
        std::wstring kName;
        std::string kPathA;
        std::string kPathB;
    };
    // A nature type or attribute type name.
    struct sTYPE_NAME {
        int32_t nId = 0;
        std::string kName;
    };

    // The seal of a creature id, or null.
    const sMASTER_SEAL* FindSeal(uint32_t nKey) const;
    // The seal leader of an id, or null.
    const sSEAL_LEADER* FindSubEntry(uint32_t nId) const;
    // The filter of a triple; null as soon as one level is missing.
    const sSEAL_FILTER* FindFilter(uint32_t nFirst, uint32_t nSecond, uint32_t nThird) const;
    bool HasFilter(uint32_t nFirst, uint32_t nSecond, uint32_t nThird) const;
    // Stores the filter under its triple, creating the missing levels; false (nothing stored) when the
    // triple is present already.
    bool InsertFilter(const sSEAL_FILTER& kFilter);

    // Copies of the name tables' texts; empty when the id is absent.
    std::string GetPelkoPath(uint32_t nId) const;
    std::string GetPlatePathA(int32_t nId) const;   // an id of -1 is looked up as 0
    std::string GetPlatePathB(int32_t nId) const;   // an id of -1 is looked up as 0
    std::string GetNatureTypeName(int32_t nId) const;
    std::string GetAttributeTypeName(int32_t nId) const;

    // The seals in key order (the seal windows walk them).
    const CsRecordMap<sMASTER_SEAL>& GetSealMap() const { return m_mapSeal; }
    const CsRecordMap<sSEAL_LEADER>& GetLeaderMap() const { return m_mapLeader; }
    const CsRecordMap<sSEAL_LEADER_ABILITY>& GetLeaderAbilityMap() const { return m_mapLeaderAbility; }
    const std::map<uint32_t, sFILTER_LEVEL1>& GetFilterMap() const { return m_mapFilter; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "MasterCard.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "ZavoViruzi": the seal, leader and leader-ability sheets (countries 100 to 106 only),
    // the four name sheets and "Seal_Filter" when they open. Always true.
    bool _LoadExcel() override;

private:
    void _LoadSealsExcel(const char* szPath);
    void _LoadLeadersExcel(const char* szPath);
    void _LoadNameTablesExcel(const char* szPath);
    void _LoadFiltersExcel(const char* szPath);
    bool _ReadNameTables(CsTableReader& kReader);
    bool _ReadFilters(CsTableReader& kReader);

    CsRecordMap<sMASTER_SEAL> m_mapSeal;
    CsRecordMap<sSEAL_LEADER> m_mapLeader;
    CsRecordMap<sSEAL_LEADER_ABILITY> m_mapLeaderAbility;
    std::map<uint32_t, sFILTER_LEVEL1> m_mapFilter;
    std::map<uint32_t, sPELKO_PATH> m_mapPelkoPath;
    std::map<int32_t, sPLATE> m_mapPlate;
    std::map<int32_t, sTYPE_NAME> m_mapNatureType;
    std::map<int32_t, sTYPE_NAME> m_mapAttributeType;
};

extern CsZavoViruziMng* g_pZavoViruziMng;

#include "client/table/CsZavoViruziMng_records.h"
