#include "support/StartUpTables.h"

#include <algorithm>

namespace test {

namespace {

struct EmptyTable {
    const char* fileName;
    int counts; // the file's leading 32-bit counts (and the fields read with them), all 0
};

// The tables of the start-up's managers and of the map group's sub-tables. Tables that accept a
// missing file (help, move objects, server transfer, infinite war, extra exchange) are left out.
constexpr EmptyTable kEmptyTables[] = {
    {"Pelko_List.bin", 1},  {"Ride.bin", 1},          {"New_Element.bin", 2},  {"Pelko_Book.bin", 4},
    {"Data_Exchange.bin", 1}, {"Monster.bin", 4},     {"MapList.bin", 1},      {"MapPortal.bin", 1},
    {"MapMonsterList.bin", 1}, {"MapNpc.bin", 1},     {"MapRegion.bin", 3},    {"MapCharLight.bin", 1},
    {"Weather.bin", 1},     {"MapObject.bin", 1},     {"Npc.bin", 3},          {"Quest.bin", 1},
    {"ItemList.bin", 13},   {"QVBase.bin", 16},       {"Skill.bin", 3},        {"Nature.bin", 1},
    {"Cuid.bin", 2},        {"Event.bin", 23},        {"AddExp.bin", 1},       {"CashShop.bin", 2},
    {"Achieve.bin", 18},    {"Scene.bin", 2},         {"Buff.bin", 1},         {"SvLineUp.bin", 1},
    {"Gotcha.bin", 3},      {"PelkoEvo.bin", 2},      {"Talk.bin", 5},         {"Tactics.bin", 3},
    {"WorldMap.bin", 2},    {"TamerList.bin", 2},     {"Reward.bin", 1},       {"MasterCard.bin", 8},
    {"BattleTable.bin", 3}, {"CharCreateTable.bin", 2}, {"UIText.bin", 1},     {"PelkoParcel.bin", 1},
};

} // namespace

void AddStartUpTables(TableFileSet& files, const std::string& binFolder)
{
    AddStartUpTables(files, binFolder, TableFileSet());
}

void AddStartUpTables(TableFileSet& files, const std::string& binFolder, const TableFileSet& filled)
{
    files.Add(filled);
    for (const EmptyTable& table : kEmptyTables) {
        const std::string path = binFolder + "\\" + table.fileName;
        if (std::any_of(filled.Files().begin(), filled.Files().end(),
                        [&path](const auto& file) { return file.first == path; }))
            continue;
        TableFileWriter file;
        for (int i = 0; i < table.counts; ++i)
            file.Count(0);
        files.Add(path, file.Str());
    }
}

} // namespace test
