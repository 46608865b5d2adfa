// Every other game data table that reads a binary file: each target writes the whole table set of the
// tests' writers below a folder of its own (so a table of several files finds its other files whole),
// replaces its one file with the input and loads the table from that folder as the client does in load
// mode 2, then empties it again. Seeds: the file as an empty table (every count 0) and, where the tests
// have one, the same file with records.
#include "TableTargets.h"

#include "client/table/CsAchieveMng.h"
#include "client/table/CsAddExpMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsBattleTableMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/CsCharCreateMng.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsEventTableMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/CsGotchaMng.h"
#include "client/table/CsHelp.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsMapCharLightMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapObjectMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMoveObject.h"
#include "client/table/CsMoveObjectMng.h"
#include "client/table/CsNatureMng.h"
#include "client/table/CsParcelMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsRewardMng.h"
#include "client/table/CsSceneDataMng.h"
#include "client/table/CsServerLineUpMng.h"
#include "client/table/CsServerTransferMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTableObjMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsWeatherMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/table/CsZavoViruziMng.h"

#include "EventTableData.h"
#include "MapWorkbookData.h"
#include "SceneTableData.h"
#include "StartUpContentTables.h"
#include "support/ByteWriter.h"
#include "support/StartUpTables.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <string>

namespace table_fuzz {

namespace {

using Bytes = fuzz::Bytes;

constexpr const char* kBin = "Bin";

// The help file: one entry with a page of one text block of two pieces (one a link) and one picture.
std::string HelpFile()
{
    test::ByteWriter file;
    file.I32(7).I32(1);
    CsHelp::sHEADER header{};
    header.nNumber = 1;
    header.szTitle[0] = L'도';
    header.nKind = 3;
    file.Record(header);
    file.I32(0).I32(1);                     // page value, one text block
    file.I32(2);                            // two pieces
    for (int16_t link = 0; link < 2; ++link) {
        file.I16(link).I32(link ? 2 : 0).I32(40).I32(0).I32(0).I32(100).I32(20);
        file.U8(255).U8(200).U8(100).I16(12).I16(0);
        file.I32(3).Wide(L"도움말");
    }
    file.I32(10).I32(20).I32(25);           // block x, y, value
    file.I32(1);                            // one picture
    file.I32(1).I32(5).I32(6).I32(64).I32(32).I32(8).Bytes("help.tga");
    return file.Str();
}

// The move-object file: one path of a start, a move, a wait and the loop back.
std::string MoveObjectFile()
{
    test::ByteWriter file;
    file.I32(1).I32(CsMoveObjectMng::kNpcIdBase + 7);
    file.I32(4).I32(0).F32(30.0f);
    file.I32(CsMoveObject::ACT_START).I32(100).I32(200);
    file.I32(CsMoveObject::ACT_MOVE).I32(300).I32(200).I32(1).I32(50);
    file.I32(CsMoveObject::ACT_WAIT).I32(2).I32(5);
    file.I32(CsMoveObject::ACT_GOTO_FIRST_LOOP).I32(1).I32(50);
    return file.Str();
}

// A table-object file: one map of two groups with items of a few bytes.
std::string TableObjFile()
{
    test::ByteWriter file;
    file.I32(1).I32(3).I32(2);
    file.I32(7).I32(2).I32(3).Bytes("abc").I32(0);
    file.I32(8).I32(1).I32(4).Bytes("wxyz");
    return file.Str();
}

// Two servers, one with two transfer limits.
std::string ServerTransferFile()
{
    test::TableFileWriter file;
    file.Count(2);
    file.I32(1).U8(1).WideText(L"첫 서버").Count(2);
    file.I32(1).Bytes().I64(100);
    file.I32(2).Bytes().I64(-1);
    file.I32(2).U8(0).WideText(L"").Count(0);
    return file.Str();
}

// Every table file the writers of the tests make, by path below the target's folder; a path met twice
// holds the later bytes.
const test::TableFileSet& TableFiles()
{
    static const test::TableFileSet files = [] {
        test::TableFileSet set;
        test::AddStartUpTables(set, kBin);
        start_up::AddContentFiles(set, std::string(kBin) + "\\");
        set.Add(table_test::MapFiles(table_test::MakeMapData(L"숲 속"), kBin));
        set.Add(std::string(kBin) + "\\Event.bin", event_data::SampleFile().Str(true));
        set.Add(std::string(kBin) + "\\Scene.bin", scene_data::SceneFile());
        set.Add(std::string(kBin) + "\\ServerTransfer.bin", ServerTransferFile());
        set.Add(CsHelp::kKoreanHelpPath, HelpFile());
        set.Add(CsMoveObjectMng::kFilePath, MoveObjectFile());
        set.Add(CsTableObjMng::kFirstFilePath, TableObjFile());
        set.Add(CsTableObjMng::kSecondFilePath, TableObjFile());
        return set;
    }();
    return files;
}

std::vector<Bytes> SeedsOf(const std::string& path)
{
    std::vector<Bytes> seeds;
    for (const auto& [name, bytes] : TableFiles().Files()) {
        if (name == path) {
            seeds.emplace_back(bytes.begin(), bytes.end());
        }
    }
    return seeds;
}

// Loads a manager of the table system's shape from the bin folder in load mode 2.
template <class TTable>
bool LoadBinTable()
{
    TTable table;
    const bool taken = table.Load(kBin, FT_FILE);
    table.Delete();
    return taken;
}

template <class TTable>
bool LoadFixedPathTable()
{
    TTable table;
    const bool taken = table.Load(FT_FILE);
    table.Delete();
    return taken;
}

struct GameTable {
    const char* name;
    std::string path; // below the target's folder, which is the current folder while it loads
    bool (*load)();
};

std::string InBin(const char* file)
{
    return std::string(kBin) + "\\" + file;
}

std::vector<GameTable> GameTables()
{
    return {
        {"table-achieve", InBin("Achieve.bin"), LoadBinTable<CsAchieveMng>},
        {"table-addexp", InBin("AddExp.bin"), LoadBinTable<CsAddExpMng>},
        {"table-base", InBin("QVBase.bin"), LoadBinTable<CsBaseMng>},
        {"table-battle", InBin("BattleTable.bin"), LoadBinTable<CsBattleTableMng>},
        {"table-buff", InBin("Buff.bin"), LoadBinTable<CsBuffMng>},
        {"table-cashshop", InBin("CashShop.bin"), LoadBinTable<CsCashShopMng>},
        {"table-charcreate", InBin("CharCreateTable.bin"), LoadBinTable<CsCharCreateMng>},
        {"table-cuid", InBin("Cuid.bin"), LoadBinTable<CsCuidMng>},
        {"table-event", InBin("Event.bin"), LoadBinTable<CsEventTableMng>},
        {"table-evolution", InBin("PelkoEvo.bin"), LoadBinTable<CsEvolutionMng>},
        {"table-extraexchange", InBin("ExtraExchange.bin"), LoadBinTable<CsExtraEvolutionMng>},
        {"table-gotcha", InBin("Gotcha.bin"), LoadBinTable<CsGotchaMng>},
        {"table-infinitewar", InBin("InfiniteWar.bin"), LoadBinTable<CsInfiniteWarMng>},
        {"table-item", InBin("ItemList.bin"), LoadBinTable<CsItemMng>},
        {"table-mapcharlight", InBin("MapCharLight.bin"), LoadBinTable<CsMapCharLightMng>},
        {"table-maplist", InBin("MapList.bin"), LoadBinTable<CsMapListMng>},
        {"table-mapmonster", InBin("MapMonsterList.bin"), LoadBinTable<CsMapMonsterMng>},
        {"table-mapnpc", InBin("MapNpc.bin"), LoadBinTable<CsMapNpcMng>},
        {"table-mapobject", InBin("MapObject.bin"), LoadBinTable<CsMapObjectMng>},
        {"table-mapportal", InBin("MapPortal.bin"), LoadBinTable<CsMapPortalMng>},
        {"table-mapregion", InBin("MapRegion.bin"), LoadBinTable<CsMapRegionMng>},
        {"table-monster", InBin("Monster.bin"), LoadBinTable<CsMonsterMng>},
        {"table-nature", InBin("Nature.bin"), LoadBinTable<CsNatureMng>},
        {"table-parcel", InBin("PelkoParcel.bin"), LoadBinTable<CsParcelMng>},
        {"table-pelko-list", InBin("Pelko_List.bin"), LoadBinTable<CsPelkoMng>},
        {"table-pelko-ride", InBin("Ride.bin"), LoadBinTable<CsPelkoMng>},
        {"table-pelko-element", InBin("New_Element.bin"), LoadBinTable<CsPelkoMng>},
        {"table-pelko-book", InBin("Pelko_Book.bin"), LoadBinTable<CsPelkoMng>},
        {"table-pelko-exchange", InBin("Data_Exchange.bin"), LoadBinTable<CsPelkoMng>},
        {"table-reward", InBin("Reward.bin"), LoadBinTable<CsRewardMng>},
        {"table-scene", InBin("Scene.bin"), LoadBinTable<CsSceneDataMng>},
        {"table-lineup", InBin("SvLineUp.bin"), LoadBinTable<CsServerLineUpMng>},
        {"table-transfer", InBin("ServerTransfer.bin"), LoadBinTable<CsServerTransferMng>},
        {"table-skill", InBin("Skill.bin"), LoadBinTable<CsSkillMng>},
        {"table-tactics", InBin("Tactics.bin"), LoadBinTable<CsTacticsMng>},
        {"table-talk", InBin("Talk.bin"), LoadBinTable<CsTalkMng>},
        {"table-tamer", InBin("TamerList.bin"), LoadBinTable<CsTamerMng>},
        {"table-weather", InBin("Weather.bin"), LoadBinTable<CsWeatherMng>},
        {"table-worldmap", InBin("WorldMap.bin"), LoadBinTable<CsWorldMapMng>},
        {"table-mastercard", InBin("MasterCard.bin"), LoadBinTable<CsZavoViruziMng>},
        {"table-help", CsHelp::kKoreanHelpPath, LoadFixedPathTable<CsHelp>},
        {"table-moveobject", CsMoveObjectMng::kFilePath, LoadFixedPathTable<CsMoveObjectMng>},
        {"table-tableobj", CsTableObjMng::kFirstFilePath, LoadFixedPathTable<CsTableObjMng>},
    };
}

struct Folder {
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<test::ScopedCurrentDirectory> inDir;
};

fuzz::Target GameTableTarget(const GameTable& table)
{
    auto folder = std::make_shared<Folder>();
    fuzz::Target target;
    target.name = table.name;
    target.what = table.path + ": loaded in load mode 2 beside the other tables' files, then emptied";
    const std::string path = table.path;
    target.makeSeeds = [path] { return SeedsOf(path); };
    target.setUp = [folder] {
        // The country the start-up tables are written for (its event table has the friendly section).
        g_nCountryCode = 100;
        folder->dir = std::make_unique<test::TempDir>();
        TableFiles().WriteLoose(folder->dir->Path());
        folder->inDir = std::make_unique<test::ScopedCurrentDirectory>(folder->dir->Path());
    };
    target.tearDown = [folder] {
        folder->inDir.reset();
        folder->dir.reset();
    };
    const auto load = table.load;
    target.run = [folder, path, load](const Bytes& input) {
        folder->dir->WriteFile(path, input.data(), input.size());
        return load();
    };
    return target;
}

} // namespace

std::vector<fuzz::Target> GameTableTargets()
{
    std::vector<fuzz::Target> targets;
    for (const GameTable& table : GameTables()) {
        targets.push_back(GameTableTarget(table));
    }
    return targets;
}

} // namespace table_fuzz
