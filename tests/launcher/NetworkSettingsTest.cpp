/*
 * Checks that ReadNetworkSettings takes a key's value when it is a whole number from 1 to 600000
 * and keeps the built-in default otherwise. The tests hand it a folder with no settings file, with
 * a generated one and with the shipped one, and compare the result with a default-constructed
 * struct. The shipped file must repeat those defaults, so a changed default has to be changed in
 * both places.
 */
#include "launcher/NetworkSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

std::wstring FolderOf(const test::TempDir& folder)
{
    return folder.Path().wstring() + L"\\";
}

TEST(NetworkSettings, DefaultsAreBoundedAndTheRetryPausesAFewSeconds)
{
    const sNETWORK_SETTINGS defaults;
    for (const uint32_t limit : {defaults.uiConnectTimeoutMs, defaults.uiSendTimeoutMs, defaults.uiReceiveTimeoutMs}) {
        EXPECT_GE(limit, 1000u);
        EXPECT_LE(limit, 30000u) << "a player waits no longer than this for a silent server";
    }
    EXPECT_GE(defaults.uiRetryPauseMs, 1000u);
    EXPECT_LE(defaults.uiRetryPauseMs, 10000u);

    test::TempDir folder; // no Velquist.ini at all
    const sNETWORK_SETTINGS read = ReadNetworkSettings(FolderOf(folder));
    EXPECT_EQ(read.uiConnectTimeoutMs, defaults.uiConnectTimeoutMs);
    EXPECT_EQ(read.uiReceiveTimeoutMs, defaults.uiReceiveTimeoutMs);
    EXPECT_EQ(read.uiRetryPauseMs, defaults.uiRetryPauseMs);
}

TEST(NetworkSettings, SettingsFileOverridesOnlyWithWholeNumbersInRange)
{
    const sNETWORK_SETTINGS defaults;
    const struct {
        const char* value;
        // Zero can stand for "default" because 0 is itself outside the accepted range.
        uint32_t expected; // 0: the default stays
    } cases[] = {
        {"2500", 2500}, {"1", 1}, {"600000", 600000}, {"600001", 0}, {"0", 0},
        {"-5", 0},      {"12s", 0}, {"", 0},         {"4 0", 0},     {"99999999999", 0},
    };
    for (const auto& c : cases) {
        test::TempDir folder;
        // All four keys get the same text, so one row tests each field: "2500" must give 2500 four
        // times, "600001" must leave four defaults.
        folder.WriteFile("Velquist.ini", std::string("[Network]\r\nConnectTimeoutMs=") + c.value +
                                             "\r\nSendTimeoutMs=" + c.value + "\r\nReceiveTimeoutMs=" + c.value +
                                             "\r\nRetryPauseMs=" + c.value + "\r\n");
        const sNETWORK_SETTINGS read = ReadNetworkSettings(FolderOf(folder));
        EXPECT_EQ(read.uiConnectTimeoutMs, c.expected ? c.expected : defaults.uiConnectTimeoutMs) << c.value;
        EXPECT_EQ(read.uiSendTimeoutMs, c.expected ? c.expected : defaults.uiSendTimeoutMs) << c.value;
        EXPECT_EQ(read.uiReceiveTimeoutMs, c.expected ? c.expected : defaults.uiReceiveTimeoutMs) << c.value;
        EXPECT_EQ(read.uiRetryPauseMs, c.expected ? c.expected : defaults.uiRetryPauseMs) << c.value;
    }
}

TEST(NetworkSettings, ShippedSettingsFileStatesTheDefaults)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // The + 1 keeps the backslash: "C:\t\x.exe" becomes "C:\t\".
    folder.resize(folder.find_last_of(L'\\') + 1); // Velquist.ini is copied beside the tests

    wchar_t value[32] = {};
    // Read raw first, because a missing file or section would also yield the defaults and the
    // comparisons below would then pass without proving anything.
    GetPrivateProfileStringW(kNetworkSection, L"ReceiveTimeoutMs", L"", value, 32, (folder + L"Velquist.ini").c_str());
    ASSERT_NE(value[0], L'\0') << "the shipped file names the section and its keys";
    const sNETWORK_SETTINGS shipped = ReadNetworkSettings(folder);
    const sNETWORK_SETTINGS defaults;
    EXPECT_EQ(shipped.uiConnectTimeoutMs, defaults.uiConnectTimeoutMs);
    EXPECT_EQ(shipped.uiSendTimeoutMs, defaults.uiSendTimeoutMs);
    EXPECT_EQ(shipped.uiReceiveTimeoutMs, defaults.uiReceiveTimeoutMs);
    EXPECT_EQ(shipped.uiRetryPauseMs, defaults.uiRetryPauseMs);
}

} // namespace
