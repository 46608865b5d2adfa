#pragma once
// The effect table, read once from "Data\EffectSound.dat" (from archive 0 when it holds the file, else
// from the disk): per effect name (keyed by the PackPathHash of the name) the effect file, a scale rule,
// attach flags, an offset and the sounds to play at given times after the effect was added. One global
// (g_pEffectTable), made and loaded by the global initialisation and cleared and deleted by its
// teardown; read-only afterwards. Main thread.
//
// The file is outside input: counts are checked against the bytes left and fixed texts are closed; a
// short or damaged file leaves the table empty.

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct sEFFECT_SOUND : public NiMemObject
{
    static constexpr size_t kFileChars = 160;
    float fTime = 0.0f; // seconds after the effect was added
    char szFile[kFileChars] = {};
};

struct sEFFECT_INFO : public NiMemObject
{
    static constexpr size_t kFileChars = 260;
    static constexpr int32_t kScaleOwner = 1; // scale relative to the owner's size

    int32_t nNameHash = 0;
    char szFile[kFileChars] = {}; // relative to "Data\Effect\"
    int32_t nSoundCount = 0;
    int32_t nScaleMode = 0;
    float fScale = 0.0f;
    uint32_t dwAttach = 0;
    float fOffsetX = 0.0f;
    float fOffsetY = 0.0f;
    float fOffsetZ = 0.0f;
    std::vector<sEFFECT_SOUND*> kSounds; // in file order, ascending times
};

class CsC_EffectTable
{
public:
    static constexpr const char* kFilePath = "Data\\EffectSound.dat";
    static constexpr int kArchive = 0;

    CsC_EffectTable() = default;
    ~CsC_EffectTable(); // Clear
    CsC_EffectTable(const CsC_EffectTable&) = delete;
    CsC_EffectTable& operator=(const CsC_EffectTable&) = delete;

    // Reads the file from archive 0 or the disk; false (and an empty table) when it is missing or
    // damaged.
    bool Load();
    // Fills the table from a file's bytes; a later record of the same hash replaces the earlier one.
    bool LoadFromBytes(const std::vector<uint8_t>& kBytes);
    // Frees every record and its sounds.
    void Clear();

    // The record of an effect name, null when the table lacks it.
    const sEFFECT_INFO* Find(const char* szName) const;
    const sEFFECT_INFO* FindByHash(int32_t nHash) const;
    size_t GetCount() const { return m_kInfos.size(); }

private:
    std::map<int32_t, sEFFECT_INFO*> m_kInfos;
};

extern CsC_EffectTable* g_pEffectTable;
