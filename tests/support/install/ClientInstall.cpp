/*
 * Writes a client installation to disk step by step, each step switched by its option.
 * WriteClientInstall makes the launcher folder first, then the archives, the version and settings
 * files, the engine's data and the loose content. A failed step does not stop the later ones: the
 * results are gathered in one flag, so the caller learns that something failed but not what. The
 * order matters where a later writer replaces pictures or models of an earlier one. The program
 * itself is copied separately by CopyClientProgram.
 */
#include "support/install/ClientInstall.h"

#include "support/StartUpTables.h"
#include "support/TableFileWriter.h"
#include "support/install/DemoContent.h"
#include "support/install/WorldMarkModels.h"

#include "platform/pathfinding/GroundFormat.h"
#include "shared/GlobalSettingsFile.h"

#include <windows.h>

#include <cwchar>
#include <fstream>
#include <vector>

namespace test {

namespace {

// An archive: a readme, the game data tables of the start-up (empty ones, or the demo world's), the
// character model table and the scripted scenes' event data, as asked.
bool WriteArchive(const std::filesystem::path& baseName, const std::string& readme, const ClientInstallOptions& options,
                  bool startUpTables, bool modelTable, bool eventData)
{
    TableFileSet files;
    // The readme goes in whatever the flags say, so no archive is without an entry: with
    // startUpTables off, Pack03 holds this file alone.
    files.Add("Data\\Readme.txt", readme);
    // The character model table the character loader reads at start (without the demo world: no models).
    if (modelTable)
        files.Add("Data\\Model.dat", options.demoWorld ? demo::DemoModelTable() : std::string(sizeof(uint32_t), '\0'));
    // The scripted scenes' event data, without events (a count of 0): the global set-up reads it.
    if (eventData)
        files.Add("Data\\EventData.dat", std::string(4, '\0'));
    // Each bin folder gets its own set of tables, either the demo's or the empty ones, never a
    // mix.
    if (startUpTables)
        for (const char* binFolder : kStartUpBinFolders) {
            if (options.demoWorld)
                demo::AddDemoTables(files, binFolder);
            else
                AddStartUpTables(files, binFolder);
        }
    return files.WriteArchive(baseName);
}

// The demo world's files beside the archives.
bool WriteDemoWorld(const std::filesystem::path& folder)
{
    bool ok = demo::WriteDemoMaps(folder);
    // The writer stands to the left of && so that it still runs when an earlier one failed; with
    // ok first, the short circuit would skip it.
    ok = demo::WriteDemoModels(folder) && ok;
    ok = demo::WriteDemoInterface(folder) && ok;
    return demo::WriteDemoSounds(folder) && ok;
}

} // namespace

bool WriteClientInstall(const std::filesystem::path& folder, const ClientInstallOptions& options)
{
    std::error_code error;
    // Must come before the version file is written: WritePrivateProfileStringW creates a missing
    // file but not a missing folder. This also makes the installation folder itself, and it is the
    // one failure that ends the function early.
    std::filesystem::create_directories(folder / "LauncherLib", error);
    if (error)
        return false;
    bool ok = true;
    // The three flags stand for the start-up tables, the model table and the event data. The event
    // data goes in even when startUpTables is off.
    if (options.baseArchive)
        ok = WriteArchive(folder / "Data" / "Pack01", "the base archive\r\n", options, false, options.startUpTables,
                          true) &&
             ok;
    if (options.editionArchive)
        ok = WriteArchive(folder / "Data" / "Pack03", "the edition archive\r\n", options, options.startUpTables, false,
                          false) &&
             ok;

    const std::wstring version = std::to_wstring(options.installedVersion);
    ok = WritePrivateProfileStringW(L"VERSION", L"version", version.c_str(),
                                    (folder / "LauncherLib" / "vWQVN.ini").wstring().c_str()) != FALSE &&
         ok;

    if (options.globalSettings) {
        sGLOBAL_OPTION global;
        SetGlobalOptionDefaults(global, static_cast<int>(options.screenWidth), static_cast<int>(options.screenHeight));
        global.bFullScreen = options.windowed ? 0 : 1;
        global.nScreenWidth = options.screenWidth;
        global.nScreenHeight = options.screenHeight;
        global.nCountryCode = options.countryCode;
        // At most kUserIdLength - 1 characters are copied, so a longer id is cut short.
        std::wcsncpy(global.szUserId, options.rememberedUserId.c_str(), sGLOBAL_OPTION::kUserIdLength - 1);
        ok = WriteGlobalOptionFile((folder / kGlobalOptionFileName).string().c_str(), global) && ok;
    }

    if (options.engineData) {
        const std::filesystem::path tahoma = FindTahomaFont();
        std::filesystem::create_directories(folder / "data" / "font", error);
        // An empty font path or a failed folder creation skips the copy and makes the result
        // false. Windows ignores case in paths, so "data" here and "Data" elsewhere name the same
        // folder.
        ok = !tahoma.empty() && !error &&
             std::filesystem::copy_file(tahoma, folder / "data" / "font" / "tahoma.ttf",
                                        std::filesystem::copy_options::overwrite_existing, error) &&
             ok;
        // On success this call clears the error code, so a failed font copy is not counted again
        // here; ok already holds it.
        std::filesystem::create_directories(folder / "Data" / "Shaders" / "Common", error);
        ok = !error && ok;
        // One shader of each library's kind, so both load: a description that start-up compiles into an
        // .NSB file, and an effect file. Both draw with the fixed-function pipeline.
        std::ofstream(folder / "Data" / "Shaders" / "Common" / "Plain.nsf")
            << "NSFShader Plain\n{\n    IMPLEMENTATION Fixed\n    {\n    }\n}\n";
        std::ofstream(folder / "Data" / "Shaders" / "Common" / "Plain.fx")
            << "technique PlainFx < string shadername = \"PlainFx\"; int implementation = 0; >\n"
               "{\n    pass P0\n    {\n        CullMode = None;\n    }\n}\n";
        ok = std::filesystem::exists(folder / "Data" / "Shaders" / "Common" / "Plain.fx") && ok;
    }
    if (options.dummyGround) {
        std::filesystem::create_directories(folder / "ToolData", error);
        // Binary mode keeps the line ends exactly as WriteGround made them.
        std::ofstream(folder / "ToolData" / "Ground_Dummy.xml", std::ios::binary)
            << pathfinding::WriteGround(pathfinding::MakeRectangleGround(0, 0, kDummyGroundSize, kDummyGroundSize));
        ok = !error && std::filesystem::exists(folder / "ToolData" / "Ground_Dummy.xml") && ok;
    }
    // Before the installation's own pictures, which take the place of the demo's plain ones.
    if (options.demoWorld)
        ok = WriteDemoWorld(folder) && ok;
    if (options.worldMarks)
        ok = WriteWorldMarkModels(folder) && ok;
    // Has to follow the plain world marks, since it writes over some of them; the other way round
    // the plain ones would remain.
    if (options.demoWorld)
        ok = demo::WriteDemoMarks(folder) && ok;
    if (options.billboards)
        ok = WriteBillboardFiles(folder) && ok;
    if (options.logoPicture)
        ok = WriteLogoPicture(folder) && ok;
    if (options.loginPicture)
        ok = WriteLoginPanelPicture(folder) && ok;
    return ok;
}

std::filesystem::path FindTahomaFont()
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::filesystem::path> candidates;
    // GetWindowsDirectoryW returns 0 on failure and the needed size when the buffer is too small,
    // so only lengths from 1 to MAX_PATH - 1 mean that the buffer holds a path.
    if (length > 0 && length < MAX_PATH)
        candidates.push_back(std::filesystem::path(windows) / "Fonts" / "tahoma.ttf");
    candidates.emplace_back(L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf"); // Wine's own fonts
    std::error_code error;
    for (const std::filesystem::path& candidate : candidates) {
        // With an error code a path that cannot be examined gives false instead of throwing, and
        // the search goes on to the next candidate.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

bool CopyClientProgram(const std::filesystem::path& buildFolder, const std::filesystem::path& folder)
{
    std::error_code error;
    for (const char* name : {"Orvanta.exe", "Orvanta.ini", "pathengine.dll"}) {
        std::filesystem::copy_file(buildFolder / name, folder / name, std::filesystem::copy_options::overwrite_existing,
                                   error);
        // Stops at the first file that fails; those copied before it stay in the folder. A
        // repeated call overwrites them.
        if (error)
            return false;
    }
    return true;
}

} // namespace test
