/*
 * Tests the patch worker thread directly, without the dialog. The fixture starts the worker, gives
 * it an internet session and an owner window, and then queues one request at a time for a
 * download, an unzip or a pack, polling the shared progress until a result state appears. Small
 * local servers play the cases an ordinary server cannot, such as a transfer that breaks off,
 * falls silent or runs very slowly. A sampler thread reads the progress alongside the worker to
 * catch inconsistent snapshots. The worker has to be stopped before the session it uses is closed.
 */
#include "launcher/CThreadMng.h"
#include "launcher/CThread_Data.h"
#include "launcher/PackStaging.h"

#include "CannedHttpServer.h"
#include "LoopbackHttp.h"
#include "ScopedNetworkSettings.h"
#include "SilentHttpServer.h"
#include "ZipWriter.h"
#include "support/LoopbackListener.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Gives repeatable bytes that depend on their position: byte 7 is (7 * 131 + 1) & 0xFF = 150. The
// i / 7 term stretches the repeat from 256 bytes to 896, which divides no power of two, so a block
// of such a size that was swapped or written twice shows up in a comparison.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

std::string ReadVersionFile(const fs::path& folder)
{
    wchar_t value[32] = {};
    // A missing file, section or key gives "(none)". The path must be a full one, since a bare
    // name would be looked up in the Windows folder.
    GetPrivateProfileStringW(L"VERSION", L"version", L"(none)", value, 32, (folder / "LauncherLib/vWQVN.ini").c_str());
    const std::wstring wide(value);
    return std::string(wide.begin(), wide.end());
}

// Reads the worker's progress from another thread for as long as it lives, and remembers every
// snapshot that was not consistent: a done count above a known total, or a count that went back.
class ProgressSampler
{
public:
    // The thread keeps a reference to the worker, so the sampler must be stopped before the worker
    // is destroyed.
    explicit ProgressSampler(const CThread_Data& worker)
        : m_thread([this, &worker] {
              int lastDone = 0, lastTotal = 0;
              // Spins without a pause to catch as many intermediate states as it can.
              while (!m_stop.load()) {
                  const sWORK_PROGRESS progress = worker.GetProgress();
                  ++m_samples;
                  // An unchanged total is taken to mean the same request. A drop from 200 to 100
                  // of 300 is then counted as bad, while a drop that comes with a new total is
                  // just the next request starting over.
                  const bool sameRequest = progress.nTotal == lastTotal;
                  if (progress.nDone < 0 || (progress.nTotal > 0 && progress.nDone > progress.nTotal) ||
                      (sameRequest && progress.nTotal > 0 && progress.nDone < lastDone))
                      ++m_bad;
                  lastDone = progress.nDone;
                  lastTotal = progress.nTotal;
              }
          })
    {
    }
    ~ProgressSampler() { Stop(); }
    // May be called more than once. A test calls it to get final counts before checking them, and
    // the destructor calls it again; joinable is false by then, so the second call does not join.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Bad() const { return m_bad.load(); }
    int Samples() const { return m_samples.load(); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_bad{0};
    std::atomic<int> m_samples{0};
    // Declared last so that the flag and the counters are initialised before the thread starts to
    // use them.
    std::thread m_thread;
};

// An HTTP server on 127.0.0.1 that announces a large body and then sends it a little at a time, for
// as long as the client reads: a download that is still running when the test acts.
class TrickleHttpServer
{
public:
    TrickleHttpServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        uint16_t port = 0;
        m_listener = test::ListenOnLoopback(port, 1);
        // If listening fails, no thread is started and the port stays 0, so a download from this
        // address cannot get under way and the test fails at its own check.
        if (m_listener != INVALID_SOCKET) {
            m_port = port;
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~TrickleHttpServer()
    {
        // The order matters. The flag ends the sending loop, closing the listener releases an
        // accept that still waits for a client, and only then can the join return. Winsock is
        // given up last, after the thread has made its final socket call.
        m_stopping = true;
        closesocket(m_listener);
        if (m_thread.joinable())
            m_thread.join();
        WSACleanup();
    }
    std::wstring Url() const { return L"http://127.0.0.1:" + std::to_wstring(m_port) + L"/WQVN7.zip"; }
    bool SentWholeBody() const { return m_sentAll.load(); }

private:
    // Sent as 10,000 pieces of 1000 bytes with a 2 ms sleep after each, so the whole body takes
    // about 20 seconds or more, which leaves ample time to stop the worker in between.
    static constexpr int kBodySize = 10 * 1000 * 1000;
    void Serve()
    {
        const SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        char request[1024];
        // The request is read but not examined: whatever is asked for gets the same answer.
        recv(client, request, sizeof request, 0);
        const std::string head =
            "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kBodySize) + "\r\nConnection: close\r\n\r\n";
        send(client, head.data(), static_cast<int>(head.size()), 0);
        const std::string piece(1000, 'p');
        int sent = 0;
        // Ends when the test stops the server, when the body is complete, or when send fails
        // because the client has closed the connection.
        while (!m_stopping && sent < kBodySize && send(client, piece.data(), 1000, 0) == 1000) {
            sent += 1000;
            Sleep(2);
        }
        m_sentAll = sent >= kBodySize;
        closesocket(client);
    }

    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_sentAll{false};
    std::thread m_thread;
};

// The worker thread "Data" as the dialog runs it, with an internet session and short pauses; requests
// are queued the way the dialog queues them.
class PatchWorker : public testing::Test
{
protected:
    // Session and owner window are set before the first request is queued, because the worker uses
    // them while it handles one.
    void SetUp() override
    {
        sPATCH_TIMING timing;
        timing.uiWorkerIdleMs = 2;
        timing.uiUnzipDelayMs = 0;
        ASSERT_TRUE(CreateThreadMng(timing));
        EXPECT_FALSE(CreateThreadMng(timing)) << "one worker at a time";
        // Borrowed from the thread manager and not owned. It must not be used after
        // DestroyThreadMng.
        m_pWorker = g_pThreadMng->GetData();
        ASSERT_NE(m_pWorker, nullptr);
        m_hSession = InternetOpenW(L"QVN", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(m_hSession, nullptr);
        m_pWorker->SetSession(m_hSession);
        m_pWorker->SetOwnerWindow(m_owner.Handle());
        EXPECT_EQ(m_pWorker->GetProgress().nState, CThread_Data::STATE_HELD) << "nothing is taken before a request";
    }
    void TearDown() override
    {
        // The worker goes first, since it may still be using the session handle that is closed
        // below. In the test that stops a download this is the second call, so it has to cope with
        // a manager that is already gone.
        DestroyThreadMng();
        EXPECT_EQ(g_pThreadMng, nullptr);
        if (m_hSession)
            InternetCloseHandle(m_hSession);
    }

    // Queues the request and waits until the worker has left it with a result (a state of -2 or below).
    sWORK_PROGRESS Run(const sTHREAD_INPUT& request)
    {
        // Without this the result of the previous request would still be in place, and the loop
        // below would return it at once as the result of the new one.
        m_pWorker->SetState(CThread_Data::STATE_HELD);
        m_pWorker->PushRequest(request);
        const DWORD deadline = GetTickCount() + 30000; // a guard against a hang, not a timing check
        for (;;) {
            const sWORK_PROGRESS progress = m_pWorker->GetProgress();
            // Result states are negative numbers from -2 downwards, so one comparison covers
            // success and failure alike. If the deadline passes, the unfinished progress is
            // returned and the caller's check of the state fails.
            if (progress.nState <= CThread_Data::STATE_UNZIP_DONE || GetTickCount() > deadline)
                return progress;
            Sleep(1);
        }
    }
    // Here the path names the local file to write. For an unzip it names only the folder.
    sWORK_PROGRESS Download(const std::wstring& url, const fs::path& local)
    {
        sTHREAD_INPUT request;
        request.nType = sTHREAD_INPUT::TYPE_DOWNLOAD;
        request.nId = 9001;
        request.strUrl = url;
        request.strPath = local.wstring();
        request.nPatchNumber = 7;
        return Run(request);
    }
    // The patch number travels in nId, and the archive is found from it: patch 7 stands for
    // WQVN7.zip in the given folder, which is passed with its trailing backslash.
    sWORK_PROGRESS Unzip(int patch)
    {
        sTHREAD_INPUT request;
        request.nType = sTHREAD_INPUT::TYPE_UNZIP;
        request.nId = patch;
        request.strPath = m_folder.Path().wstring() + L"\\";
        return Run(request);
    }
    // The staging folder is a relative path, so the caller must first make the launcher folder the
    // working folder.
    sWORK_PROGRESS Pack()
    {
        sTHREAD_INPUT request;
        request.nType = sTHREAD_INPUT::TYPE_PACK;
        request.strPath = L"Pack01";
        return Run(request);
    }

    test::TempDir m_folder; // the launcher folder
    test::TestWindow m_owner; // stands for the launcher window
    CThread_Data* m_pWorker = nullptr;
    HINTERNET m_hSession = nullptr;
};

TEST_F(PatchWorker, DownloadWritesTheArchiveAndCountsEveryByte)
{
    test::LoopbackHttp http("PatchWorker-download");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    // 3 * 1,048,576 + 17 = 3,145,745 bytes. The odd 17 make the last chunk a short one.
    const std::string body = Pattern(3 * 1024 * 1024 + 17); // many chunks
    http.WriteFile("WQVN7.zip", body);
    const fs::path local = m_folder / "WQVN7.zip";
    // More than 5,000,000 bytes, so longer than the new archive. If the file were opened without
    // being cut to zero length, the old tail would remain and the comparison would fail.
    m_folder.WriteFile("WQVN7.zip", "an older, longer file that must not survive " + std::string(5000000, 'x'));

    ProgressSampler sampler(*m_pWorker);
    const sWORK_PROGRESS result = Download(http.Url("WQVN7.zip"), local);
    // Waits for the sampling thread to end, so the counts checked below no longer change.
    sampler.Stop();

    EXPECT_EQ(result.nState, CThread_Data::STATE_DOWNLOAD_DONE);
    EXPECT_EQ(result.nTotal, static_cast<int>(body.size()));
    EXPECT_EQ(result.nDone, static_cast<int>(body.size()));
    EXPECT_EQ(test::ReadFileBytes(local), body);
    EXPECT_GT(sampler.Samples(), 0);
    EXPECT_EQ(sampler.Bad(), 0) << "done never above total and never going back";
}

TEST_F(PatchWorker, MissingArchiveShowsTheServerBoxAndFails)
{
    test::LoopbackHttp http("PatchWorker-404");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    test::MessageBoxRecorder boxes;
    const fs::path local = m_folder / "WQVN5.zip";

    EXPECT_EQ(Download(http.Url("WQVN5.zip"), local).nState, CThread_Data::ERROR_URL);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"Failed to Access Server Files(WQVN5.zip)\nUnknown Error (Error : 404 )");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
    EXPECT_EQ(boxes.Boxes()[0].style, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(boxes.Boxes()[0].owner, m_owner.Handle()) << "in front of the launcher window, not behind it";
    EXPECT_FALSE(fs::exists(local));

    // No server answers at this address. The box belongs to an error reply from a server, such as
    // the 404 above, so the count stays at 1.
    EXPECT_EQ(Download(L"http://127.0.0.1:1/WQVN5.zip", local).nState, CThread_Data::ERROR_URL);
    EXPECT_EQ(boxes.Count(), 1u) << "an address that cannot be opened fails without a box";
}

TEST_F(PatchWorker, TransferShorterThanAnnouncedFailsAndLeavesNoFile)
{
    // The first row announces 1000 bytes and sends 10, which counts as broken off. Without an
    // announced length there is nothing to compare with, so the same 10 bytes are accepted and the
    // total stays 0.
    const struct {
        const char* what;
        std::string response;
        int state;
        int total;
        std::string file; // empty: no file
    } cases[] = {
        {"broken off", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789",
         CThread_Data::ERROR_URL, 1000, ""},
        {"no length announced", "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n0123456789", CThread_Data::STATE_DOWNLOAD_DONE,
         0, "0123456789"},
        {"complete", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789",
         CThread_Data::STATE_DOWNLOAD_DONE, 10, "0123456789"},
    };
    for (const auto& c : cases) {
        test::CannedHttpServer server(c.response);
        ASSERT_TRUE(server.IsListening());
        const fs::path local = m_folder / "WQVN8.zip";
        const sWORK_PROGRESS result = Download(server.Url(L"/WQVN8.zip"), local);
        EXPECT_EQ(result.nState, c.state) << c.what;
        EXPECT_EQ(result.nTotal, c.total) << c.what << ": the announced size, 0 when none";
        if (c.file.empty()) {
            EXPECT_FALSE(fs::exists(local)) << c.what << ": a half archive never looks like a whole one";
        } else {
            EXPECT_EQ(test::ReadFileBytes(local), c.file) << c.what;
        }
        // Gives the next row an empty place, so that a file found there comes from its own
        // download. Removing a file that is not there is no error.
        fs::remove(local);
    }
}

TEST_F(PatchWorker, SilentServerFailsTheDownloadOnceTheLimitHasPassed)
{
    test::ScopedNetworkSettings limits(500);
    // The silence falls at two different points: before any reply, and after 5000 of the 100000
    // announced bytes. Waiting for the reply and reading the body must both respect the limit.
    const struct {
        const char* what;
        std::string sent;
    } cases[] = {
        {"no answer at all", ""},
        {"head and part of the body, then silence",
         "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'z')},
    };
    for (const auto& c : cases) {
        test::SilentHttpServer server(c.sent);
        ASSERT_TRUE(server.IsListening());
        const fs::path local = m_folder / "WQVN7.zip";
        test::MessageBoxRecorder boxes;
        // Run's own guard (30 s) is far above the limit: reaching it means the download hung.
        EXPECT_EQ(Download(server.Url(L"/WQVN7.zip"), local).nState, CThread_Data::ERROR_URL) << c.what;
        EXPECT_FALSE(fs::exists(local)) << c.what;
        EXPECT_EQ(boxes.Count(), 0u) << c.what << ": like an unreachable server";
    }
}

TEST_F(PatchWorker, StopDuringADownloadAbandonsItAndLeavesNoFile)
{
    TrickleHttpServer server;
    const fs::path local = m_folder / "WQVN7.zip";
    // Queued by hand and not through Download, because that waits for a result while this test has
    // to act in the middle of the transfer.
    sTHREAD_INPUT request;
    request.nType = sTHREAD_INPUT::TYPE_DOWNLOAD;
    request.nId = 9001;
    request.strUrl = server.Url();
    request.strPath = local.wstring();
    m_pWorker->SetState(CThread_Data::STATE_HELD);
    m_pWorker->PushRequest(request);
    const DWORD deadline = GetTickCount() + 30000;
    // Waits for the first counted bytes. Stopping earlier could hit a request that has not
    // started, and then a missing file would prove nothing.
    while (m_pWorker->GetProgress().nDone == 0 && GetTickCount() < deadline)
        Sleep(1);
    ASSERT_GT(m_pWorker->GetProgress().nDone, 0) << "the download is under way";

    // From here on m_pWorker is dangling, so the checks below look only at the global pointer, the
    // server and the disk.
    DestroyThreadMng(); // the window closes
    EXPECT_EQ(g_pThreadMng, nullptr);
    EXPECT_FALSE(server.SentWholeBody()) << "the worker did not wait for the whole archive";
    EXPECT_FALSE(fs::exists(local)) << "no half archive is left behind";
}

TEST_F(PatchWorker, UnzipReplacesReadOnlyFilesRecordsThePatchAndDeletesTheArchive)
{
    m_folder.WriteFile("Config.ini", "old");
    // Both attributes get in the way of a plain overwrite on Windows: a read-only file cannot be
    // opened for writing, and creating over a hidden file fails unless the hidden attribute is
    // asked for again.
    SetFileAttributesW((m_folder / "Config.ini").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    test::ZipWriter zip;
    zip.Add("Config.ini", "new");
    zip.Add("Pack01/Data/Model/a.nif", "model");
    zip.Add({.name = "big.bin", .data = Pattern(300000), .deflate = true});
    m_folder.WriteFile("WQVN7.zip", zip.Build());

    ProgressSampler sampler(*m_pWorker);
    const sWORK_PROGRESS result = Unzip(7);
    sampler.Stop();

    EXPECT_EQ(result.nState, CThread_Data::STATE_UNZIP_DONE);
    // Three items at 100 each make 300. The progress counts items, not bytes, so the 300000 byte
    // file weighs as much as the tiny ones.
    EXPECT_EQ(result.nTotal, 300) << "100 per item";
    EXPECT_EQ(result.nDone, 300);
    EXPECT_EQ(sampler.Bad(), 0);
    EXPECT_EQ(test::ReadFileBytes(m_folder / "Config.ini"), "new");
    EXPECT_EQ(test::ReadFileBytes(m_folder / "Pack01/Data/Model/a.nif"), "model");
    EXPECT_EQ(test::ReadFileBytes(m_folder / "big.bin"), Pattern(300000));
    EXPECT_FALSE(fs::exists(m_folder / "WQVN7.zip"));
    EXPECT_EQ(ReadVersionFile(m_folder.Path()), "7") << "the version folder is made when missing";
}

TEST_F(PatchWorker, UnzipFailureKeepsTheRecordedPatchAndNamesTheItem)
{
    // Has to match character for character the path that the worker shows in its box.
    const std::wstring archivePath = m_folder.Path().wstring() + L"\\WQVN7.zip";
    const struct {
        const char* what;
        std::string archive; // empty: no archive at all
        int state;
        std::wstring box;
    } cases[] = {
        {"missing archive", "", CThread_Data::ERROR_UNZIP_OPEN,
         L"Zip File Open False( " + archivePath + L" )"},
        {"not an archive", "plain text", CThread_Data::ERROR_UNZIP_OPEN,
         L"Zip File Open False( " + archivePath + L" )"},
        {"damaged item",
         test::ZipWriter().Add("good.txt", "fine").Add({.name = "bad.txt", .data = "payload", .crc = 1u}).Build(),
         CThread_Data::ERROR_UNZIP_ITEM, L"UnZip File False ( bad.txt )"},
        {"name climbing out", test::ZipWriter().Add("../outside.txt", "escaped").Build(), CThread_Data::ERROR_UNZIP_ITEM,
         L"UnZip File False ( ../outside.txt )"},
    };
    for (const auto& c : cases) {
        m_folder.WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nversion=6\r\n");
        // The first row writes no archive. Later rows start without a leftover, because each round
        // ends by checking that the worker has deleted the one before.
        if (!c.archive.empty())
            m_folder.WriteFile("WQVN7.zip", c.archive);
        test::MessageBoxRecorder boxes;

        EXPECT_EQ(Unzip(7).nState, c.state) << c.what;
        ASSERT_EQ(boxes.Count(), 1u) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].text, c.box) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].caption, L"CsMessage") << c.what;
        EXPECT_EQ(boxes.Boxes()[0].owner, m_owner.Handle()) << c.what;
        EXPECT_EQ(ReadVersionFile(m_folder.Path()), "6") << c.what << ": a patch not applied is not recorded";
        // The parent of the launcher folder is where ../outside.txt would land if the name were
        // followed.
        EXPECT_FALSE(fs::exists(m_folder.Path().parent_path() / "outside.txt")) << c.what;
        EXPECT_FALSE(fs::exists(m_folder / "WQVN7.zip")) << c.what << ": no damaged archive is left; a retry downloads it again";
    }
}

TEST_F(PatchWorker, PackFoldsTheStagingFolderOrReportsItsFailure)
{
    test::ScopedCurrentDirectory inFolder(m_folder.Path());
    fs::create_directories(m_folder / "Data");
    m_folder.WriteFile("Pack01/Data/a.dds", "texture");
    // Lies beside the Data folder inside staging, so it is listed and counted but does not go into
    // the archive.
    m_folder.WriteFile("Pack01/readme.txt", "not packed");

    const sWORK_PROGRESS packed = Pack();
    EXPECT_EQ(packed.nState, CThread_Data::STATE_PACK_DONE);
    EXPECT_EQ(packed.nTotal, 2) << "every listed file counts";
    // Two files are listed and only the first is packed, so the count stops at 1 of 2 although the
    // request has succeeded. A reader of the progress must rely on the state and not wait for done
    // to reach the total.
    EXPECT_EQ(packed.nDone, 1) << "the number of the last file added";
    EXPECT_FALSE(fs::exists(m_folder / "Pack01"));
    EXPECT_TRUE(fs::exists(m_folder / "Data/Pack01.hf"));

    // The first pack removed the staging folder, so it is built anew for the failing run.
    m_folder.WriteFile("Pack01/Data/b.dds", "texture");
    fs::remove_all(m_folder / "Data"); // nowhere to write the archive
    // Catches any box the failure may open, so that the test cannot hang on one. How many appear
    // is not checked.
    test::MessageBoxRecorder boxes;
    EXPECT_EQ(Pack().nState, CThread_Data::STATE_PACK_FAILED);
    EXPECT_TRUE(fs::exists(m_folder / "Pack01/Data/b.dds")) << "kept for the next launch";
}

} // namespace
