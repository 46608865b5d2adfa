#pragma once
// A game client installation as the launcher leaves it, for the tests that run the real Orvanta.exe
// and for the demo install of tools/run: the archives Data\Pack01 and Data\Pack03 (with the game data
// tables and the model table the start-up loads), the version file LauncherLib\vWQVN.ini, the global settings
// UserData\Global.grf, the interface font data\font\tahoma.ttf and the shader folder Data\Shaders, the
// program with its settings file Orvanta.ini and the path finder pathengine.dll, the dummy ground
// ToolData\Ground_Dummy.xml, the world marks' models, the billboards' files and the logo picture; with
// the demo world (DemoContent.h) also the game tables' rows, the maps, the character models, the
// interface pictures and the sounds that the road from the login to a tamer on the map reads.
// Everything is written by the project's own writers, except the font: the Tahoma face installed for the
// test display is copied in at run time (it is never part of the project).

#include <cstdint>
#include <filesystem>
#include <string>

namespace test {

struct ClientInstallOptions
{
    bool baseArchive = true;    // Data\Pack01 (without it the client cannot open its archives)
    bool editionArchive = true; // Data\Pack03
    // The edition archive holds the game data tables and the base archive the character model table: empty
    // ones, enough for the start-up table load.
    bool startUpTables = true;
    int32_t installedVersion = 37;
    // Global.grf: windowed at this client size, with a remembered user id and a country code that the
    // client must not keep.
    bool globalSettings = true;
    bool windowed = true;
    uint32_t screenWidth = 1024;
    uint32_t screenHeight = 768;
    std::wstring rememberedUserId = L"player";
    uint32_t countryCode = 102;
    // data\font\tahoma.ttf (the display's Tahoma) and Data\Shaders\Common with one fixed-function shader
    // description and one effect file: what the engine facade reads at start-up.
    bool engineData = true;
    // ToolData\Ground_Dummy.xml, the ground a map without its own walks on: a flat square from (0, 0) to
    // (kDummyGroundSize, kDummyGroundSize), written by the path finder's ground writer.
    bool dummyGround = true;
    // The world marks' model files, loose beside the archives (see WorldMarkModels.h): without them the
    // client shows a box per missing mark group at start.
    bool worldMarks = true;
    // The damage numbers' textures and motions and the quest arrow's model (see WriteBillboardFiles): the
    // global set-up shows a box for a missing motion or arrow file.
    bool billboards = true;
    // The logo screen's picture (see WriteLogoPicture): without it the first screen stays blank.
    bool logoPicture = true;
    // The login screen's panel picture (see WriteLoginPanelPicture).
    bool loginPicture = true;
    // The demo world (DemoContent.h): the start-up tables hold the demo's rows instead of none and the
    // character model table its models; beside the archives the two maps, the character models, the
    // interface pictures and the sounds. Needs the start-up tables and both archives.
    bool demoWorld = false;
};

constexpr int32_t kDummyGroundSize = 65536;

// Where this machine keeps the Tahoma face the test display draws with; empty when it has none.
std::filesystem::path FindTahomaFont();

// Writes the data files under `folder` (created when missing). False when any could not be written.
bool WriteClientInstall(const std::filesystem::path& folder, const ClientInstallOptions& options = {});

// Copies Orvanta.exe, its Orvanta.ini and pathengine.dll from `buildFolder` (where the build leaves them)
// into `folder`.
bool CopyClientProgram(const std::filesystem::path& buildFolder, const std::filesystem::path& folder);

} // namespace test
