/*
 * Exercises the fetch of the launcher's configuration over loopback HTTP, from the address setting
 * to the parsed sCONFIG_INFO and the message box shown on failure. The server address is kept
 * outside the tests and outlives each of them, so it is saved, pointed at a local server and put
 * back. Failure cases fetch twice: HttpGetToString pins the transport result, then DownloadConfig
 * shows what the user gets. The last test does the same against a server that falls silent, under
 * a short time limit.
 */
#include "launcher/ConfigDownload.h"
#include "launcher/HttpGet.h"
#include "launcher/sCONFIG_INFO.h"

#include "ConfigDocument.h"
#include "LoopbackHttp.h"
#include "ScopedNetworkSettings.h"
#include "SilentHttpServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

constexpr char kConfigPath[] = "pelko/cdn/qvn/Live/Configuration/KTX/QVN_Configuration_V2.json";
constexpr wchar_t kSecondMessage[] = L"Failed to receive the version info. \nPlease check your internet connection.";

// Points the configuration address at this test's folder of the loopback server for its lifetime.
class ConfigDownload : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(m_http.IsAvailable()) << m_http.Problem();
        m_previousServer = GetConfigServerAddress();
        SetConfigServerAddress(m_http.Base());
    }
    void TearDown() override { SetConfigServerAddress(m_previousServer); }

    void Serve(const std::string& document) { m_http.WriteFile(kConfigPath, document); }

    // Built together with the fixture object, when GoogleTest already knows the running test, so
    // its name can be passed here.
    test::LoopbackHttp m_http{testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::wstring m_previousServer;
};

TEST_F(ConfigDownload, AddressIsTheServerSettingPlusTheFixedPath)
{
    // The setting ends in a slash and the expected address has a single one before "pelko", so
    // joining the two must not double it.
    SetConfigServerAddress(L"http://config.example/");
    EXPECT_EQ(GetConfigurationUrl(), L"http://config.example/pelko/cdn/qvn/Live/Configuration/KTX/QVN_Configuration_V2.json");
}

TEST_F(ConfigDownload, SettingsFileBesideTheLauncherChoosesTheServerOnlyWhenItNamesOne)
{
    test::TempDir folder;
    const std::wstring launcherFolder = folder.Path().wstring() + L"\\";
    SetConfigServerAddress(L"http://before.example");

    // The three loads act on the same setting in turn: with no file, and then with an empty Server
    // value, the earlier address stays, and the third load replaces it.
    LoadConfigServerSetting(launcherFolder); // no Velquist.ini at all
    EXPECT_EQ(GetConfigServerAddress(), L"http://before.example");

    folder.WriteFile("Velquist.ini", "[Configuration]\r\nServer=\r\n");
    LoadConfigServerSetting(launcherFolder);
    EXPECT_EQ(GetConfigServerAddress(), L"http://before.example") << "an empty value keeps the server";

    folder.WriteFile("Velquist.ini", "[UpdateManager]\r\nPassPhrase=x\r\n[Configuration]\r\nServer=http://127.0.0.1:8080/\r\n");
    LoadConfigServerSetting(launcherFolder);
    EXPECT_EQ(GetConfigurationUrl(), L"http://127.0.0.1:8080/pelko/cdn/qvn/Live/Configuration/KTX/QVN_Configuration_V2.json");
}

TEST_F(ConfigDownload, CompleteDocumentIsFetchedAndParsed)
{
    Serve(test::WriteJson(test::CompleteConfigDocument()));
    test::MessageBoxRecorder boxes;
    sCONFIG_INFO config;
    ASSERT_TRUE(DownloadConfig(config));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(config.IsOpen());
    EXPECT_EQ(config.GetPatchVersion(), 9);
    // These are the two characters that the document holds as UTF-8 bytes, so the check covers the
    // conversion to wide text, with the closing space kept.
    EXPECT_EQ(config.GetMaintenanceTitle(), L"\uC810\uAC80 ");
    // Launcher builds up to 10 need manager 4 and builds up to 20 need manager 5, so 15 gives 5.
    // Build 25 is above both limits and gets UMInfo's CurrentVersion, 6.
    EXPECT_EQ(config.GetRequiredUmVersion(15), 5u);
    EXPECT_EQ(config.GetRequiredUmVersion(25), 6u);
    EXPECT_EQ(config.GetMainPageUrl(L"KTX"), L"ktx-MainPageUrl");
}

// Maintenance is an answer and not a failure: DownloadConfig returns true without a box, and the
// caller learns of the closed state from IsOpen. The text "false" counts as true because it is a
// string that is not empty.
TEST_F(ConfigDownload, MaintenanceIsASuccessfulFetch)
{
    for (const char* variant : {"no ServerInfo", "Maintenance as the text false"}) {
        Json::Value doc = test::CompleteConfigDocument();
        if (std::string(variant) == "no ServerInfo")
            doc.removeMember("ServerInfo");
        else
            doc["ServerInfo"]["Maintenance"] = "false";
        Serve(test::WriteJson(doc));
        test::MessageBoxRecorder boxes;
        sCONFIG_INFO config;
        EXPECT_TRUE(DownloadConfig(config)) << variant;
        EXPECT_FALSE(config.IsOpen()) << variant;
        EXPECT_EQ(boxes.Count(), 0u) << variant;
    }
}

// Covers failures of the transfer and documents that arrive but cannot be used. For the last three
// cases the transfer reports HTTP_RESULT_OK, so the refusal comes from the parsing, yet the user
// reads the same message.
TEST_F(ConfigDownload, FailuresShowWhyAndFail)
{
    const struct {
        const char* what;
        std::optional<std::string> document;  // none: nothing served (404)
        int httpResult;
    } cases[] = {
        {"missing document", std::nullopt, HTTP_RESULT_BAD_STATUS},
        {"empty document", "", HTTP_RESULT_NO_DATA},
        {"incomplete document", "{\"PatchInfo\": {\"MinPatchVersion\": 1, \"PatchVersion\": 2}}", HTTP_RESULT_OK},
        {"not JSON", "<html>gateway</html>", HTTP_RESULT_OK},
        {"nested beyond the reader's limit", std::string(2000, '[') + std::string(2000, ']'), HTTP_RESULT_OK},
    };
    for (const auto& c : cases) {
        // Each case gets its own server object, named by its index: &c - cases runs from 0 to 4,
        // which works because c is a reference into the array.
        test::LoopbackHttp own(std::string("FailuresShowWhyAndFail-") + std::to_string(&c - cases));
        SetConfigServerAddress(own.Base());
        // No value means that no file is written, while the empty string writes a file of zero
        // bytes. The first ends in a bad status, the second in a result without data.
        if (c.document)
            own.WriteFile(kConfigPath, *c.document);

        std::string text;
        EXPECT_EQ(HttpGetToString(GetConfigurationUrl().c_str(), text), c.httpResult) << c.what;

        // Created after the plain fetch and anew in each pass, so the one box counted below
        // belongs to this DownloadConfig call.
        test::MessageBoxRecorder boxes;
        sCONFIG_INFO config;
        EXPECT_FALSE(DownloadConfig(config)) << c.what;
        ASSERT_EQ(boxes.Count(), 1u) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].text, kSecondMessage) << c.what;
        // The low four bits of a box style hold the set of buttons, so an icon flag has no effect
        // on this comparison.
        EXPECT_EQ(boxes.Boxes()[0].style & 0xF, static_cast<unsigned>(MB_OK)) << c.what;
    }
}

TEST_F(ConfigDownload, UnreachableServerFailsWithTheSecondMessage)
{
    SetConfigServerAddress(L"http://127.0.0.1:1");  // nothing listens on port 1
    std::string text;
    EXPECT_EQ(HttpGetToString(GetConfigurationUrl().c_str(), text), HTTP_RESULT_NO_URL);
    test::MessageBoxRecorder boxes;
    sCONFIG_INFO config;
    EXPECT_FALSE(DownloadConfig(config));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, kSecondMessage);
}

} // namespace

namespace {

// A server that accepts and then never answers (or answers its head and then stops) ends the fetch in
// the same message as an unreachable one, once the receive limit has passed: never a wait for ever.
TEST(ConfigDownloadLimits, SilentServerEndsInTheUnreachableMessageWithinTheLimit)
{
    // With 500 ms here, the bound below comes to 500 * 20 = 10000 ms for each of the two fetches.
    constexpr uint32_t kLimitMs = 500;
    // A bound far above the limit, so a slow machine does not fail it; without limits the fetch never ends.
    constexpr auto kBound = std::chrono::milliseconds(kLimitMs * 20);
    const struct {
        const char* what;
        // What the server sends before it falls silent. The second case announces a body of 100
        // bytes and delivers 7, so the fetch has a status and some data but ends short.
        std::string sent;
        int httpResult;
    } cases[] = {
        {"no answer at all", "", HTTP_RESULT_NO_URL},
        {"head, then silence", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"Patch", HTTP_RESULT_TRUNCATED},
    };
    for (const auto& c : cases) {
        test::SilentHttpServer server(c.sent);
        ASSERT_TRUE(server.IsListening());
        test::ScopedNetworkSettings limits(kLimitMs);
        const std::wstring previous = GetConfigServerAddress();
        SetConfigServerAddress(server.Base());

        std::string text;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(HttpGetToString(GetConfigurationUrl().c_str(), text), c.httpResult) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << c.what;

        test::MessageBoxRecorder boxes;
        sCONFIG_INFO config;
        start = std::chrono::steady_clock::now();
        EXPECT_FALSE(DownloadConfig(config)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, kBound) << c.what;
        ASSERT_EQ(boxes.Count(), 1u) << c.what;
        EXPECT_EQ(boxes.Boxes()[0].text, kSecondMessage) << c.what << ": the same message as an unreachable server";
        // Shows that the server was reached, which tells this case apart from a refused connection
        // with the same message.
        EXPECT_GE(server.Connections(), 1) << c.what;
        // This test has no fixture to restore the address, so each pass puts it back itself.
        SetConfigServerAddress(previous);
    }
}

} // namespace
