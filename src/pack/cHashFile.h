#pragma once
// One archive index (".hf"): its records, the file records by key and the free-space records.
// Read once at start-up; in the game client it never changes afterwards, so lookups take no lock.
// The writing half (reserve, add, update, save) serves the launcher and test fixtures.

#include "pack/sHashRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cHashFile
{
public:
    enum eLoadResult {
        LOAD_OK = 0,
        LOAD_MISSING = 1,    // no such file
        LOAD_NOT_OPENED = 2, // could not be opened for reading ("HashFile Error" box shown)
        LOAD_UNREADABLE = 3, // version is not 16, or the header or records cannot be read (no box)
    };

    cHashFile();

    // Reads the index. A header count larger than the records present reads the missing ones as
    // zero (kind 0, ignored); a partial last record is zero-filled the same way. Such a short index
    // is logged as damaged in the critical log.
    int Load(const char* szPath);
    // Starts an empty index of version 16 on a path (nothing is written until Save).
    void Reset(const char* szPath);
    // Rebuilds the key map (a later record with the same key wins) and the free-space list.
    void BuildTables();
    void Clear();

    // Rewrites the file: header, file records in ascending key order, then free-space records in
    // load order; records of other kinds are dropped. The header count is the number written.
    // Clears the file's system, hidden and read-only attributes first. False (with the
    // "HashFile Error" box when it cannot be opened) when anything fails.
    bool Save();

    // The file record of a key, or null. Valid until the index changes.
    const sHashRecord* Find(uint32_t uiKey) const;

    // Writing half. FindSlot: the data offset of the path's record when its capacity holds `size`,
    // FIND_SLOT_TOO_SMALL when the record exists but is smaller, FIND_SLOT_NONE when there is none.
    static constexpr int64_t FIND_SLOT_NONE = -1;
    static constexpr int64_t FIND_SLOT_TOO_SMALL = -2;
    void ReserveRecords(uint32_t uiCount); // room for this many more records
    int64_t FindSlot(const char* szPath, uint32_t uiSize) const;
    // Appends the file record {1, size, size, key, offset}; false for a path whose key is 0.
    bool AddRecord(const char* szPath, uint64_t uiOffset, uint32_t uiSize);
    // Sets offset and size of the path's record, raising its capacity to `size` when smaller.
    bool UpdateRecord(const char* szPath, uint64_t uiOffset, uint32_t uiSize);

    const std::string& GetPath() const { return m_path; }
    uint32_t GetVersion() const { return m_uiVersion; }
    uint32_t GetCount() const { return m_uiCount; }          // the header's count as loaded
    size_t GetRecordCount() const { return m_records.size(); } // records held in memory
    size_t GetFileCount() const { return m_files.size(); }
    size_t GetFreeSpaceCount() const { return m_freeSpace.size(); }
    // Calls `visit` for every file record in ascending key order.
    template <typename Visit> void ForEachFile(Visit visit) const
    {
        for (const auto& entry : m_files)
            visit(m_records[entry.second]);
    }

private:
    std::string m_path;
    uint32_t m_uiVersion;
    uint32_t m_uiCount;
    std::vector<sHashRecord> m_records;
    std::map<uint32_t, uint32_t> m_files;  // key -> index into m_records (file records)
    std::vector<uint32_t> m_freeSpace;     // indices of free-space records, in record order
};
