// The demo world's two maps, written by the map builder: map 2 covers the 4000-unit square the demo
// servers use (4 x 4 leaves of 1000 units) with gentle hills, checkered ground, a rock that blocks the
// way (collision, a path obstacle and blocked cells of the movement grid), the portal to the second map,
// a light on the objects and the characters; the second map is the same size with the portal back. Each
// leaf's ground is a layer of a checkered texture in one of the map's two colours, drawn by the demo's
// own terrain shaders. Beside each map its side files (ground, movement grid, texture streams), the
// layers' textures and the map windows' pictures.
#include "support/install/DemoContent.h"
#include "support/install/models/DemoShapes.h"
#include "support/install/models/InstallFiles.h"

#include "support/ByteWriter.h"
#include "support/map/TestMapBuilder.h"

#include "client/map/CsGBObj_Portal.h"
#include "client/map/MapSideFiles.h"
#include "client/map/sLIGHT_INFO.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace demo {

namespace {

constexpr int32_t kLeafSide = 21;  // vertices per leaf side: cells of 50 units
constexpr int32_t kGridCell = 100; // the movement grid's cells
inline constexpr char kRockModel[] = "Data\\Map\\Demo\\Rock.nif";
inline constexpr char kPortalModel[] = "Data\\Map\\Demo\\Portal.nif";
inline constexpr char kMapPictureFolder[] = "Data\\Interface\\Map\\__Map_Eng\\";
// The ground textures of the layers: 64 x 64 pixels in cells of 8, one per ground colour.
constexpr uint16_t kGroundTextureSize = 64;
constexpr uint16_t kGroundTextureCell = 8;

// The layer texture of a ground colour: "Data\Map\Demo\Ground_RRGGBB.tga".
std::string GroundTexture(uint32_t colour)
{
    char name[64];
    std::snprintf(name, sizeof(name), "Data\\Map\\Demo\\Ground_%06X.tga", colour);
    return name;
}

// A map of the demo: its id, file, ground colours (two, in a checker board of leaves), hill height and
// its portal.
struct MapSpec
{
    uint32_t id;
    const char* path;
    uint32_t colours[2];
    float hills;
    int32_t portalObject;
    int32_t portalX;
    int32_t portalY;
    uint32_t destination;
    bool rock;
};

// The two maps: map 2 with the rock, the second map with higher hills.
const MapSpec kMapSpecs[] = {
    {kMapID, kMapPath, {kGroundColours[0], kGroundColours[1]}, 40.0f, kPortalObject, kPortalX, kPortalY,
     kSecondMapID, true},
    {kSecondMapID,
     kSecondMapPath,
     {kSecondGroundColours[0], kSecondGroundColours[1]},
     80.0f,
     kSecondPortalObject,
     kSecondPortalX,
     kSecondPortalY,
     kMapID,
     false},
};

// Low rolling hills that leave the start and the portals flat enough to stand on.
float Height(const MapSpec& map, float x, float y)
{
    return map.hills * std::sin(x / 700.0f) * std::cos(y / 900.0f);
}

// The model of a map object: a textured box on a root that carries the object's user text on its first
// child and its bound volume as collision data.
bool WriteObjectModel(const std::filesystem::path& folder, const char* file, const char* userText, const NiPoint3& half,
                      uint32_t colour)
{
    NiPointer<NiNode> root = NamedNode("Scene Root");
    NiTriShape* box =
        TexturedBox("Box", NiPoint3(-half.x, -half.y, 0.0f), NiPoint3(half.x, half.y, 2 * half.z), colour);
    root->AttachChild(box);
    root->GetAt(0)->AddExtraData(NiSharedString("UserPropBuffer"), new NiStringExtraData(NiSharedString(userText)));
    auto* collision = new NiCollisionData(root);
    collision->SetCollisionMode(NiCollisionData::USE_ABV);
    const float extents[3] = {half.x, half.y, half.z};
    collision->SetModelSpaceABV(
        new NiBoxBV(extents, NiPoint3(0.0f, 0.0f, half.z), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)));
    root->Update(0.0f, false);
    NifStream stream;
    stream.InsertTopObject(root);
    return stream.SaveFile(test::PrepareFile(folder, file).string().c_str());
}

// The portal block a portal object's record carries after its body: the stored portal id, the
// destination map, then where it stands and where it leads.
std::vector<uint8_t> PortalBlock(const MapSpec& map, float z)
{
    test::ByteWriter block;
    block.I32(kPortalID).I32(static_cast<int32_t>(map.destination));
    block.F32(static_cast<float>(map.portalX)).F32(static_cast<float>(map.portalY)).F32(z);
    block.F32(0.0f).F32(0.0f).F32(0.0f);
    return block.Data();
}

// The "LightInfo" block: one directional light on objects and the ground, the map's main light.
std::vector<uint8_t> LightBlock()
{
    sLIGHT_INFO info;
    info.s_nType = sLIGHT_INFO::DIRECTIONAL;
    info.s_bEnabled = 1;
    info.s_bCastShadow = 1;
    info.s_bAffectsObjects = 1;
    info.s_bAffectsCharacters = 1; // the characters on the map are lit by it too, or they stand there black
    info.s_bMainLight = 1;
    const float diffuse[3] = {0.7f, 0.7f, 0.65f};
    const float ambient[3] = {0.5f, 0.5f, 0.55f};
    std::copy(std::begin(diffuse), std::end(diffuse), info.s_afDiffuse);
    std::copy(std::begin(ambient), std::end(ambient), info.s_afAmbient);
    sLIGHT_DIR_INFO direction;
    test::ByteWriter block;
    block.I32(1).Bytes(&info, sizeof(info)).Bytes(&direction, sizeof(direction));
    return block.Data();
}

// The terrain's shaders, the three the leaves choose from by distance and shadow ("TR_Base", "TR_8",
// "TR_ZS_8"), as one effect file of the effect library: the leaf's layer 0 (its shader map 0, the
// checkered ground texture) laid over the ground by world position, two repeats to a leaf, a little
// darker in the hollows so that the hills show (the leaves carry no normals).
inline constexpr char kTerrainEffectFile[] = "Data\\Shaders\\Demo\\DemoTerrain.fx";
inline constexpr char kTerrainEffect[] = R"(float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
texture Layer0 < string NTM = "shader"; int NTMIndex = 0; >;
sampler Ground = sampler_state
{
    Texture = <Layer0>;
    AddressU = Wrap; AddressV = Wrap;
    MinFilter = Point; MagFilter = Point; MipFilter = None;
};
struct Lit { float4 Position : POSITION; float2 UV : TEXCOORD0; float Light : TEXCOORD1; };
Lit VS(float4 Position : POSITION)
{
    Lit o;
    o.Position = mul(Position, WorldViewProj);
    const float4 world = mul(Position, World);
    o.UV = world.xy / 500.0;
    o.Light = saturate(0.9 + world.z / 400.0);
    return o;
}
float4 PS(Lit i) : COLOR { return float4(tex2D(Ground, i.UV).rgb * i.Light, 1.0); }
technique Base < string shadername = "TR_Base"; int implementation = 0; >
{ pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
technique Near < string shadername = "TR_8"; int implementation = 0; >
{ pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
technique NearShadowed < string shadername = "TR_ZS_8"; int implementation = 0; >
{ pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
)";

test::TestMapObject Object(int32_t id, const char* model, uint32_t flags, int32_t x, int32_t y, float z, float halfSize)
{
    test::TestMapObject object;
    object.id = id;
    object.path = model;
    object.flags = flags;
    object.position = {static_cast<float>(x), static_cast<float>(y), z};
    object.bound = {x - halfSize, y - halfSize, x + halfSize, y + halfSize};
    return object;
}

bool WriteMap(const std::filesystem::path& folder, const MapSpec& spec)
{
    const int32_t leaves = 1 << kMapTreeDepth;
    test::TestMapBuilder map(kMapTreeDepth, kLeafSide);
    map.Info().dwMapID = spec.id;
    const float cell = test::TestMapBuilder::LEAF_SIZE / static_cast<float>(kLeafSide - 1);

    // The height grid and, for each leaf, its vertices' heights from the same hills.
    std::vector<float>& field = map.FieldHeights();
    const int32_t gridSide = map.Info().nGridX;
    for (int32_t y = 0; y < gridSide; ++y)
        for (int32_t x = 0; x < gridSide; ++x)
            field[static_cast<size_t>(y) * gridSide + x] = Height(spec, x * cell, y * cell);
    for (int32_t row = 0; row < leaves; ++row)
        for (int32_t column = 0; column < leaves; ++column) {
            test::TestMapLeaf& leaf = map.Leaf(column, row);
            leaf.texture = static_cast<uint16_t>(1 + (column + row) % 2);
            leaf.color = 0xFF000000 | spec.colours[(column + row) % 2];
            leaf.layers = {GroundTexture(spec.colours[(column + row) % 2])};
            leaf.heights.clear();
            for (int32_t y = 0; y < kLeafSide; ++y)
                for (int32_t x = 0; x < kLeafSide; ++x)
                    leaf.heights.push_back(Height(spec, column * test::TestMapBuilder::LEAF_SIZE + x * cell,
                                                  row * test::TestMapBuilder::LEAF_SIZE + y * cell));
        }

    // The portal: a glowing box in the leaf it stands in.
    const float portalZ = Height(spec, static_cast<float>(spec.portalX), static_cast<float>(spec.portalY));
    test::TestMapObject portal =
        Object(spec.portalObject, kPortalModel, UD_PORTAL, spec.portalX, spec.portalY, portalZ, kPortalRadius);
    portal.tail = PortalBlock(spec, portalZ);
    const auto leafOf = [](int32_t v) { return static_cast<int32_t>(v / test::TestMapBuilder::LEAF_SIZE); };
    map.Leaf(leafOf(spec.portalX), leafOf(spec.portalY)).objects.push_back(portal);

    // The rock: collision for the camera, a path obstacle and blocked grid cells.
    std::vector<test::PathObstacle> obstacles;
    std::vector<int32_t> coordinates;
    if (spec.rock) {
        const float rockZ = Height(spec, kRockX, kRockY);
        map.Leaf(leafOf(kRockX), leafOf(kRockY))
            .objects.push_back(
                Object(spec.portalObject + 1, kRockModel, UD_CAMERA_COLLISION, kRockX, kRockY, rockZ, kRockHalfSize));
        obstacles.push_back({0, kRockX, kRockY});
        coordinates = {-kRockHalfSize, -kRockHalfSize, -kRockHalfSize, kRockHalfSize,
                       kRockHalfSize,  kRockHalfSize,  kRockHalfSize,  -kRockHalfSize};
        test::MoveGrid& grid = map.Grid();
        for (int32_t y = kRockY - kRockHalfSize; y <= kRockY + kRockHalfSize; y += kGridCell)
            for (int32_t x = kRockX - kRockHalfSize; x <= kRockX + kRockHalfSize; x += kGridCell)
                grid.Block(static_cast<uint32_t>(x / kGridCell), static_cast<uint32_t>(y / kGridCell));
    }
    map.SetPathExtra(test::PathExtraBytes(obstacles, coordinates));
    map.AddRootBlock("LightInfo", LightBlock());
    map.Info().dwMaxObjectID = static_cast<uint32_t>(spec.portalObject + 2);

    bool ok = map.Save(test::PrepareFile(folder, spec.path).string());
    for (uint32_t colour : spec.colours)
        ok = test::WritePicture(
                 folder, GroundTexture(colour),
                 test::CheckeredPicture(kGroundTextureSize, kGroundTextureSize, colour, kGroundTextureCell)) &&
             ok;
    // The map windows' pictures: the map's ground colours, seen from above.
    const std::string mini = MakeMapPictureFileName(spec.path, "_Mini.tga");
    const std::string zone = MakeMapPictureFileName(spec.path, "_Zone.tga");
    ok = test::WritePicture(folder, std::string(kMapPictureFolder) + mini,
                            test::CheckeredPicture(128, 128, spec.colours[0], 32)) &&
         ok;
    ok = test::WritePicture(folder, std::string(kMapPictureFolder) + zone,
                            test::CheckeredPicture(128, 128, spec.colours[1], 32)) &&
         ok;
    return ok;
}

} // namespace

float GroundHeight(uint32_t mapID, float x, float y)
{
    for (const MapSpec& map : kMapSpecs)
        if (map.id == mapID)
            return Height(map, x, y);
    return 0.0f;
}

bool WriteDemoMaps(const std::filesystem::path& folder)
{
    const test::WritingEngine engine;
    bool ok = test::WriteInstallFile(folder, kTerrainEffectFile, kTerrainEffect);
    ok = WriteObjectModel(folder, kRockModel, "cc", NiPoint3(kRockHalfSize, kRockHalfSize, 80.0f), 0x707070);
    ok = WriteObjectModel(folder, kPortalModel, "pt", NiPoint3(kPortalRadius, kPortalRadius, 120.0f), 0x60C0FF) && ok;
    for (const MapSpec& map : kMapSpecs)
        ok = WriteMap(folder, map) && ok;
    return ok;
}

} // namespace demo
