#pragma once
// The tables the seal collection reads, written with the table writer and installed for the holder's
// lifetime: the seal table ("MasterCard.bin": seals with their six grade blocks, leaders, creature
// pictures, plates and the grouping triples) and the world-map names of the groups and maps. The seal
// model's events are fired on the bus by the helpers below.

#include "support/TempDir.h"

#include "client/table/CsWorldMapMng.h"
#include "client/table/CsZavoViruziMng.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct SealKind
{
    int32_t nSealID = 0;   // the key (the card item's id)
    int32_t nCardID = 0;
    std::wstring strName;
    int32_t nModelID = 0;
    uint16_t nScale = 100;
    std::array<uint16_t, 6> anNeeded{{0, 10, 50, 100, 500, 3000}};
    std::array<uint16_t, 6> anKind{};   // stat kind per grade
    std::array<uint16_t, 6> anValue{};  // stat value per grade
};

struct SealLeader
{
    int32_t nCardID = 0;
    int32_t nModelID = 0;
};

struct SealGrouping
{
    uint32_t nGroupID = 0;
    uint32_t nMapID = 0;
    uint32_t nSealID = 0;
};

struct SealPlace
{
    uint16_t nID = 0;
    std::wstring strName;
};

// Where the seal table puts the card's art: a folder written before every path (empty: the names below as
// they are), and the natural-element and attribute icons by value.
struct SealArt
{
    std::string strFolder;
    std::vector<std::pair<int32_t, std::string>> kNatures;
    std::vector<std::pair<int32_t, std::string>> kAttributes;
};

class SealTables
{
public:
    // Plate g (grade) gets the model "ZavoViruzi\\Card<g>.nif" and the texture "ZavoViruzi\\Plate<g>.tga"; a
    // seal's model gets the picture "ZavoViruzi\\Pelko<model>.tga".
    SealTables(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
               const std::vector<SealLeader>& kLeaders = {}, const std::vector<SealPlace>& kWorlds = {},
               const std::vector<SealPlace>& kAreas = {}, const SealArt& kArt = {});
    ~SealTables();
    SealTables(const SealTables&) = delete;
    SealTables& operator=(const SealTables&) = delete;

private:
    TempDir m_kDir;
    CsZavoViruziMng m_kSeals;
    CsWorldMapMng m_kWorldMap;
    CsZavoViruziMng* m_pSavedSeals = nullptr;
    CsWorldMapMng* m_pSavedWorldMap = nullptr;
};

// The server's collection data (event 227): {seal id, count} entries and {card id, favourite} entries.
void FireSealData(const std::vector<std::pair<uint32_t, uint16_t>>& kCounts,
                  const std::vector<std::pair<uint16_t, uint8_t>>& kFavorites);
// Events 230 (unsealed) and 231 (resealed) with {seal id, count}.
void FireSealCount(int nEvent, int32_t nSealID, int32_t nCount);
// Event 229 with the leader's card id.
void FireSealLeader(uint16_t nCardID);

} // namespace test
