/*
 * Drives the launcher's hand-over to its update manager from end to end: fetching it when the
 * local copy is too old, unpacking it, starting it with enciphered parameters and ending without a
 * dialog. HandOverProbe derives from the start-up class and replaces only the configuration fetch,
 * the launcher folder and the dialog. Each test of a step gets its own temporary launcher folder,
 * and downloads come from a loopback server filled beforehand. The fake update manager writes
 * records beside itself, which the tests wait for and read. The last tests check the pass phrase
 * setting and the cipher on their own.
 */
#include "HelperPrograms.h"
#include "LauncherWindowProbe.h"
#include "LoopbackHttp.h"
#include "ZipWriter.h"

#include "launcher/ConfigDownload.h"
#include "launcher/CVelquistApp.h"
#include "launcher/HandOverCipher.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A pass phrase of the tests' own (128 printable characters), written to the launcher folder's settings.
const std::string kPassPhrase = [] {
    // 37 and 94 share no factor, so the first 94 characters are all different, from '!' (33) to
    // '~' (126), and none is a blank. For example, i = 3 gives 111 % 94 = 17, hence character 50,
    // '2'.
    std::string phrase;
    for (int i = 0; i < 128; ++i)
        phrase += static_cast<char>('!' + (i * 37) % 94);
    return phrase;
}();

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// this returns. A second call replaces the earlier settings instead of adding to them.
void WriteSettings(const fs::path& folder, const std::string& phrase)
{
    std::ofstream(folder / "Velquist.ini") << "[UpdateManager]\nPassPhrase=" << phrase << "\n";
}

// Launcher folders are passed with their closing backslash, since file names are appended to them
// directly; the expected box texts below rely on it.
std::wstring FolderOf(const test::TempDir& dir)
{
    return dir.Path().wstring() + L"\\";
}

// Build number of the running test program, which plays the launcher here. The required launcher
// version is set relative to it, so the test holds when the number changes.
uint16_t OwnBuild()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return CVelquistApp::GetFileBuildNumber(path);
}

// Start-up whose configuration and launcher folder the test chooses; the hand-over steps are the real ones.
class HandOverProbe : public CVelquistApp
{
public:
    // Must be set before Update, Download, RunHelper or Run, because each of them makes it the
    // launcher folder, Run by way of the UpdateHelperProgram override.
    std::wstring folder;
    sCONFIG_INFO config = test::MakeLauncherConfig();
    int dialogs = 0;

    bool Update(uint16_t ownBuild)
    {
        SetLauncherFolder(folder);
        return UpdateHelperProgram(config, ownBuild);
    }
    bool Download(const std::wstring& path, const std::wstring& name)
    {
        SetLauncherFolder(folder);
        return DownloadProgramFile(path, name);
    }
    bool RunHelper(const std::wstring& exe, const std::wstring& url, const std::wstring& tail)
    {
        SetLauncherFolder(folder);
        return RunHelperProgram(exe, url, tail);
    }

protected:
    bool DownloadConfig(sCONFIG_INFO& out) override
    {
        // Answers with the prepared configuration, so Run goes on without fetching one.
        out = config;
        return true;
    }
    bool UpdateHelperProgram(const sCONFIG_INFO& shown, uint16_t ownBuild) override
    {
        SetLauncherFolder(folder); // start-up found the test program's folder; work in the test's
        return CVelquistApp::UpdateHelperProgram(shown, ownBuild);
    }
    // Only counts, because a real modal dialog would hold Run until it was closed.
    void RunLauncherDialog(uint16_t, const sCONFIG_INFO&) override { ++dialogs; }
};

// The update manager's files served from loopback: build 7 is "UM7.zip".
void ServeUpdateManager(HandOverProbe& app, const test::LoopbackHttp& http)
{
    // This name must equal the archive entry's name below, as the unpacked file is the one that
    // gets started. DownloadPath ends in a slash, and VersionList pairs the required build 7 with
    // the file name to append to it.
    app.config.UMInfo.ExeFileName = L"UpdateManager.exe";
    app.config.UMInfo.CurrentVersion = 7;
    app.config.UMInfo.DownloadPath = http.Url("um/");
    app.config.UMInfo.VersionList = {{7, L"UM7.zip"}};
    test::ZipEntry manager;
    manager.name = "UpdateManager.exe";
    manager.data = test::HelperProgramBytes("FakeUpdateManager.exe");
    manager.deflate = true;
    http.WriteFile("um/UM7.zip", test::ZipWriter().Add(manager).Build());
}

} // namespace

// ------------------------------------------------------------------------------ whole hand-over

TEST(CVelquistAppHandOver, OutdatedLauncherFetchesUnpacksAndStartsTheUpdateManager)
{
    test::LoopbackHttp http("handover-start");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    // Checked first, as an empty helper would still be packed and served, and the test would fail
    // only much later, at the wait for its record.
    ASSERT_FALSE(test::HelperProgramBytes("FakeUpdateManager.exe").empty());
    test::TempDir dir;
    WriteSettings(dir.Path(), kPassPhrase);

    HandOverProbe app;
    app.folder = FolderOf(dir);
    // One above the own build is enough to count as outdated: for build 1 the configuration asks
    // for 2.
    app.config.LanuncherInfo.CurrentVersion = OwnBuild() + 1u;
    ServeUpdateManager(app, http);

    test::MessageBoxRecorder boxes;
    app.Run(GetModuleHandleW(nullptr), L"/from test");
    EXPECT_EQ(app.dialogs, 0) << "the launcher ends without its dialog";

    const fs::path manager = dir / "UpdateManager.exe";
    // The started program runs by itself, so its record may appear only after Run has returned.
    const std::wstring handedOver = test::WaitForRecord(manager, ".handover");
    EXPECT_EQ(handedOver, GetConfigurationUrl() + L"||/from test") << "deciphered by the update manager";
    const std::wstring commandLine = test::WaitForRecord(manager, ".cmdline");
    EXPECT_EQ(commandLine.find(L"/from test"), std::wstring::npos) << "the parameters travel enciphered only";
    EXPECT_FALSE(fs::exists(dir / "UM7.zip")) << "the archive is deleted after unpacking";
    EXPECT_EQ(boxes.Count(), 0u);
    // Windows does not let the file of a running program be deleted, so the copy has to end before
    // the temporary folder can be cleared.
    EXPECT_TRUE(test::RemoveWhenReleased(manager));
}

TEST(CVelquistAppHandOver, CurrentUpdateManagerIsNotDownloadedAgain)
{
    test::LoopbackHttp http("handover-current");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    test::TempDir dir;
    HandOverProbe app;
    app.folder = FolderOf(dir);
    ServeUpdateManager(app, http);
    http.WriteFile("um/UM7.zip", "not an archive: fetching it would fail the step");
    // The stand-in carries build 7, the required one.
    ASSERT_TRUE(test::CopyHelperProgram("FakeUpdateManager.exe", dir / "UpdateManager.exe"));
    ASSERT_EQ(CVelquistApp::GetFileBuildNumber((dir / "UpdateManager.exe").wstring()), 7);

    test::MessageBoxRecorder boxes;
    // Build 7 meets the required 7, so the step succeeds without touching the archive, which would
    // have raised a box.
    EXPECT_TRUE(app.Update(1));
    EXPECT_EQ(boxes.Count(), 0u);

    app.config.UMInfo.CurrentVersion = 8; // now older than required: fetched, and the fetch fails
    app.config.UMInfo.VersionList = {{8, L"UM7.zip"}};
    EXPECT_FALSE(app.Update(1));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Decompressing Error : " + FolderOf(dir) + L"UM7.zip");
}

// ------------------------------------------------------------------------------ download

TEST(CVelquistAppHandOver, DownloadSucceedsOnlyWithAUsableFileInTheLauncherFolder)
{
    test::LoopbackHttp http("handover-download");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    http.WriteFile("um/Manager.exe", "MZ plain program");
    http.WriteFile("um/Empty.exe", "");
    http.WriteFile("um/Broken.zip", "PK but no archive");
    // Lies one folder above um/, where the climbing names point, so those names are refused
    // although the server has the file.
    http.WriteFile("Escape.exe", "MZ outside");

    // A name can fail before anything is unpacked, which stays silent, or while unpacking, which
    // shows a box naming the archive.
    struct Case
    {
        const wchar_t* name;
        bool result;
        const wchar_t* box; // the box's text after "Decompressing Error : " + folder, or null for none
    } cases[] = {
        {L"Manager.exe", true, nullptr},                              // a plain program file stays as downloaded
        {L"Missing.zip", false, nullptr},                             // 404
        {L"Empty.exe", false, nullptr},                               // status 200 without data is no program
        {L"Broken.zip", false, L"Broken.zip"}, {L"", false, nullptr}, // a build without a file in the version list
        {L"..\\Escape.exe", false, nullptr},   {L"../Escape.exe", false, nullptr},
        {L"C:Escape.exe", false, nullptr},
    };
    for (const Case& c : cases) {
        // A new folder and recorder for each case keep the file and box counts below separate.
        test::TempDir dir;
        HandOverProbe app;
        app.folder = FolderOf(dir);
        test::MessageBoxRecorder boxes;
        const std::wstring name = c.name;
        EXPECT_EQ(app.Download(http.Url("um/"), name), c.result) << fs::path(name).string();
        if (c.box == nullptr) {
            EXPECT_EQ(boxes.Count(), 0u) << fs::path(name).string();
        } else {
            ASSERT_EQ(boxes.Count(), 1u) << fs::path(name).string();
            EXPECT_EQ(boxes.Boxes()[0].text, L"Decompressing Error : " + app.folder + c.box);
        }
        // Whatever failed left nothing behind; only the plain program stays.
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            files += entry.path().filename() != "Velquist.ini" ? 1 : 0;
        EXPECT_EQ(files, c.result ? 1u : 0u) << fs::path(name).string();
        // The folder above is looked at too, as that is where a climbing name would have put the
        // file.
        EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "Escape.exe"));
    }
}

// ------------------------------------------------------------------------------ start

TEST(CVelquistAppHandOver, OnlyAProgramOfTheLauncherFolderIsStarted)
{
    test::TempDir dir;
    HandOverProbe app;
    app.folder = FolderOf(dir);
    // Each name has a folder part or is empty. Notepad normally exists, so its refusal comes from
    // where it lies and not from its absence.
    for (const wchar_t* name : {L"..\\UpdateManager.exe", L"C:\\Windows\\notepad.exe", L"sub/UpdateManager.exe", L""}) {
        test::MessageBoxRecorder boxes;
        EXPECT_FALSE(app.RunHelper(name, L"http://config", L""));
        ASSERT_EQ(boxes.Count(), 1u) << fs::path(name).string();
        EXPECT_EQ(boxes.Boxes()[0].text, L"The update manager could not be started. (error 3)");
        EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    }

    test::MessageBoxRecorder boxes;
    // A plain name passes the folder rule and fails only because the file is not there, which the
    // text tells apart by error 2 instead of 3.
    EXPECT_FALSE(app.RunHelper(L"UpdateManager.exe", L"http://config", L"")) << "missing program";
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"The update manager could not be started. (error 2)");
}

TEST(CVelquistAppHandOver, WithoutThePassPhraseSettingTheParametersAreEmpty)
{
    test::TempDir dir;
    ASSERT_TRUE(test::CopyHelperProgram("FakeUpdateManager.exe", dir / "UpdateManager.exe"));
    HandOverProbe app;
    app.folder = FolderOf(dir);
    test::MessageBoxRecorder boxes;
    // No settings file was written, so the pass phrase reads as empty and enciphering yields
    // nothing. The program is still started, only without parameters.
    EXPECT_TRUE(app.RunHelper(L"UpdateManager.exe", L"http://config", L"tail"));
    const std::wstring commandLine = test::WaitForRecord(dir / "UpdateManager.exe", ".cmdline");
    // Separates a record that did not come from one without parameters, since CommandTail gives an
    // empty text for both.
    ASSERT_FALSE(commandLine.empty());
    EXPECT_EQ(test::CommandTail(commandLine), L"");
    EXPECT_EQ(boxes.Count(), 0u);
    // The text is not checked; the wait gives the helper time to write this record as well before
    // its file is removed.
    test::WaitForRecord(dir / "UpdateManager.exe", ".handover");
    EXPECT_TRUE(test::RemoveWhenReleased(dir / "UpdateManager.exe"));
}

// ------------------------------------------------------------------------------ cipher and setting

TEST(HandOverCipher, PassPhraseSettingMustHaveItsFullLength)
{
    test::TempDir dir;
    EXPECT_EQ(ReadHandOverPassPhrase(FolderOf(dir)), "") << "no settings file";
    // One character short and, below, one too many are both refused as a whole: nothing is padded
    // or cut to 128.
    WriteSettings(dir.Path(), kPassPhrase.substr(0, 127));
    EXPECT_EQ(ReadHandOverPassPhrase(FolderOf(dir)), "");
    WriteSettings(dir.Path(), kPassPhrase + "x");
    EXPECT_EQ(ReadHandOverPassPhrase(FolderOf(dir)), "");
    WriteSettings(dir.Path(), kPassPhrase);
    EXPECT_EQ(ReadHandOverPassPhrase(FolderOf(dir)), kPassPhrase);
}

TEST(HandOverCipher, ShippedSettingsHoldAUsablePassPhrase)
{
    // The build puts the shipped "Velquist.ini" beside this program as it does beside the launcher.
    const std::wstring folder = test::HelperProgramPath("Velquist.ini").parent_path().wstring() + L"\\";
    const std::string phrase = ReadHandOverPassPhrase(folder);
    EXPECT_EQ(phrase.size(), kHandOverPassPhraseLength);
    // Four characters and the terminator make 5; an unusable phrase would give an empty result of
    // size 0.
    EXPECT_EQ(EncryptHandOverText(L"text", phrase).size(), 5u);
}

TEST(HandOverCipher, EnciphersInPlaceAndKeepsTheTerminatorClear)
{
    const std::wstring text = L"http://example/QVN_Configuration_V2.json||true 12";
    const std::vector<wchar_t> once = EncryptHandOverText(text, kPassPhrase);
    ASSERT_EQ(once.size(), text.size() + 1);
    EXPECT_EQ(once.back(), L'\0');
    // Only the characters before the terminator are compared, as the result is one longer than the
    // text.
    EXPECT_NE(std::wstring(once.data(), text.size()), text);
    EXPECT_EQ(EncryptHandOverText(text, kPassPhrase), once) << "the same key every time";
    EXPECT_NE(EncryptHandOverText(text, std::string(128, 'x')), once);

    // A phrase of the wrong length gives an empty vector, while an empty text gives a vector
    // holding just the terminator, so a caller can tell a refusal from nothing to encipher.
    EXPECT_TRUE(EncryptHandOverText(text, kPassPhrase.substr(0, 127)).empty());
    EXPECT_TRUE(EncryptHandOverText(text, "").empty());
    const std::vector<wchar_t> empty = EncryptHandOverText(L"", kPassPhrase);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0], L'\0');
}
