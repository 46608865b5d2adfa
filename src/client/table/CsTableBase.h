#pragma once
// The outer shape every table manager shares: a load that dispatches on the load mode to one of three
// readers, and a Delete that frees every record.
//
// A manager names its file and parses it in `_ReadFile`; this base fetches the bytes loose (FT_FILE) or
// out of archive 1 (FT_FILEPACK), so both modes read the same bytes through the same bounded reader.
// The workbook mode (FT_EXCEL) goes to `_LoadExcel`, which a manager overrides when it has a workbook
// reader; without one that mode fails.
//
// A load that fails reports it in every mode: a missing file (box "%s 파일이 존재 하지 않습니다." with the
// path), an archive that is not open, a malformed file. A malformed file leaves the manager empty.

#include "client/table/CsTableReader.h"

#include <functional>

// Load modes (`g_nFileTableType`).
enum eFILE_TABLE_TYPE : int {
    FT_EXCEL = 0,     // development workbooks under "GameData\"
    FT_FILE = 2,      // loose table files under the bin folder
    FT_FILEPACK = 3,  // the same files inside archive 1 (the shipping mode)
};

class CsTableBase {
public:
    CsTableBase() = default;
    virtual ~CsTableBase() = default;
    CsTableBase(const CsTableBase&) = delete;
    CsTableBase& operator=(const CsTableBase&) = delete;

    // The load of the table system: the mode is `g_nFileTableType`.
    bool Load(const char* szBinDir);
    // The mode dispatch: FT_EXCEL → _LoadExcel, FT_FILE → _LoadBin, FT_FILEPACK → _LoadFilePack,
    // any other mode → _LoadOtherMode.
    bool Load(const char* szBinDir, int nMode);

    // Frees every record and empties the containers.
    virtual void Delete() = 0;

protected:
    enum class eSOURCE { Loose, Pack };
    using ReadFn = std::function<bool(CsTableReader&)>;

    // The table file's name inside the bin folder ("UIText.bin").
    virtual const char* _GetFileName() const = 0;
    // Parses the whole file; false when it is malformed. Called on an empty manager.
    virtual bool _ReadFile(CsTableReader& kReader) = 0;

    // Workbook mode. No workbook reader here: false.
    virtual bool _LoadExcel();
    // A mode that is neither 0, 2 nor 3: reads nothing. True unless the table's rule says otherwise.
    virtual bool _LoadOtherMode(int nMode);
    // A missing loose file or archive entry: by default shows the missing-file box and fails the load.
    // Tables whose file is optional answer true (an empty table).
    virtual bool _OnMissingFile(const char* szPath);

    // FT_FILE: "<folder>\<file>" from disk. FT_FILEPACK: the same path out of archive 1.
    virtual bool _LoadBin(const char* szBinDir);
    virtual bool _LoadFilePack(const char* szBinDir);

    // Fetches one file (loose, or out of archive `nPack`) and parses it with `fnRead`. A malformed file
    // empties the manager. Tables with several files or fixed paths call this once per file.
    bool _LoadTablePath(eSOURCE eSource, int nPack, const char* szPath, const ReadFn& fnRead);
    // Formats "<folder>\<file>" into a 260-character buffer; false when it does not fit.
    static bool _MakePath(const char* szBinDir, const char* szFileName, char (&szPath)[260]);
};
