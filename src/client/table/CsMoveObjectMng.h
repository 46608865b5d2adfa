#pragma once
// The move-object table: the scripted looping paths of world objects (CsMoveObject), by path id. An NPC's
// path has the id 100000 + its NPC id. Created by the table system while its use flag is 1.
//
// File "Data\MO.bin", a fixed path relative to the working folder (not under the bin folder):
//   int32 path count; per path: int32 path id, then the path as CsMoveObject stores it.
// An id met again gets the later actions appended to its path and the later header values.
//
// Load modes 0 and 2 read the loose file; mode 3 reads it out of archive 0 when the archive has it and
// the loose file otherwise. Only modes 0 and 2 fail for want of the file (without a box); a malformed
// file fails every mode and leaves the table empty. Other modes read nothing.

#include "client/table/TableFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CsMoveObject;
class CsTableReader;

class CsMoveObjectMng {
public:
    static constexpr const char* kFilePath = "Data\\MO.bin";
    // The archive that may hold the file in mode 3.
    static constexpr int kMoveObjectPack = 0;
    // Path ids are an id base (a multiple of this) plus an id number below it.
    static constexpr int32_t kIdBaseUnit = 100000;
    // The id base of NPC paths.
    static constexpr int32_t kNpcIdBase = 100000;

    CsMoveObjectMng();
    ~CsMoveObjectMng();
    CsMoveObjectMng(const CsMoveObjectMng&) = delete;
    CsMoveObjectMng& operator=(const CsMoveObjectMng&) = delete;

    // Reads the file in the load mode g_nFileTableType, or in the given mode.
    bool Load();
    bool Load(int nMode);
    // Frees every path (each action cleared first) and empties the table.
    void Delete();

    // The path of an id. When there is none, a new empty path with that id's base and number is stored
    // and returned: never null. Storing one changes the table, so after loading it is called on the
    // main thread only (the NPC set-up), like every other read of the table.
    CsMoveObject* GetMoveObject(int32_t nId);
    // The same for the id nIdBase + nIdNumber.
    CsMoveObject* GetMoveObject(int32_t nIdBase, int32_t nIdNumber);
    // The path of an id, or null; never creates one.
    const CsMoveObject* FindMoveObject(int32_t nId) const;
    size_t GetCount() const { return m_mapMoveObject.size(); }

private:
    eTableRead _LoadLoose();
    eTableRead _LoadPack();
    // Parses the bytes of the file into the table; false (and the table empty) when they are malformed.
    bool _Parse(const std::vector<uint8_t>& kBytes);

    std::map<int32_t, std::unique_ptr<CsMoveObject>> m_mapMoveObject;
};

// The table system's load of the move-object table: its file has a fixed path, so the bin folder is
// unused and the mode is g_nFileTableType.
bool LoadMoveObjectTable(CsMoveObjectMng& kManager, const char* szBinDir);

extern CsMoveObjectMng* g_pMoveObjectMng;
