#pragma once
// The weather table (a map sub-table): per map, circular weather zones, each with a repeating cycle of
// weather phases (clear, snow or rain, with a level). The player's character asks every
// kCheckIntervalMs which phase applies at its position and the current time.
//
// File "Weather.bin": a group count; per group a zone count; per zone its sZONE_INFO, appended as a new
// zone to the list of its map id, then as many sPHASE as the zone's phase count, appended in order.
// The groups have no key of their own.
//
// Workbook mode: sheet "Weather" of the Map workbook (version 1), one zone per row with its phases in
// groups of four columns from column 6. An empty radius reads as 5000 and an empty phase duration as
// 30 minutes, on every row.

#include "client/table/CsTableBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CsWeatherMng : public CsTableBase {
public:
    // How often the player's character asks for the weather, in milliseconds.
    static constexpr uint32_t kCheckIntervalMs = 1500;

    enum eKIND : uint8_t { KIND_CLEAR = 0, KIND_SNOW = 1, KIND_RAIN = 2 };

    // The stored zone record.
    struct sZONE_INFO {
        int32_t nMapId;
        int32_t nCenterX;
        int32_t nCenterY;
        int32_t nRadius;
        int32_t nPhaseCount;
        int32_t nCycleMinutes;   // the cycle's length
    };

    // A phase, as stored.
    struct sPHASE {
        uint32_t nMinutes;       // duration
        int32_t nValue;
        uint8_t nKind;           // eKIND
        uint8_t nLevel;
        uint16_t nPad10;
    };

    struct sZONE {
        // Copies the stored zone record.
        void SetInfo(const sZONE_INFO& kInfo);
        // Appends a phase; the zone's phase count becomes the number of phases.
        void AddPhase(const sPHASE& kPhase);
        // The phase at nSeconds into the phase list: the first whose duration (× 60) reaches the time
        // still left, taking each passed phase's duration off. Null past the last phase.
        const sPHASE* GetPhase(uint32_t nSeconds) const;

        sZONE_INFO kInfo{};
        std::vector<sPHASE> vecPhase;
    };
    using ZoneList = std::vector<sZONE>;

    // The zones of a map, in file order; an empty list when the map has none.
    const ZoneList& GetZoneList(int32_t nMapId) const;
    // The phase in force at a position and time (seconds): the zone with the nearest centre (the earlier
    // of equal ones) applies when the position lies strictly inside its radius; the time is taken modulo
    // its cycle. Null otherwise, for an empty list, or for a zone whose cycle is 0 minutes long.
    static const sPHASE* GetPhase(const ZoneList& kList, uint32_t nSeconds, int32_t nX, int32_t nY);

    uint32_t GetCheckInterval() const { return kCheckIntervalMs; }
    // The tick of the player's last weather check (0 after the load).
    uint32_t GetLastCheckTime() const { return m_nLastCheckTime; }
    void SetLastCheckTime(uint32_t nTick) { m_nLastCheckTime = nTick; }

    void Delete() override;

protected:
    const char* _GetFileName() const override { return "Weather.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    bool _LoadExcel() override;

private:
    std::map<uint32_t, ZoneList> m_mapZone;
    uint32_t m_nLastCheckTime = 0;
};

static_assert(sizeof(CsWeatherMng::sZONE_INFO) == 24);
static_assert(offsetof(CsWeatherMng::sZONE_INFO, nRadius) == 12);
static_assert(offsetof(CsWeatherMng::sZONE_INFO, nPhaseCount) == 16);
static_assert(offsetof(CsWeatherMng::sZONE_INFO, nCycleMinutes) == 20);
static_assert(sizeof(CsWeatherMng::sPHASE) == 12);
static_assert(offsetof(CsWeatherMng::sPHASE, nValue) == 4);
static_assert(offsetof(CsWeatherMng::sPHASE, nKind) == 8);
static_assert(offsetof(CsWeatherMng::sPHASE, nLevel) == 9);

extern CsWeatherMng* g_pWeatherMng;
