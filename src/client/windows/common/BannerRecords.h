#pragma once
// What the banners and the boss scene read of the data tables: the creature name by id (empty when
// the table or the record is missing; item names come from GetItemNameText) and the monster record's boss grades. One place, so every banner reads the
// records the same way.

#include <cstdint>
#include <string>

namespace banner {

// The creature table's name of the id.
std::wstring CreatureName(uint32_t nCreatureID);
// The monster table's record of the id: its model, its grade and its scale. False when missing.
struct sMONSTER
{
    uint32_t nModelID = 0;
    uint16_t nGrade = 0;
    float fScale = 1.0f;
};
bool FindMonster(uint32_t nMonsterID, sMONSTER& kOut);
// Grades 3, 4 and 6 are the field bosses that warn when they come out.
constexpr bool IsBossGrade(uint16_t nGrade)
{
    return nGrade == 3 || nGrade == 4 || nGrade == 6;
}

} // namespace banner
