/*
 * Runs the launcher's real dialog and worker thread through a patch update against a temp
 * installation and a loopback HTTP server. A test first prepares the installed version, the
 * archives on the server, the config and the timing, then calls Run, which opens the dialog
 * modally and collects what a timer tick sees meanwhile. Ticks run on the test's own thread from
 * the dialog's message loop, so results they write need no locking. After the run the test
 * compares the files on disk, the recorded message boxes and the dialog's state. The tests at the
 * end check texts, the error record and the address filter on their own, with no modal run.
 */
#include "launcher/CThreadMng.h"
#include "launcher/CVelquistDlg.h"
#include "launcher/PackStaging.h"
#include "pack/PackArchives.h"

#include "LauncherWindowProbe.h"
#include "LoopbackHttp.h"
#include "ZipWriter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The launcher dialog with its real worker and sequence; only the shell is answered by the test.
class PatchDialog : public CVelquistDlg
{
public:
    // Republished as public so that a test body can post WM_TIMER with this id and end a retry
    // pause itself.
    static constexpr UINT_PTR kRetryTimer = TIMER_RETRY;
    std::vector<std::wstring> openedPages;

protected:
    // Records the address in place of opening it, so a test can check that a page was asked for
    // without a browser starting.
    void OpenInExplorer(const std::wstring& address) override { openedPages.push_back(address); }
};

// Watches a running modal dialog on a thread timer: each tick runs `eachTick`, and once `finished`
// holds (or after a long guard time) the modal run is ended with a quit message. A run that ends
// while neither happened was ended by the dialog itself.
class SequenceWatch
{
public:
    SequenceWatch(std::function<bool()> finished, std::function<void()> eachTick)
        : m_finished(std::move(finished)), m_eachTick(std::move(eachTick)), m_deadline(GetTickCount() + 60000)
    {
        s_pCurrent = this;
        // A null window makes this a thread timer: Tick is called when this thread's message loop
        // dispatches WM_TIMER, so the watch has to be built on the thread that calls DoModal.
        // Windows raises intervals below 10 ms to its minimum, so 5 simply asks for the fastest
        // rate. s_pCurrent is set first so that the earliest tick already finds its watch.
        m_timer = SetTimer(nullptr, 0, 5, &SequenceWatch::Tick);
    }
    ~SequenceWatch()
    {
        // KillTimer does not take back a WM_TIMER that is already queued. Such a late tick may
        // still arrive, and the cleared pointer makes it return before it touches a destroyed
        // object.
        KillTimer(nullptr, m_timer);
        s_pCurrent = nullptr;
    }
    // A copy would kill the same timer a second time and clear s_pCurrent while the other object
    // still needs it.
    SequenceWatch(const SequenceWatch&) = delete;
    SequenceWatch& operator=(const SequenceWatch&) = delete;

    bool Finished() const { return m_bFinished; }
    bool TimedOut() const { return m_bTimedOut; }

private:
    // A timer procedure gets no user pointer, so the object is reached through s_pCurrent.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        SequenceWatch* self = s_pCurrent;
        // Once one of the flags is set, ticks that still arrive do nothing. This keeps the quit
        // message to a single one for each watch and freezes what eachTick has collected.
        if (self == nullptr || self->m_bFinished || self->m_bTimedOut)
            return;
        // Runs before the finish test, so the tick that sees the completed status still takes its
        // sample.
        if (self->m_eachTick)
            self->m_eachTick();
        // The finish test comes before the deadline, so a run that completes on the same tick as
        // the guard time passes counts as finished. The two flags therefore exclude each other.
        if (self->m_finished && self->m_finished())
            self->m_bFinished = true;
        else if (GetTickCount() > self->m_deadline)
            self->m_bTimedOut = true;
        else
            return;
        PostQuitMessage(0);
    }

    // One slot for the whole process: a second watch built while the first lives would take over
    // its ticks, and its destructor would leave the first without any.
    static inline SequenceWatch* s_pCurrent = nullptr;
    std::function<bool()> m_finished;
    std::function<void()> m_eachTick;
    DWORD m_deadline;
    UINT_PTR m_timer = 0;
    bool m_bFinished = false;
    bool m_bTimedOut = false;
};

// What one modal run left behind. The tick fills in the window and the sample counts while the
// dialog runs, and Run sets the two flags afterwards. If the guard time ran out, both completed
// and endedBySequence stay false.
struct sRUN_RESULT {
    HWND window = nullptr;  // the dialog's window while it ran
    bool completed = false; // the status reached "complete"
    bool endedBySequence = false;
    // Ticks that found a live worker. A test checks that this is above zero, because zero
    // inconsistent samples would prove nothing if no sample was taken.
    int progressSamples = 0;
    int inconsistentSamples = 0; // worker progress with done above a known total
};

// Builds the text expected in the final error box when the same error was recorded count times.
// The headline ends in a line break and each entry starts with one, so a blank line separates
// them: for count 2 the entries are numbered [1] and [2].
std::wstring ErrorList(const std::wstring& line, int count)
{
    std::wstring text = L"Update stop due to repeated errors. Please retry.\n";
    for (int i = 1; i <= count; ++i)
        text += L"\n  Error Code [" + std::to_wstring(i) + L"] : " + line;
    return text;
}

// An installation in a temp folder (the launcher folder and the working folder) and patch archives on
// the loopback server.
class PatchSequence : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no dialog is
        // run against a server that did not start.
        ASSERT_TRUE(m_server.IsAvailable()) << m_server.Problem();
        // The pack archive is written below Data, and without that folder packing fails, which one
        // test uses on purpose. LauncherLib holds the version file.
        fs::create_directories(m_install / "Data");
        fs::create_directories(m_install / "LauncherLib");
        m_config.PatchInfo.DownloadUrl = m_server.Base() + L"/";
        // With these defaults an installation at version 6 is due patches 7, 8 and 9, and one at
        // version 9 is up to date. Tests change the fields before they call Run.
        m_config.PatchInfo.MinPatchVersion = 0;
        m_config.PatchInfo.PatchVersion = 9;
        // The pauses are cut to nothing, or nearly so, to keep the tests short. With a retry pause
        // of 0, five failing attempts follow one another directly; the tests that are about the
        // pause set their own value.
        m_timing.uiWorkerIdleMs = 2;
        m_timing.uiUnzipDelayMs = 0;
        m_timing.uiStepPauseMs = 0;
        m_timing.uiStopPauseMs = 0;
        m_timing.uiRetryPauseMs = 0;
    }

    // The text goes into the file as it is, so a test can also write an empty value or a number
    // outside the allowed range.
    void SetInstalledVersion(const std::string& text)
    {
        m_install.WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nversion=" + text + "\r\n");
    }
    // Tells a missing or empty file, shown as "(none)", from a file whose version value is empty,
    // which gives an empty string.
    std::string InstalledVersion() const
    {
        return test::ReadFileBytes(m_install / "LauncherLib/vWQVN.ini").empty() ? "(none)" : ReadVersionValue();
    }
    std::string ReadVersionValue() const
    {
        wchar_t value[32] = {};
        // The full path matters: given a bare file name, this call would look in the Windows
        // folder instead of the installation.
        GetPrivateProfileStringW(L"VERSION", L"version", L"", value, 32,
                                 (m_install / "LauncherLib/vWQVN.ini").c_str());
        const std::wstring wide(value);
        // Narrows one character at a time, which is enough for the plain digits stored here but
        // would damage other text.
        return std::string(wide.begin(), wide.end());
    }
    // Publishes the archive under the name the sequence asks for: patch 7 becomes WQVN7.zip. It
    // may also be called from a tick, to make a patch appear while the dialog is running.
    void Serve(int patch, const test::ZipWriter& zip) const
    {
        m_server.WriteFile("WQVN" + std::to_string(patch) + ".zip", zip.Build());
    }

    // Runs the dialog modally until its status is complete, or until it ends itself. `eachTick` runs
    // on every watch tick while the dialog runs.
    sRUN_RESULT Run(PatchDialog& dialog, std::function<void()> eachTick = {})
    {
        sRUN_RESULT result;
        // Timing and launch info are handed over before DoModal, since the sequence works from
        // them once the dialog is open.
        dialog.SetPatchTiming(m_timing);
        dialog.SetLaunchInfo(m_install.Path().wstring() + L"\\", 1, m_config);
        // The lambdas hold references to dialog and result, so the watch is declared after result
        // and goes out of scope before the caller's dialog does.
        SequenceWatch watch([&] { return dialog.GetStatus() == CVelquistDlg::STATUS_COMPLETE; },
                            [&] {
                                // The handle has to be caught while the window exists, because it
                                // can no longer be asked for after DoModal has returned. Tests
                                // compare it with the owner of the recorded boxes.
                                if (result.window == nullptr)
                                    result.window = dialog.GetSafeHwnd();
                                // The worker lives only as long as the window, so ticks at either
                                // end of the run may find none.
                                if (g_pThreadMng != nullptr && g_pThreadMng->GetData() != nullptr) {
                                    // One snapshot supplies both numbers. Reading done and total
                                    // in separate calls could mix two moments of the worker and
                                    // report a fault that is not there.
                                    const sWORK_PROGRESS progress = g_pThreadMng->GetData()->GetProgress();
                                    ++result.progressSamples;
                                    // A total of 0 means the size is not known, so the upper bound
                                    // is tested only above 0: 5 of 0 is accepted, while 5 of 4 is
                                    // counted as inconsistent.
                                    if (progress.nDone < 0 || (progress.nTotal > 0 && progress.nDone > progress.nTotal))
                                        ++result.inconsistentSamples;
                                }
                                if (eachTick)
                                    eachTick();
                            });
        // Blocks until the dialog closes itself or the watch posts its quit message. Everything in
        // the tick lambda happens during this call.
        dialog.DoModal();
        EXPECT_FALSE(watch.TimedOut()) << "the sequence neither completed nor ended";
        result.completed = watch.Finished();
        // Neither flag of the watch was set, so no quit message came from the test and the dialog
        // must have closed by itself.
        result.endedBySequence = !watch.Finished() && !watch.TimedOut();
        // Checked after each run, so every test that uses Run also covers the teardown. A pointer
        // left over here would carry into the next dialog, which matters for the test that runs
        // several in a row.
        EXPECT_EQ(g_pThreadMng, nullptr) << "the worker is gone with the window";
        EXPECT_EQ(g_pVelquistDlg, nullptr);
        return result;
    }

    // Problems come back as readable text rather than as a failure, so the caller's comparison
    // shows what went wrong next to the content it expected.
    std::string ReadFromArchive(const char* archivePath) const
    {
        if (!PackInit(true, {kPackArchiveName}, false))
            return "(archive does not open)";
        char* buffer = nullptr;
        // The reader allocates the buffer and the caller frees it with delete[]. The pointer stays
        // null if the file is not in the archive, and deleting a null pointer does nothing.
        const uint32_t size = PackReadFile(0, &buffer, archivePath);
        std::string bytes = buffer ? std::string(buffer, size) : "(absent)";
        delete[] buffer;
        // Closes what PackInit opened. Archive state left open here would reach into later calls
        // and tests.
        PackShutdown();
        return bytes;
    }

    test::TempDir m_install;
    // The order of these members matters. The folder must exist before it can become the working
    // folder, and on destruction the old working folder is restored first, because Windows refuses
    // to remove a folder that a process is still working in.
    test::ScopedCurrentDirectory m_inInstall{m_install.Path()};
    // The fixture is constructed while its test is already the current one, so current_test_info
    // is not null here.
    test::LoopbackHttp m_server{testing::UnitTest::GetInstance()->current_test_info()->name()};
    sCONFIG_INFO m_config = test::MakeLauncherConfig();
    sPATCH_TIMING m_timing;
};

TEST_F(PatchSequence, AppliesEveryMissingPatchInOrderThenPacksAndEnablesStart)
{
    SetInstalledVersion("6");
    m_install.WriteFile("Config.ini", "old");
    // A plain overwrite of a read-only file fails on Windows, so the update passes only if the
    // attribute is dealt with first.
    SetFileAttributesW((m_install / "Config.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    // If this leftover were used instead of a new download, it would not open as an archive and a
    // message box would appear, which the box count below rules out.
    m_install.WriteFile("WQVN7.zip", "a stale, broken download from an earlier launch");
    // The contents overlap on purpose. Patches 7 and 8 both carry notes.txt, and 7 and 9 both
    // carry a.nif, so the final contents show which patch was applied last.
    Serve(7, test::ZipWriter()
                 .Add("Pack01/Data/Model/a.nif", "model of patch 7")
                 .Add("notes.txt", "seven")
                 .Add("Config.ini", "new"));
    Serve(8, test::ZipWriter()
                 .Add("notes.txt", "eight")
                 .Add({.name = "Pack01/Data/b.dds", .data = std::string(200000, 'b'), .deflate = true}));
    Serve(9, test::ZipWriter().Add("Pack01/Data/Model/a.nif", "model of patch 9").Add("readme9.txt", "nine"));

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    ASSERT_TRUE(run.completed);
    EXPECT_EQ(boxes.Count(), 0u) << (boxes.Count() ? boxes.Boxes()[0].text : L"");
    EXPECT_EQ(dialog.GetStatusText(), L"Update Completed");
    EXPECT_TRUE(dialog.GetStartButton().IsButtonEnabled());
    // Installed version 6 and newest version 9 leave 9 - 6 = 3 patches to apply.
    EXPECT_EQ(dialog.GetPatchCount(), 3);
    EXPECT_EQ(dialog.GetPatchesDone(), 3);
    EXPECT_EQ(dialog.GetErrorCount(), 0);
    EXPECT_EQ(dialog.GetPatchBar().GetPos(), dialog.GetPatchBar().GetUpper());

    EXPECT_EQ(InstalledVersion(), "9");
    EXPECT_EQ(test::ReadFileBytes(m_install / "notes.txt"), "eight") << "patches are applied in order";
    EXPECT_EQ(test::ReadFileBytes(m_install / "Config.ini"), "new") << "a read-only file is replaced";
    EXPECT_EQ(test::ReadFileBytes(m_install / "readme9.txt"), "nine");
    for (int patch = 7; patch <= 9; ++patch)
        EXPECT_FALSE(fs::exists(m_install / ("WQVN" + std::to_string(patch) + ".zip"))) << patch;

    EXPECT_FALSE(fs::exists(m_install / "Pack01")) << "the staging folder is folded in and removed";
    // Paths inside the archive start below the staging folder and use backslashes:
    // Pack01/Data/Model/a.nif is found as Data\Model\a.nif.
    EXPECT_EQ(ReadFromArchive("Data\\Model\\a.nif"), "model of patch 9");
    EXPECT_EQ(ReadFromArchive("Data\\b.dds"), std::string(200000, 'b'));

    EXPECT_GT(run.progressSamples, 0);
    EXPECT_EQ(run.inconsistentSamples, 0) << "the worker never reports done above total";
}

TEST_F(PatchSequence, PatchThatKeepsFailingStopsWithTheErrorListAndTheLastGoodVersion)
{
    SetInstalledVersion("6");
    Serve(7, test::ZipWriter().Add("readme7.txt", "seven"));
    // No patch 8 on the server.
    Serve(9, test::ZipWriter().Add("readme9.txt", "nine"));

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    EXPECT_TRUE(run.endedBySequence);
    EXPECT_TRUE(dialog.IsQuitPosted());
    const std::vector<test::RecordedBox> shown = boxes.Boxes();
    // Fatal on purpose, because the lines below index all six entries.
    ASSERT_EQ(shown.size(), 6u) << "five attempts, then the error list";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown[i].text, L"Failed to Access Server Files(WQVN8.zip)\nUnknown Error (Error : 404 )") << i;
    EXPECT_EQ(shown[5].text, ErrorList(L"Download : File Not Found", 5));
    // Without a real handle, the owner comparison below could pass with null on both sides.
    ASSERT_NE(run.window, nullptr);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].owner, run.window) << i << ": every box opens in front of the launcher window";
    EXPECT_EQ(shown[5].caption, L"Error");
    EXPECT_EQ(shown[5].style, static_cast<unsigned>(MB_OK));

    // The version is recorded after each patch and not at the end of the update, so the next
    // launch can go on with patch 8.
    EXPECT_EQ(InstalledVersion(), "7") << "the last patch really applied";
    EXPECT_EQ(test::ReadFileBytes(m_install / "readme7.txt"), "seven");
    EXPECT_FALSE(fs::exists(m_install / "readme9.txt")) << "no patch is applied over a missing one";
    EXPECT_NE(dialog.GetStatus(), CVelquistDlg::STATUS_COMPLETE);
    EXPECT_FALSE(dialog.GetStartButton().IsButtonEnabled());
}

TEST_F(PatchSequence, DamagedArchiveIsFetchedAgainAndFinallyStopsTheSequence)
{
    SetInstalledVersion("8");
    // The CRC stored for bad.txt does not match its data. The archive itself opens and first.txt
    // is sound, so the failure belongs to one item and not to the whole file.
    Serve(9, test::ZipWriter().Add("first.txt", "fine").Add({.name = "bad.txt", .data = "payload", .crc = 1u}));

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    EXPECT_TRUE(run.endedBySequence);
    const std::vector<test::RecordedBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 6u) << "the worker's box on each of five attempts, then the error list";
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i].text, L"UnZip File False ( bad.txt )") << i;
        EXPECT_EQ(shown[i].caption, L"CsMessage") << i;
        EXPECT_EQ(shown[i].owner, run.window) << i;
    }
    EXPECT_EQ(shown[5].text, ErrorList(L"Compressing : Compressed File Damaged", 5));
    // first.txt was fine, yet the version stays at 8: a patch counts once the whole archive has
    // been unpacked.
    EXPECT_EQ(InstalledVersion(), "8");
    EXPECT_FALSE(fs::exists(m_install / "WQVN9.zip"));
}

TEST_F(PatchSequence, ArchiveThatIsNotAZipLeavesNothingBehind)
{
    SetInstalledVersion("8");
    // The server delivers this like any other file, so the download succeeds and the fault first
    // shows when the archive is opened. That is why the error list below speaks of opening and not
    // of downloading.
    m_server.WriteFile("WQVN9.zip", "<html>a proxy's error page, not an archive</html>");

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    EXPECT_TRUE(run.endedBySequence);
    const std::vector<test::RecordedBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].text, L"Zip File Open False( " + (m_install / "WQVN9.zip").wstring() + L" )");
    EXPECT_EQ(shown[5].text, ErrorList(L"Compressing : Failed to open the file", 5));
    EXPECT_FALSE(fs::exists(m_install / "WQVN9.zip")) << "the damaged download is deleted";
    EXPECT_EQ(InstalledVersion(), "8");
}

TEST_F(PatchSequence, AttemptsAtAFailingPatchAreSpacedByTheRetryPause)
{
    SetInstalledVersion("8"); // patch 9 is not on the server: every attempt fails
    // An hour is far beyond the watch's 60 second guard. If the test failed to end a pause, the
    // run would time out instead of quietly carrying on.
    m_timing.uiRetryPauseMs = 3600000; // never ends by itself: the test says when the pause is over

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    int pausedAt = 0;        // the error count whose pause is being watched
    int ticksInPause = 0;
    int attemptsInPause = 0; // attempts that started while a pause was running
    int pausesEnded = 0;
    const sRUN_RESULT run = Run(dialog, [&] {
        const int errors = dialog.GetErrorCount();
        // There is no pause before the first failure, and none after the fifth, which stops the
        // sequence.
        if (errors == 0 || errors >= CVelquistDlg::kMaxErrors)
            return;
        // A changed error count means a new failure and with it a new pause. This tick only resets
        // the counter; counting starts with the next one.
        if (errors != pausedAt) {
            pausedAt = errors;
            ticksInPause = 0;
            return;
        }
        if (ticksInPause >= 20)
            return; // this pause is over: the next attempt runs
        // Each failure showed one box; a new attempt during the pause would show another.
        if (boxes.Count() != static_cast<size_t>(errors))
            ++attemptsInPause;
        // Twenty ticks without a new attempt are taken as proof that the pause holds. The message
        // is then posted, so it is handled from the dialog's loop after this tick has returned,
        // the same way as a real timer message.
        if (++ticksInPause == 20) {
            ++pausesEnded;
            PostMessageW(dialog.GetSafeHwnd(), WM_TIMER, PatchDialog::kRetryTimer, 0);
        }
    });

    EXPECT_TRUE(run.endedBySequence);
    // Error counts 1, 2, 3 and 4 each open one pause. At 5 the tick returns early, so no further
    // pause is counted.
    EXPECT_EQ(pausesEnded, 4) << "a pause after each of the first four failures";
    EXPECT_EQ(attemptsInPause, 0) << "no attempt starts before its pause is over";
    ASSERT_EQ(boxes.Count(), 6u) << "five attempts, then the error list";
    EXPECT_EQ(boxes.Boxes()[5].text, ErrorList(L"Download : File Not Found", 5));
}

TEST_F(PatchSequence, FailureThatClearsUpIsRetriedAndTheUpdateCompletes)
{
    SetInstalledVersion("8");
    m_timing.uiRetryPauseMs = 50; // a real pause, ended by its timer
    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    bool served = false;
    const sRUN_RESULT run = Run(dialog, [&] {
        // The archive appears on the server once the first attempt has failed.
        if (!served && dialog.GetErrorCount() > 0) {
            Serve(9, test::ZipWriter().Add("readme9.txt", "nine"));
            served = true;
        }
    });

    ASSERT_TRUE(run.completed);
    // The number of failures is not fixed. The archive is served from a tick, and the 50 ms pause
    // may end first, so more than one attempt can fail. Five would have stopped the sequence.
    EXPECT_GE(boxes.Count(), 1u);
    EXPECT_LT(boxes.Count(), 5u);
    for (const test::RecordedBox& box : boxes.Boxes())
        EXPECT_EQ(box.text, L"Failed to Access Server Files(WQVN9.zip)\nUnknown Error (Error : 404 )");
    EXPECT_EQ(dialog.GetErrorCount(), 0) << "a patch that unpacks clears the errors";
    EXPECT_EQ(InstalledVersion(), "9");
    EXPECT_EQ(test::ReadFileBytes(m_install / "readme9.txt"), "nine");
}

TEST_F(PatchSequence, InstalledVersionDecidesWhetherPatchingMayStart)
{
    const std::wstring tooOld =
        L"This version is too old to receive patches. \nDo you want to visit the website to get the new version?";
    // Each row is one installation and the box it should lead to. The zero rows are the subtle
    // ones: with newest 0 and minimum 0 a missing file is up to date, but version 0 against newest
    // 9 is too old even though the minimum is 0.
    const struct {
        const char* what;
        std::optional<std::string> installed; // none: no version file
        int minimum;
        int newest;
        bool maintenance;
        std::wstring downloadPage;
        int answer;
        std::wstring box; // empty: no box, the update completes at once
        std::wstring caption;
        unsigned style;
        bool pageOpened;
    } cases[] = {
        {"no file, minimum 0", std::nullopt, 0, 0, false, L"", IDOK, L"", L"", 0, false},
        {"equal to the newest", "9", 0, 9, false, L"", IDOK, L"", L"", 0, false},
        {"no file, minimum 1", std::nullopt, 1, 9, false, L"https://example.com/get", IDOK, tooOld, L"Version Error",
         MB_OKCANCEL, true},
        {"zero", "0", 0, 9, false, L"https://example.com/get", IDCANCEL, tooOld, L"Version Error", MB_OKCANCEL, false},
        {"empty", "", 0, 9, false, L"", IDOK, tooOld, L"Version Error", MB_OKCANCEL, false},
        {"below the minimum, page not a web address", "3", 5, 9, false, L"C:\\Windows\\System32\\calc.exe", IDOK,
         tooOld, L"Version Error", MB_OKCANCEL, false},
        {"above the newest", "10", 0, 9, false, L"", IDOK, L"Incorrect Client Version Information", L"Error", MB_OK,
         false},
        {"maintenance", "6", 0, 9, true, L"", IDOK, L"Back soon. The servers are being updated.", L"Orvanta Launcher",
         MB_OK, false},
    };
    for (const auto& c : cases) {
        // Removing a file that does not exist is no error, so this also works on rows that follow
        // one without a version file.
        fs::remove(m_install / "LauncherLib/vWQVN.ini");
        if (c.installed)
            SetInstalledVersion(*c.installed);
        // Each field that the rows vary is set again in each round, so nothing carries over from
        // the row before.
        m_config.PatchInfo.MinPatchVersion = c.minimum;
        m_config.PatchInfo.PatchVersion = c.newest;
        m_config.ServerInfo.Maintenance = c.maintenance;
        m_config.ServerInfo.Title = L"Back soon.";
        m_config.ServerInfo.Message = L" The servers are being updated.";
        m_config.MainUrl[L"KTX"].GameDownloadUrl = c.downloadPage;

        test::MessageBoxRecorder boxes;
        // Queued before the run, because the box opens inside DoModal where the test cannot step
        // in. On rows without a box the answer goes unused and ends with this round's recorder.
        boxes.QueueAnswer(c.answer);
        PatchDialog dialog;
        const sRUN_RESULT run = Run(dialog);

        if (c.box.empty()) {
            EXPECT_TRUE(run.completed) << c.what;
            EXPECT_EQ(boxes.Count(), 0u) << c.what;
            EXPECT_EQ(dialog.GetStatusText(), L"Update Completed") << c.what;
            EXPECT_TRUE(dialog.GetStartButton().IsButtonEnabled()) << c.what;
        } else {
            EXPECT_TRUE(run.endedBySequence) << c.what;
            // Fatal because the next lines read the first box. It leaves the whole test, so later
            // rows do not run after such a failure.
            ASSERT_EQ(boxes.Count(), 1u) << c.what;
            EXPECT_EQ(boxes.Boxes()[0].text, c.box) << c.what;
            EXPECT_EQ(boxes.Boxes()[0].caption, c.caption) << c.what;
            EXPECT_EQ(boxes.Boxes()[0].style, c.style) << c.what;
            EXPECT_FALSE(dialog.GetStartButton().IsButtonEnabled()) << c.what;
        }
        // A page opens only if the user agrees and the address is a web address: the row with the
        // path to calc.exe is answered with OK and still opens nothing.
        EXPECT_EQ(dialog.openedPages.size(), c.pageOpened ? 1u : 0u) << c.what;
        // The expectation above does not stop the test, so the list is checked again before its
        // first entry is read.
        if (c.pageOpened && !dialog.openedPages.empty()) {
            EXPECT_EQ(dialog.openedPages[0], c.downloadPage) << c.what;
        }
    }
}

TEST_F(PatchSequence, VersionFileIsReadFromTheLauncherFolderWhateverTheWorkingFolder)
{
    SetInstalledVersion("9");
    // Makes a wrong lookup visible. If the file were sought in the working folder, no version
    // would be found, and with a minimum of 5 the box for a too old installation would appear.
    m_config.PatchInfo.MinPatchVersion = 5;
    test::TempDir elsewhere; // no version file here
    // Replaces the fixture's working folder for this test. It is destroyed before elsewhere, so
    // that folder is no longer in use when it is deleted.
    test::ScopedCurrentDirectory startedFromElsewhere(elsewhere.Path());

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    EXPECT_TRUE(run.completed) << "not taken for a too old installation";
    EXPECT_EQ(boxes.Count(), 0u) << (boxes.Count() ? boxes.Boxes()[0].text : L"");
    EXPECT_EQ(dialog.GetLocalVersion(), 9);
}

TEST_F(PatchSequence, PackFailureShowsTheErrorListAndKeepsTheStagingFolder)
{
    // The version equals the newest, so there is nothing to download and the run goes on to
    // packing the staging folder that is already there.
    SetInstalledVersion("9");
    m_install.WriteFile("Pack01/Data/a.dds", "texture");
    fs::remove_all(m_install / "Data"); // the archive cannot be written

    test::MessageBoxRecorder boxes;
    PatchDialog dialog;
    const sRUN_RESULT run = Run(dialog);

    EXPECT_TRUE(run.endedBySequence);
    // Other boxes may come before the error list, so only the last one is compared.
    ASSERT_GE(boxes.Count(), 1u);
    // The list has a single entry: a packing failure stops the sequence at once, unlike a failing
    // patch with its five attempts.
    EXPECT_EQ(boxes.Boxes().back().text, ErrorList(L"Packing : Failed to open the source file", 1));
    EXPECT_TRUE(fs::exists(m_install / "Pack01/Data/a.dds")) << "the next launch packs it again";
    EXPECT_EQ(InstalledVersion(), "9");
}

TEST(PatchTexts, ErrorTextsAndProgressLines)
{
    // The last two rows are codes without a text of their own; they give an empty string.
    const struct {
        int code;
        const wchar_t* text;
    } texts[] = {
        {-1002, L"Download : Failed to open the file"},
        {-1001, L"Download : File Not Found"},
        {-203, L"Compressing : Version Info download Failed"},
        {-202, L"Compressing : Failed to download"},
        {-201, L"Compressing : File Not Found"},
        {-106, L"Compressing : Failed to open the file"},
        {-105, L"Compressing : CRC Error"},
        {-103, L"Compressing : Compressed File Damaged"},
        {-102, L"Compressing : PARAM Error"},
        {-5, L"Packing : Failed to open the source file"},
        {-2001, L""},
        {0, L""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(CVelquistDlg::GetErrorText(t.code), t.text) << t.code;

    // The sizes go in as a unit about a thousand times smaller than the MB shown, and one decimal
    // is kept. The last argument is the number of failures so far, and at 0 the retry part is left
    // out.
    EXPECT_EQ(CVelquistDlg::FormatDownloadText(8, 400, 1200, 0), L"8 Patch Download [0.4MB / 1.2MB]");
    EXPECT_EQ(CVelquistDlg::FormatDownloadText(8, 0, 0, 1), L"8 Patch Download [0.0MB / 0.0MB] [retry:1]")
        << "the next attempt after one failure shows the retry count";
    EXPECT_EQ(CVelquistDlg::FormatUnzipText(7, 0), L"7 Decompressing");
    EXPECT_EQ(CVelquistDlg::FormatUnzipText(7, 2), L"7 Decompressing [retry:2]");
}

TEST(PatchTexts, ErrorRecordHoldsFiveAndTheFifthStops)
{
    // The dialog is never opened here: recording errors and building their text need no window.
    PatchDialog dialog;
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(dialog.RecordError(-1001)) << i;
    // The return value tells whether the sequence may go on. The fifth error is still stored
    // although the answer is false; a sixth is turned away and the count stays at 5.
    EXPECT_FALSE(dialog.RecordError(-103)) << "the fifth";
    EXPECT_FALSE(dialog.RecordError(-103)) << "no free slot";
    EXPECT_EQ(dialog.GetErrorCount(), 5);
    // The index starts at 0, so 4 is the fifth error, while the text below numbers the same entry
    // [5].
    EXPECT_EQ(dialog.GetError(4), -103);
    EXPECT_EQ(dialog.BuildErrorListText(), ErrorList(L"Download : File Not Found", 4) +
                                               L"\n  Error Code [5] : Compressing : Compressed File Damaged");
    dialog.ClearErrors();
    EXPECT_EQ(dialog.GetErrorCount(), 0);
    EXPECT_TRUE(dialog.RecordError(-5));
}

TEST(PatchTexts, OnlyPlainWebAddressesGoToTheShell)
{
    // The scheme is compared without regard to case, and something must follow the slashes. A
    // space, a quote or a tab rejects the whole address, even when it starts like a proper one.
    const struct {
        const wchar_t* address;
        bool web;
    } cases[] = {
        {L"http://example.com/download", true},
        {L"HTTPS://example.com/a?b=c", true},
        {L"http://", false},
        {L"", false},
        {L"C:\\Windows\\System32\\calc.exe", false},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L"http://example.com/ /select,C:\\x", false},
        {L"http://example.com/\"x", false},
        {L"http://example.com/\tx", false},
        {L"\\\\server\\share\\setup.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVelquistDlg::IsWebAddress(c.address), c.web) << std::wstring(c.address).size();
}

} // namespace
