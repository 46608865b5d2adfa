// The world engine's fuzz executable: the files a map is made of, the user-property texts of its models
// and its movement grid.
//
// map: an input is a bundle of the map's files (MapBundle.h): the map NIF with its blocks, the ground,
// the movement grid and the three texture streams, written where the map list says map 1 lies, then
// loaded through CsGBTerrainMng::ChangeMap as the game changes maps (old versions climb the
// migration chain first) and used: a frame, heights, the ground and object picks, the walk grid. Seeds:
// maps of the current and of older versions written by the test support's map builder. Every input
// begins and ends with a fresh terrain root and a restarted object model cache, and must leave no
// engine object behind.
// userprop: an input is one "UserPropBuffer" text, read by the object model cache as a map object's
// user data and by the sky box as a child's keys (a sky model written with the text and loaded, turned,
// moved and released).
// movegrid: an input is a ".emr" file read by the terrain root, then every cell and point query.
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/support/FuzzDriver.h"

#include "MapBundle.h"
#include "MapTestSupport.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBSkyBox.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/sUSER_PROP.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapRegionMng.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/material/NiMaterialSystem.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/engine/TestRenderer.h"
#include "support/engine/TestShaderRegistry.h"
#include "support/map/MoveGridWriter.h"
#include "support/map/TestMapBuilder.h"
#include "support/net/game/FixedServerClock.h"

#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = fuzz::Bytes;

constexpr const char* kMapPath = "Data\\Map\\A.nif";
constexpr const char* kSkyPath = "Data\\Sky\\Sky.nif";
constexpr const char* kModelPath = "Map\\Box.nif";
constexpr const char* kPropModelPath = "Map\\Prop.nif";

// What every target runs in: the engine as the world engine's tests start it, a temporary current
// folder with the map list and region table, the recording renderer and the shader constants the world
// engine writes.
struct World {
    std::unique_ptr<test::TempDir> folder;
    std::unique_ptr<test::ScopedCurrentDirectory> inFolder;
    NiPointer<test::TestShaderRegistry> registry;
    NiPointer<test::TestRenderer> renderer;
    std::unique_ptr<map_test::WorldConstants> constants;
    CsMapListMng list;
    CsMapRegionMng regions;
    CsMapListMng* savedList = nullptr;
    CsMapRegionMng* savedRegions = nullptr;
    std::unique_ptr<test::FixedServerClock> clock;
    CsGBTerrainMng manager;
};

World* g_world = nullptr;

CsMapListMng::sMAP MapRecord(int32_t id, const char* path)
{
    CsMapListMng::sMAP record{};
    record.nMapId = id;
    std::strcpy(record.szMapPath, path);
    std::wcscpy(record.szName, L"Town");
    std::wcscpy(record.szName2, L"Town text");
    std::strcpy(record.szBGM, "Town.mp3");
    return record;
}

CsMapRegionMng::sREGION Region(int32_t x, int32_t y, int32_t radius)
{
    CsMapRegionMng::sREGION region{};
    region.nMapId = 1;
    region.nCenterX = x;
    region.nCenterY = y;
    region.nRadius = radius;
    std::wcscpy(region.szName, L"Harbor");
    return region;
}

// The model the seeds' map objects place and the sky model the seeds name, both carrying user texts.
void WriteModels()
{
    NiTriShape* box = map_test::Triangle("Box");
    box->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString("ani,ef,1")));
    if (!map_test::SaveModelFile(kModelPath, map_test::Node("Scene Root", {box}))) {
        fuzz::Fail("the map object's model cannot be written");
    }
    NiTriShape* cloud = map_test::Triangle("Cloud");
    cloud->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString("ro,10,sort,2")));
    NiTriShape* sun = map_test::Triangle("Sun");
    sun->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString("net_ro,60,static")));
    if (!map_test::SaveModelFile(kSkyPath, map_test::Node("Sky", {cloud, sun}))) {
        fuzz::Fail("the sky model cannot be written");
    }
}

void SetUpWorld()
{
    engine_fuzz::StartEngine({NiAnimationLibraryInstall, NiCollisionLibraryInstall, NiMaterialSystemInstall,
                              NiDX9RendererLibraryInstall});
    g_world = new World();
    g_world->folder = std::make_unique<test::TempDir>();
    g_world->inFolder = std::make_unique<test::ScopedCurrentDirectory>(g_world->folder->Path());
    g_world->registry = new test::TestShaderRegistry();
    g_world->renderer = new test::TestRenderer();
    g_world->renderer->SetDefaultMaterial(g_world->renderer->GetInitialDefaultMaterial());
    g_world->constants = std::make_unique<map_test::WorldConstants>();

    const std::vector<CsMapListMng::sMAP> maps = {MapRecord(1, kMapPath)};
    const std::vector<CsMapRegionMng::sREGION> regions = {Region(500, 500, 200)};
    test::TableFileWriter regionFile;
    regionFile.Count(1).Count(static_cast<int32_t>(regions.size()));
    for (const auto& region : regions) {
        regionFile.Record(region);
    }
    regionFile.Count(0).Count(0);
    test::TableFileSet()
        .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(maps).Str())
        .Add("Data\\Bin\\MapRegion.bin", regionFile.Str())
        .WriteLoose(g_world->folder->Path());
    if (!g_world->list.Load("Data\\Bin", FT_FILE) || !g_world->regions.Load("Data\\Bin", FT_FILE)) {
        fuzz::Fail("the map list cannot be read");
    }
    g_world->savedList = g_pMapListMng;
    g_world->savedRegions = g_pMapRegionMng;
    g_pMapListMng = &g_world->list;
    g_pMapRegionMng = &g_world->regions;
    g_world->clock = std::make_unique<test::FixedServerClock>(12345);
    WriteModels();
    g_world->manager.Init(g_world->renderer, 8, false, true);
    g_world->manager.ResetTerrainRoot();
}

void TearDownWorld()
{
    g_world->manager.Shutdown();
    g_bMapChanged = false;
    g_nLoadMode = 0;
    g_world->clock.reset();
    g_pMapListMng = g_world->savedList;
    g_pMapRegionMng = g_world->savedRegions;
    g_world->constants.reset();
    g_world->renderer = nullptr;
    g_world->registry = nullptr;
    g_world->inFolder.reset();
    g_world->folder.reset();
    delete g_world;
    g_world = nullptr;
    engine_fuzz::StopEngine();
}

// One input's work in the started world engine: it begins and ends with an empty terrain root and a
// restarted object model cache (so that every model is read again), and must leave no engine object
// behind.
template <class Work>
void InFreshRoot(Work work)
{
    g_world->manager.ResetTerrainRoot();
    const uint32_t before = engine_fuzz::LiveObjects();
    work();
    g_world->manager.ResetTerrainRoot();
    g_bMapChanged = false;
    g_nLoadMode = 0;
    engine_fuzz::CheckNothingLeft(before);
}

// --- map ---

test::TestMapObject Box(int32_t id, float x, float y, bool reference = false)
{
    test::TestMapObject object;
    object.id = id;
    object.path = kModelPath;
    object.bound = {x - 50, y - 50, x + 50, y + 50};
    object.position = {x, y, 0};
    object.reference = reference;
    return object;
}

test::TestMapBuilder SeedMap(uint32_t version)
{
    test::TestMapBuilder map(1);
    map.SetVersion(version);
    for (size_t i = 0; i < map.FieldHeights().size(); ++i) {
        map.FieldHeights()[i] = 0.5f * static_cast<float>(i);
    }
    map.Grid().Block(2, 3);
    return map;
}

Bytes SavedBundle(const test::TestMapBuilder& map)
{
    if (!map.Save(kMapPath)) {
        fuzz::Fail("the map builder cannot save a seed map");
    }
    return map_fuzz::ReadBundle(kMapPath);
}

std::vector<Bytes> MapSeeds()
{
    std::vector<Bytes> seeds;
    {
        test::TestMapBuilder map = SeedMap(test::TestMapBuilder::CURRENT);
        map.SetPathExtra(test::PathExtraBytes({{0, 300, 300}, {2, 1200, 1200}}, {0, 0, 50, 0, 50, 50, 0, 50}));
        map.SetSkyBoxInfo(test::SkyBoxInfoBytes(kSkyPath, 100.0f));
        map.Leaf(0, 0).objects = {Box(20001, 150, 150)};
        map.Leaf(1, 0).objects = {Box(20001, 150, 150, true), Box(20002, 1500, 200)};
        map.Leaf(1, 1).texture = 3;
        map.Leaf(1, 1).layers = {"Data\\Map\\Layer1.dds", "Data\\Map\\Layer2.dds"};
        map.SetCellObjects(1, {});
        seeds.push_back(SavedBundle(map));
    }
    {
        test::TestMapBuilder map = SeedMap(test::TestMapBuilder::CURRENT);
        map.SetPathExtra(test::PathExtraBytes({}, {}));
        map.Leaf(0, 1).content = false;
        seeds.push_back(SavedBundle(map));
    }
    // The versions whose layouts the migration chain rewrites.
    {
        test::TestMapBuilder map = SeedMap(1026);
        map.Leaf(0, 0).objects = {Box(20001, 150, 150)};
        test::LegacyLight light;
        light.diffuse = {0.25f, 0.5f, 0.75f};
        map.SetLegacyLight(light);
        map.SetCellObjects(1, {});
        seeds.push_back(SavedBundle(map));
    }
    for (const uint32_t version : {test::MapVersion(1, 0, 4), test::MapVersion(1, 0, 10),
                                   test::MapVersion(1, 0, 13), test::MapVersion(1, 0, 18)}) {
        test::TestMapBuilder map = SeedMap(version);
        map.SetOldObstacles({{100, 200, {0, 0, 50, 0, 50, 50, 0, 50}}});
        map.Leaf(1, 1).objects = {Box(20003, 1500, 1500)};
        seeds.push_back(SavedBundle(map));
    }
    return seeds;
}

// Uses the loaded map as a frame of the game does: the view centre, an update, heights, picks and the
// walk grid.
void UseLoadedMap()
{
    CsGBTerrainRoot* root = g_pTerrainRoot;
    if (root == nullptr) {
        fuzz::Fail("a map loaded without a terrain root");
    }
    root->UpdateDistance(500.0f, 500.0f, 100.0f);
    root->Update(0.1f);
    root->GetSkyBox().SetPosition(500.0f, 500.0f, 0.0f);
    for (float x = -100.0f; x <= 2100.0f; x += 550.0f) {
        for (float y = -100.0f; y <= 2100.0f; y += 550.0f) {
            (void)root->GetHeight(x, y);
            (void)root->IsWalkableArea(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        }
    }
    const NiPoint3 from(500.0f, 500.0f, 5000.0f);
    const NiPoint3 down(0.0f, 0.0f, -1.0f);
    (void)root->PickTerrain(from, down);
    (void)root->PickGround(from, down);
    (void)root->PickObject(from, down);
    (void)root->IsRayClearOfObjects(from, down);
    (void)root->GetWalkCells();
    root->RemoveObject(20002);
}

bool RunMap(const Bytes& input)
{
    map_fuzz::ClearBundle(kMapPath);
    if (!map_fuzz::WriteBundle(kMapPath, input)) {
        return false;
    }
    bool loaded = false;
    InFreshRoot([&loaded] {
        // A map of the same id loads again only when it changed.
        g_bMapChanged = true;
        loaded = g_world->manager.ChangeMap(1);
        if (loaded) {
            UseLoadedMap();
        }
    });
    return loaded;
}

// --- userprop ---

std::vector<Bytes> UserPropSeeds()
{
    const char* texts[] = {
        "ani,anif,250,ro,10,sort,2,net_ro,60,st,cf",
        "ns,ca,cap,table,shadow,nf,nl,pt,tbp,ro,1,2,3,rol,4,5,6,cc,dm,0.5,thp,awani,act,1,2,anir,1,5,skin,f1,ef",
        "sd,2.5,1,10,Wind.wav,queston,3,1001,2,1002,3,1003,4,questoff,1,1003,5,path,Road,1,2,3,4,nopick,actor,A.kfm,no,ani",
        "\r\nani\nsort,-2147483648\nro,1e38\n,,\nsd,,,,",
    };
    std::vector<Bytes> seeds;
    for (const char* text : texts) {
        seeds.emplace_back(text, text + std::strlen(text));
    }
    return seeds;
}

bool RunUserProp(const Bytes& input)
{
    const std::string text(input.begin(), input.end());
    InFreshRoot([&text] {
        // A map object whose model's first child carries the text, made and run as a leaf makes it.
        {
            NiPointer<NiFogProperty> fog = new NiFogProperty();
            g_pTerrainRoot->SetFogProperty(fog);
            NiTriShape* child = map_test::Triangle("Object");
            child->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString(text.c_str())));
            if (!map_test::SaveModelFile(kPropModelPath, map_test::Node("Scene Root", {child}))) {
                fuzz::Fail("the map object's model cannot be written");
            }
            CsGBObject::sINFO info;
            CsGBObject::sINFO::Reset(info);
            info.nID = 30001;
            std::strncpy(info.szPath, kPropModelPath, sizeof(info.szPath) - 1);
            info.afRotate[0] = info.afRotate[4] = info.afRotate[8] = 1.0f;
            info.fScale = 1.0f;
            info.fAniSpeed = 1.0f;
            if (CsGBObject* object = g_ObjectResMng.CreateObject(info)) {
                object->Update(0.25f, true);
                object->UpdateProperties(0.25f, 0.25f);
                object->Update(1.5f, false);
            }
            g_ObjectResMng.ReleaseObject(30001);
            g_pTerrainRoot->SetFogProperty(nullptr);
        }
        // A sky whose second child carries the text.
        NiTriShape* plain = map_test::Triangle("Plain");
        plain->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString("sort,2")));
        NiTriShape* child = map_test::Triangle("Child");
        child->AddExtraData("UserPropBuffer", new NiStringExtraData(NiSharedString(text.c_str())));
        if (!map_test::SaveModelFile(kSkyPath, map_test::Node("Sky", {plain, child}))) {
            fuzz::Fail("the sky model cannot be written");
        }
        NiPointer<NiNode> mapRoot = map_test::NodeWithBlock("SkyBoxInfo", test::SkyBoxInfoBytes(kSkyPath, 100.0f));
        CsGBSkyBox sky;
        sky.SetInfo(mapRoot);
        sky.Load();
        sky.Update(0.25f);
        sky.SetPosition(100.0f, 200.0f, 300.0f);
        sky.Update(1.5f);
        sky.Release();
    });
    return true;
}

// --- movegrid ---

std::vector<Bytes> MoveGridSeeds()
{
    test::MoveGrid small;
    small.extentX = 1000;
    small.extentY = 600;
    small.cell = 100;
    small.MakePassable().Block(2, 3).Block(0, 0).Block(10, 6);
    test::MoveGrid wide;
    wide.extentX = 4000;
    wide.extentY = 50;
    wide.cell = 50;
    wide.MakePassable().Block(40, 1);
    return {small.Bytes(), wide.Bytes()};
}

bool RunMoveGrid(const Bytes& input)
{
    CsGBTerrainRoot& root = *g_pTerrainRoot;
    const bool taken = root.ReadMoveGrid(input.data(), input.size(), "Data\\Map\\A.emr");
    if (taken != root.HasMoveGrid()) {
        fuzz::Fail("the grid was %s but the root %s one", taken ? "taken" : "refused",
                   root.HasMoveGrid() ? "holds" : "lacks");
    }
    if (!taken) {
        return false;
    }
    const uint32_t columns = root.GetGridColumns();
    const uint32_t rows = root.GetGridRows();
    const uint32_t cell = root.GetGridCellSize();
    if (static_cast<uint64_t>(columns) * rows > input.size()) {
        fuzz::Fail("%u x %u cells from %zu bytes", columns, rows, input.size());
    }
    for (uint32_t x = 0; x <= columns; ++x) {
        for (uint32_t y = 0; y <= rows; ++y) {
            (void)root.IsFreeCell(x, y);
        }
    }
    const std::vector<uint8_t>& cells = root.GetWalkCells();
    if (cells.size() != static_cast<size_t>(columns) * rows) {
        fuzz::Fail("the walk grid holds %zu cells for %u x %u", cells.size(), columns, rows);
    }
    const uint64_t width = static_cast<uint64_t>(columns) * cell;
    const uint64_t height = static_cast<uint64_t>(rows) * cell;
    for (uint64_t x = 0; x <= width + cell && x <= 0xFFFFFFFFull; x += width / 7 + 1) {
        for (uint64_t y = 0; y <= height + cell && y <= 0xFFFFFFFFull; y += height / 7 + 1) {
            (void)root.IsWalkableArea(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            (void)root.IsLineMovable(0, 0, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        }
    }
    root.FreeMoveGrid();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fuzz::Target> targets = {
        {.name = "map",
         .what = "map files (NIF blocks, ground, movement grid, texture streams) through the map change, then used",
         .makeSeeds = MapSeeds,
         .run = RunMap},
        {.name = "userprop",
         .what = "user-property texts of a map object's model and of a sky model's child: read, made, run",
         .makeSeeds = UserPropSeeds,
         .run = RunUserProp},
        {.name = "movegrid",
         .what = "movement grids (.emr): read, every cell and point asked",
         .makeSeeds = MoveGridSeeds,
         .run = RunMoveGrid},
    };
    for (fuzz::Target& target : targets) {
        target.setUp = SetUpWorld;
        target.tearDown = TearDownWorld;
    }
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
