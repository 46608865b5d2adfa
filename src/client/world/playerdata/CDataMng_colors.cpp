// The player data manager's item grade colours.
#include "client/world/playerdata/CDataMng.h"

#include <iterator>

namespace {

// Used for all three channels, so the default colour has equal red, green and blue.
constexpr float kD = CDataMng::kDefaultColor;

// The grades the table colours; every grade from kGradeCount on is drawn in the default colour.
constexpr int32_t kGradeCount = 15;
// Indexed directly by grade, so the order of the rows matters. Channels run from 0 to 1, mostly
// written as a byte value over 255: 34 / 255 is about 0.133.
constexpr NiColor kGradeColors[] = {
    {kD, kD, kD},                               // 0
    {0.654902f, 0.654902f, 0.654902f},          // 1: grey
    {kD, kD, kD},                               // 2
    {34 / 255.0f, 1.0f, 73 / 255.0f},           // 3
    {28 / 255.0f, 229 / 255.0f, 1.0f},          // 4
    {1.0f, 41 / 255.0f, 178 / 255.0f},          // 5
    {225 / 255.0f, 118 / 255.0f, 72 / 255.0f},  // 6
    {1.0f, 212 / 255.0f, 72 / 255.0f},          // 7
    {kD, kD, kD},                               // 8
    {1.0f, 0.0f, 87 / 255.0f},                  // 9
    {1.0f, 240 / 255.0f, 0.0f},                 // 10
    {kD, kD, kD},                               // 11
    {kD, kD, kD},                               // 12
    {1.0f, 240 / 255.0f, 0.0f},                 // 13: as 10
    {kD, kD, kD},                               // 14
};
// The range check in GetGradeColor relies on kGradeCount, so a row added or removed without
// changing it stops the build.
static_assert(std::size(kGradeColors) == kGradeCount);

} // namespace

NiColor CDataMng::GetGradeColor(int32_t nGrade)
{
    // Grades -1 and 15 both get the default colour, and 14 is the last one read from the table.
    if (nGrade < 0 || nGrade >= kGradeCount)
        return NiColor(kD, kD, kD);
    return kGradeColors[nGrade];
}

NiColor CDataMng::GetItemColor(const CsItemMng::sINFO* pItem)
{
    // A missing item table entry is drawn in the default colour, so callers need not test for it.
    if (pItem == nullptr)
        return NiColor(kD, kD, kD);
    return GetGradeColor(pItem->GetGrade());
}
