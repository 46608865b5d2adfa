#pragma once
// The server line-up: the order in which the server list shows the servers. Only countries 102 and 104
// have it (the table system creates it for no other country).
//
// File "SvLineUp.bin": one plain section of sINFO keyed by the int32 line-up position at offset 0; a
// later record of a position replaces the earlier one. The count is the file's record count.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>

class CsServerLineUpMng : public CsTableBase {
public:
    struct sINFO {
        int32_t nPosition;     // line-up position, the key
        int32_t nServerID;
        wchar_t szName[32];    // server name
    };

    // Both loads start from a count of 0.
    bool Load(const char* szBinDir);
    bool Load(const char* szBinDir, int nMode);

    // The number of line-up places: the record count of the file (0 before a load).
    int32_t GetCount() const { return m_nCount; }
    // Position to record; FindRecord on it finds the server of a place.
    const CsRecordMap<sINFO>& GetLineUpMap() const { return m_mapLineUp; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "SvLineUp.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // This table words its missing-file box "<path> 파일이 존재하지 않습니다." (no space before 하지).
    bool _OnMissingFile(const char* szPath) override;
    // Sheet "LineUp": two header rows; column 0 the position, 1 the server id (0 skips the row), 2 the
    // name (code page 949). The count is one more than the last stored row's position.
    bool _LoadExcel() override;

private:
    CsRecordMap<sINFO> m_mapLineUp;
    int32_t m_nCount = 0;
};

static_assert(sizeof(CsServerLineUpMng::sINFO) == 72);
static_assert(offsetof(CsServerLineUpMng::sINFO, nServerID) == 4);
static_assert(offsetof(CsServerLineUpMng::sINFO, szName) == 8);

extern CsServerLineUpMng* g_pServerLineUpMng;
