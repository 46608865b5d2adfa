#pragma once
// The start points of the maps (a map sub-table): per map a list of start records. The table exists only
// in the development workbook (sheet "start" of the Map workbook, read in load modes 0 and 2); there is
// no table file. The start-up configuration never creates it, and nothing in the client reads it.

#include <cstdint>
#include <map>
#include <vector>

class CsMapStartMng {
public:
    struct sSTART {
        int32_t nMapId = 0;
        int32_t aValue[3] = {};
        uint8_t nValue = 0;
    };
    using StartList = std::vector<sSTART>;

    CsMapStartMng() = default;
    virtual ~CsMapStartMng() = default;
    CsMapStartMng(const CsMapStartMng&) = delete;
    CsMapStartMng& operator=(const CsMapStartMng&) = delete;

    // Modes 0 and 2 read the workbook sheet; other modes read nothing and succeed. The map group
    // ignores the result.
    bool Load(int nMode);
    void Delete();

    // The start points of a map; an empty list when it has none.
    const StartList& GetStartList(int32_t nMapId) const;

protected:
    // The workbook sheet; a wrong version cell shows its message and reads nothing. True.
    virtual bool _LoadExcel();

    std::map<int32_t, StartList> m_mapStart;
};

extern CsMapStartMng* g_pMapStartMng;
