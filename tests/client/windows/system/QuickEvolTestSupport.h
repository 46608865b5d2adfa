#pragma once
// What the quick evolution bar's tests share: the creature, ride, evolution and map-region tables
// written by the table writer and installed while they live, and a partner line whose forms are their
// own models:
//   kBase (slot 1, creature type 3) links to kPlain (slot 2), kSecond (slot 3, needs slot 2's bit 0),
//   kExempt (slot 4, evolution kind 3), kX (slot 5, creature type 12) and kRider (slot 6).
// kBase and kRider can be ridden; map kLimitedMap has a limited region of radius 100 around (1000, 1000).

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsPelkoMng.h"

#include "support/TempDir.h"

#include <cstdint>
#include <vector>

namespace test {

class QuickEvolTables
{
public:
    enum eFORM : int32_t {
        FORM_BASE = 700,
        FORM_PLAIN = 701,
        FORM_SECOND = 702,
        FORM_EXEMPT = 703,
        FORM_X = 704,
        FORM_RIDER = 705,
    };
    static constexpr int32_t kLimitedMap = 7;
    static constexpr int32_t kRegionX = 1000;
    static constexpr int32_t kRegionY = 1000;
    static constexpr int32_t kRegionRadius = 100;
    static constexpr uint32_t kConsumedItem = 9001;  // kPlain uses two of them up

    QuickEvolTables();
    ~QuickEvolTables();
    QuickEvolTables(const QuickEvolTables&) = delete;
    QuickEvolTables& operator=(const QuickEvolTables&) = delete;

    static const CsPelkoMng::sINFO* Creature(int32_t nId);
    static const CsEvolutionMng::sEVO_INFO* Tree();

private:
    TempDir m_kDir;
    CsPelkoMng m_kPelkos;
    CsEvolutionMng m_kEvolution;
    CsMapRegionMng m_kRegions;
    CsPelkoMng* m_pSavedPelkos;
    CsEvolutionMng* m_pSavedEvolution;
    CsMapRegionMng* m_pSavedRegions;
};

} // namespace test
