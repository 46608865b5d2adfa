#pragma once
// The resurrection points of the maps (a map sub-table): per map a list of resurrection records. The
// table exists only in the development workbook (sheet "resurrection" of the Map workbook, read in load
// modes 0 and 2); there is no table file. The start-up configuration never creates it, and nothing in
// the client reads it.

#include <cstdint>
#include <map>
#include <vector>

class CsMapResurrectionMng {
public:
    struct sRESURRECTION {
        int32_t nMapId = 0;
        int32_t aValue[3] = {};
    };
    using ResurrectionList = std::vector<sRESURRECTION>;

    CsMapResurrectionMng() = default;
    virtual ~CsMapResurrectionMng() = default;
    CsMapResurrectionMng(const CsMapResurrectionMng&) = delete;
    CsMapResurrectionMng& operator=(const CsMapResurrectionMng&) = delete;

    // Modes 0 and 2 read the workbook sheet; other modes read nothing and succeed. The map group
    // ignores the result.
    bool Load(int nMode);
    void Delete();

    // The resurrection points of a map; an empty list when it has none.
    const ResurrectionList& GetResurrectionList(int32_t nMapId) const;

protected:
    // The workbook sheet; a wrong version cell shows its message and reads nothing. True.
    virtual bool _LoadExcel();

    std::map<int32_t, ResurrectionList> m_mapResurrection;
};

extern CsMapResurrectionMng* g_pMapResurrectionMng;
