#pragma once
// Which maps and map regions the player has opened: the current state and the state before the last
// server update, so that entering a region of a map opened only now counts for the achievements. A
// member of CDataMng; main thread only. Map ids go through the map list table to their map index; a
// map the table lacks, or an index outside the 192 sets, reads as not opened and opens nothing.

#include "client/world/playerdata/cMapRegion.h"

#include <cstdint>

class cData_MapOpen
{
public:
    static constexpr uint32_t kAchieveFirst = 400; // the achievement checks 400-406 of a newly opened map
    static constexpr uint32_t kAchieveLast = 406;

    cData_MapOpen();

    // The next server update is the first (data manager start, each start of the in-game flow).
    void SetFirstUpdate() { m_nFirstUpdate = 1; }
    // The opened-maps bytes (192) from the server: previous takes the current state, the current state
    // the bytes; on the first update previous takes the new state too.
    void TakeServerUpdate(const uint8_t* pBytes);
    // The player's tamer entered a region of the loaded map: the achievement checks when the map was not
    // opened before the last update; then a region 0-6 not yet opened is opened and, with a game
    // connection, reported (1051).
    void OpenRegion(int32_t nRegion);
    // The map is marked opened (the player's characters were built on it); false when it was already,
    // or the map list lacks it.
    bool OpenMap(int32_t nMapId);
    bool IsOpened(int32_t nMapId) const;
    // Any area of the world (world map table) has its map opened.
    bool IsWorldOpened(uint16_t nWorldId) const;

    const cMapRegion& GetOpened() const { return m_kOpened; }
    const cMapRegion& GetPrevious() const { return m_kPrevious; }

private:
    uint8_t m_nFirstUpdate = 0;
    cMapRegion m_kOpened;
    cMapRegion m_kPrevious;
};
