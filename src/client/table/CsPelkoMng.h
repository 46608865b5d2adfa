#pragma once
// The creature table: everything the client knows about partner creatures as species. The creature list
// (name, model, stats, attribute and nature values, display distances), the riding settings, the
// attribute and nature type tables, the creature book (elements, exceptions, book decks, composition
// decks) and the data-exchange groups. It also answers the attribute and nature matchups of two
// creatures for the combat displays.
//
// Five files in the bin folder, read in this order; each must be there:
//   "Pelko_List.bin":    plain, sINFO under its creature id;
//   "Ride.bin":          plain, sRIDE under its creature id;
//   "New_Element.bin":   plain sATTRIBUTE_TYPE, then plain sNATURE_TYPE, each under its id;
//   "Pelko_Book.bin":    plain sELEMENT, plain sEXCEPTION, plain sBOOK_DECK (under its 16-bit id), then
//                        a count of composition decks, per deck a uint16 id, a uint16 entry count and
//                        that many sCOMPOSITION (a deck read from the file has an empty name);
//   "Data_Exchange.bin": a group count; per group an int32 entry count and that many sDATA_EXCHANGE,
//                        each appended to the list of its own group id field.
// Unlike the other tables, every map keeps the FIRST record of a key: a later one is dropped.
// A file that is missing fails the load and leaves what the files before it gave. The records are
// declared in CsPelkoMng_records.h.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstdint>
#include <map>
#include <vector>

class CsExcelReader;

class CsPelkoMng : public CsTableBase {
public:
    struct sINFO;             // a creature species (572 bytes)
    struct sRIDE;             // the riding settings of a creature (1060 bytes)
    struct sNATURE_TYPE;      // a nature type (152 bytes)
    struct sATTRIBUTE_TYPE;   // an attribute type (148 bytes)
    struct sELEMENT;          // a creature book element (1160 bytes)
    struct sEXCEPTION;        // a creature book exception (132 bytes)
    struct sBOOK_DECK;        // a book deck (1204 bytes)
    struct sCOMPOSITION;      // one entry of a composition deck (268 bytes)
    struct sCOMPOSITION_DECK; // a composition deck and its entries (memory only)
    struct sDATA_EXCHANGE;    // one data-exchange entry (276 bytes)

    // The creature ids that are reserved for partners: 31001 to 31004.
    static bool IsReservedPartnerId(uint32_t nId);

    // The model id of a creature, 0 when absent.
    uint32_t GetModelId(uint32_t nPelkoId) const;
    // True when the creature can be ridden: the ride map holds a record under its id.
    bool HasRide(uint32_t nPelkoId) const;
    // The status mark of a creature, 0 when absent (the status window shows mark n - 1 for n > 0).
    int32_t GetStatusMark(uint32_t nPelkoId) const;

    // Attribute matchup of creature A against creature B, from their attributes a and b (1 to 5):
    // 0, 1 or 2 (see the table in the source). 0 when either creature is absent.
    int GetAttributeMatchup(uint32_t nPelkoA, uint32_t nPelkoB) const;
    // Nature matchup of A against B for nature value nIndex (0 to 2): the nature table's value of A's
    // nature against B's, mapped to 4 (below -20), 1 (below 0), 2 (at most 10), 0 (at most 20) or 3.
    // A value that cannot be looked up (absent creature, index, or nature table) counts as 0.
    int GetNatureMatchup(uint32_t nPelkoA, uint32_t nPelkoB, int nIndex) const;

    // The maps, for FindRecord; keys of signed or 16-bit ids are their 32-bit patterns.
    const CsRecordMap<sINFO>& GetPelkoMap() const { return m_mapPelko; }
    const CsRecordMap<sRIDE>& GetRideMap() const { return m_mapRide; }
    const CsRecordMap<sNATURE_TYPE>& GetNatureTypeMap() const { return m_mapNatureType; }
    const CsRecordMap<sATTRIBUTE_TYPE>& GetAttributeTypeMap() const { return m_mapAttributeType; }
    const CsRecordMap<sELEMENT>& GetElementMap() const { return m_mapElement; }
    const CsRecordMap<sEXCEPTION>& GetExceptionMap() const { return m_mapException; }
    const CsRecordMap<sBOOK_DECK>& GetBookDeckMap() const { return m_mapBookDeck; }
    const CsRecordMap<sCOMPOSITION_DECK>& GetCompositionDeckMap() const { return m_mapCompositionDeck; }
    const std::map<int32_t, std::vector<sDATA_EXCHANGE>>& GetDataExchangeMap() const { return m_mapDataExchange; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Pelko_List.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;   // "Pelko_List.bin"
    bool _LoadBin(const char* szBinDir) override;
    bool _LoadFilePack(const char* szBinDir) override;

    // Workbook mode (CsPelkoMng_workbook.cpp): the creature list, its display distances, riding, the
    // attribute and nature types, the creature book and the data-exchange groups. False when a sheet
    // of the creature book does not open (after its box); nothing after the book is read then.
    bool _LoadExcel() override;

private:
    void _LoadPelkoListExcel(const char* szPath);
    void _LoadDistanceExcel();
    void _LoadRideExcel();
    void _LoadElementTypeExcel();
    bool _LoadBookExcel();
    void _LoadElementExcel(CsExcelReader& kReader, const char* szPath);
    void _LoadExceptionExcel(CsExcelReader& kReader);
    void _LoadBookDeckExcel(CsExcelReader& kReader);
    void _LoadCompositionDeckExcel(CsExcelReader& kReader);
    void _LoadDataExchangeExcel(const char* szPath);

    // Loads the five files from loose files or archive 1; stops at the first that fails.
    bool _LoadFiles(eSOURCE eSource, const char* szBinDir);
    // The other four files (CsPelkoMng_read.cpp).
    bool _ReadRideFile(CsTableReader& kReader);
    bool _ReadElementTypeFile(CsTableReader& kReader);
    bool _ReadBookFile(CsTableReader& kReader);
    bool _ReadCompositionDecks(CsTableReader& kReader);
    bool _ReadDataExchangeFile(CsTableReader& kReader);

    const sINFO* _FindPelko(uint32_t nPelkoId) const;

    CsRecordMap<sINFO> m_mapPelko;
    CsRecordMap<sRIDE> m_mapRide;
    CsRecordMap<sNATURE_TYPE> m_mapNatureType;
    CsRecordMap<sATTRIBUTE_TYPE> m_mapAttributeType;
    CsRecordMap<sELEMENT> m_mapElement;
    CsRecordMap<sEXCEPTION> m_mapException;
    CsRecordMap<sBOOK_DECK> m_mapBookDeck;
    CsRecordMap<sCOMPOSITION_DECK> m_mapCompositionDeck;
    std::map<int32_t, std::vector<sDATA_EXCHANGE>> m_mapDataExchange;   // group id to its entries
};

extern CsPelkoMng* g_pPelkoMng;

#include "client/table/CsPelkoMng_records.h"
