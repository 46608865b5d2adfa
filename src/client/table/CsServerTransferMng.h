#pragma once
// The server transfer table: per game server whether it takes part in character transfer, its name and
// the limit values of a transfer (the lobby's relocation pages read them).
//
// File "ServerTransfer.bin" in the bin folder: int32 server count; per server an int32 index, a uint8
// flag, a wide name (int32 unit count + UTF-16 units, at most 2047), an int32 limit count and that many
// limits of 12 bytes (int32 kind, int64 value). An index met again takes the later flag and name and
// appends its limits.
//
// The table is optional: a missing file or a table archive that is not open leaves it empty and the load
// succeeds, without a box. A load mode other than the three known ones fails the load.

#include "client/table/CsTableBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CsServerTransferMng : public CsTableBase {
public:
    // The limit kind of the relocation request page.
    static constexpr int32_t kLimitRequest = 1;

    struct sLIMIT {
        int32_t nKind = 0;
        int64_t nValue = 0;
    };
    struct sSERVER {
        uint8_t nFlag = 0;          // the server's transfer flag
        std::wstring kName;
        std::vector<sLIMIT> vLimit; // in load order
    };

    // The value of the server's first limit of the kind; 0 when the server or the kind is absent.
    int64_t GetLimit(int32_t nKind, int32_t nServerIndex) const;
    // The server's transfer flag; 0 when the server is absent.
    uint8_t GetFlag(int32_t nServerIndex) const;
    // Server index to server.
    const std::map<int32_t, sSERVER>& GetServerMap() const { return m_mapServer; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "ServerTransfer.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadOtherMode(int nMode) override;
    bool _OnMissingFile(const char* szPath) override;
    bool _LoadFilePack(const char* szBinDir) override;
    // Sheet "Setup" (index, name, flag; two header rows; index 0 ends it, a repeated index shows
    // "중복된 서버 인덱스가 존재합니다. : <index>, <name>" and ends it), then sheet "Limit" (index, kind in
    // column 2, 64-bit value in column 4; an index "Setup" lacks shows its box and ends it). The load
    // succeeds whatever the sheets hold.
    bool _LoadExcel() override;

private:
    std::map<int32_t, sSERVER> m_mapServer;
};

extern CsServerTransferMng* g_pServerTransferMng;
