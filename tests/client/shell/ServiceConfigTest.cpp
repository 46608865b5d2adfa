/*
 * Checks how the service configuration turns a service type, language, channel code and server
 * list into the values the client asks for: archive names, web pages, password kind, font and slot
 * counts. One object keeps its state between calls, so several tests set a second type or code on
 * purpose, to see what is replaced and what stays. Expected pages are built from the edition
 * tables instead of being written out. The last fixture covers the account server's address, which
 * an ini file in the working folder can override, and reads the log to see that each override is
 * reported.
 */
#include "client/shell/CServiceConfig.h"
#include "client/shell/ServiceEditions.h"
#include "client/shell/cResist.h"

#include "base/CsLogFile.h"
#include "net/ServerTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Widens character by character, which is right only for ASCII such as the page addresses.
std::wstring Widen(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

// The address a page of the editions' table gets: scheme, the host of its host type, path.
std::string PageOf(int32_t type, eSERVICE_PAGE page)
{
    // The host comes from the row's nHostType, which may differ from the type asked for. The first
    // row matching both type and page wins.
    for (const sSERVICE_PAGE_ROW& row : kServicePages) {
        if (row.nType == type && row.ePage == page)
            return std::string(row.szScheme) + "://" + kServiceTypes[static_cast<size_t>(row.nHostType)].szWebHost +
                   row.szPath;
    }
    // No real address equals this text, so a missing table row makes the comparison fail.
    return "<none>";
}

TEST(CServiceConfig, AFreshObjectIsEmptyAndOwnsTheGlobalPointer)
{
    {
        // The inner scope ends the object's life before the last check, which shows that the
        // destructor clears the global pointer.
        CServiceConfig config;
        EXPECT_EQ(&config, g_pServiceConfig);
        EXPECT_EQ(0, config.GetServiceType());
        EXPECT_EQ(0, config.GetLanguage());
        EXPECT_EQ(0, config.GetPasswordKind());
        EXPECT_TRUE(config.GetServerList().empty());
        EXPECT_EQ(0, config.GetCurrentServerID());
        EXPECT_STREQ(L"", config.GetCurrentServerName());
        EXPECT_STREQ("", config.GetBaseArchiveName());
        EXPECT_STREQ("", config.GetFontPath());
        EXPECT_FALSE(config.AsksSecondPasswordRegistration());
    }
    EXPECT_EQ(nullptr, g_pServiceConfig);
}

// A second SetServiceType on the same object replaces only what the new type defines. The home
// page and the prompt flag of type 2 therefore remain under type 3.
TEST(CServiceConfig, TypeTwoThenThreeKeepsWhatTypeThreeDoesNotName)
{
    CServiceConfig config;
    config.SetServiceType(2);
    EXPECT_STREQ("Data\\Pack01", config.GetBaseArchiveName());
    EXPECT_STREQ("Data\\Pack03", config.GetEditionArchiveName());
    EXPECT_EQ(1, config.GetPasswordKind());
    EXPECT_TRUE(config.AsksSecondPasswordRegistration());
    EXPECT_EQ(0, std::string(config.GetChargePage()).rfind("https://", 0)) << "the charge page carries a token";
    EXPECT_STREQ(GetBuiltInAccountServerIP(2), config.GetAccountServerIP());
    // Kept as a string of its own, so the later comparison does not depend on memory the object
    // may rewrite.
    const std::wstring homeOfTypeTwo = config.GetHomePage();

    config.SetServiceType(3);
    EXPECT_EQ(3, config.GetServiceType());
    EXPECT_STREQ("Ostrel", config.GetServiceTypeName());
    EXPECT_STREQ("Data\\Pack03", config.GetEditionArchiveName());
    EXPECT_EQ(2, config.GetPasswordKind());
    EXPECT_EQ(Widen(PageOf(3, SERVICE_PAGE_NEWS)), config.GetNewsPage());
    EXPECT_EQ(PageOf(3, SERVICE_PAGE_CHARGE), config.GetChargePage());
    EXPECT_EQ(homeOfTypeTwo, config.GetHomePage()) << "type 3 names no home page";
    EXPECT_TRUE(config.AsksSecondPasswordRegistration()) << "the prompt flag is never cleared";
    EXPECT_STREQ(GetBuiltInAccountServerIP(3), config.GetAccountServerIP());
    // Without this difference, the check above could pass with the address of type 2 still in
    // place.
    EXPECT_STRNE(GetBuiltInAccountServerIP(2), GetBuiltInAccountServerIP(3));
    EXPECT_EQ(7029, config.GetAccountServerPort());
}

TEST(CServiceConfig, TypesOutsideOneToSevenChangeOnlyTheTypeAndTheBaseArchive)
{
    // Type 5 comes first to leave known values behind: Data\Pack07 and password kind 2 are still
    // there after type 8, while the name becomes empty.
    CServiceConfig config;
    config.SetServiceType(5);
    config.SetServiceType(8);
    EXPECT_EQ(8, config.GetServiceType());
    EXPECT_STREQ("", config.GetServiceTypeName());
    EXPECT_STREQ("Data\\Pack07", config.GetEditionArchiveName());
    EXPECT_EQ(2, config.GetPasswordKind());
    config.ResetPasswordKind();
    EXPECT_EQ(2, config.GetPasswordKind()) << "type 8 has no kind of its own";
    config.SetServiceType(0);
    EXPECT_STREQ("None", config.GetServiceTypeName());
    EXPECT_STREQ("Data\\Pack01", config.GetBaseArchiveName());
}

TEST(CServiceConfig, EditionTable)
{
    struct Row
    {
        int32_t type;
        const char* name;
        const char* archive;
        int32_t kind;
        bool ownLogin;
    };
    const Row rows[] = {
        {1, "Korea", "Data\\Pack02", 3, true},     {2, "KTX", "Data\\Pack03", 1, false},
        {3, "Ostrel", "Data\\Pack03", 2, true},    {4, "Steam", "Data\\Pack03", 4, true},
        {5, "Hongkong", "Data\\Pack07", 2, false}, {6, "Thailand", "Data\\Pack04", 2, false},
        {7, "Taiwan", "Data\\Pack06", 2, false},
    };
    for (const Row& row : rows) {
        // Each row gets a new object, since values left by an earlier type could hide a missing
        // one.
        CServiceConfig config;
        config.SetServiceType(row.type);
        EXPECT_STREQ(row.name, config.GetServiceTypeName()) << row.type;
        EXPECT_STREQ(row.archive, config.GetEditionArchiveName()) << row.type;
        EXPECT_EQ(row.kind, config.GetPasswordKind()) << row.type;
        EXPECT_EQ(row.ownLogin, config.UsesOwnLoginPage()) << row.type;
        EXPECT_EQ(row.type == 2, config.AsksSecondPasswordRegistration()) << row.type;
        // Kind 3 differs from the type's own kind in each row except type 1, so the reset is
        // visible in the other six.
        config.SetPasswordKind(3);
        config.ResetPasswordKind();
        EXPECT_EQ(row.kind, config.GetPasswordKind()) << "reset to the type's kind, " << row.type;
    }
    CServiceConfig steam;
    steam.SetServiceType(4);
    EXPECT_EQ(Widen(PageOf(2, SERVICE_PAGE_NEWS)), steam.GetNewsPage()) << "type 4's news are type 2's";
}

TEST(CServiceConfig, FontPathOfEachLanguage)
{
    const std::pair<int32_t, const char*> rows[] = {
        {0, ""},
        {1, "data\\font\\NanumGothicBold.ttf"},
        {2, "data\\font\\tahoma.ttf"},
        {3, "data\\font\\tahoma.ttf"},
        {4, "data\\font\\msjh.ttc"},
        {5, "data\\font\\msjh.ttc"},
        {6, ""},
    };
    // One object goes through all rows. Language 6 follows 5, so its empty path shows that an
    // unknown language drops the earlier font.
    CServiceConfig config;
    for (const auto& [language, path] : rows) {
        config.SetLanguage(language);
        EXPECT_STREQ(path, config.GetFontPath()) << language;
    }
}

TEST(CServiceConfig, ChannelCodesOfTypeOneChooseTheirPages)
{
    CServiceConfig config;
    config.SetServiceType(1);
    const std::wstring shopBefore = config.GetShopPage();
    // A code found in no channel leaves the pages as they were, yet it still counts as a
    // non-default channel.
    config.SetChannelCode("NOPE");
    EXPECT_EQ(shopBefore, config.GetShopPage()) << "an unknown code leaves the pages";
    EXPECT_TRUE(config.IsNonDefaultChannel());

    for (size_t channel = 0; channel < kServiceChannels.size(); ++channel) {
        for (const char* code : kServiceChannels[channel].aszCodes) {
            // Empty places in a channel's code list are not codes and are skipped.
            if (code[0] == '\0')
                continue;
            config.SetChannelCode(code);
            const std::string host = kServiceChannels[channel].szWebHost;
            EXPECT_EQ(Widen("http://" + host + "/shop/main.aspx"), config.GetShopPage()) << code;
            EXPECT_EQ(std::wstring(config.GetShopPage()), config.GetSecondShopPage()) << code;
            EXPECT_EQ(Widen("http://" + host + "/news/main.aspx"), config.GetNewsPage()) << code;
            EXPECT_EQ("http://" + host + "/cash/main.aspx?", config.GetChargePage()) << code;
            // The first two channels have their home page at "/", the others at "/index.aspx".
            EXPECT_EQ(Widen("http://" + host + (channel < 2 ? "/" : "/index.aspx")), config.GetHomePage()) << code;
            EXPECT_EQ(channel != 0, config.IsNonDefaultChannel()) << code;
        }
    }
    // The last channel code is still set here, so the false answer comes from the type alone.
    config.SetServiceType(2);
    EXPECT_FALSE(config.IsNonDefaultChannel()) << "only type 1 has channels";
}

TEST(CServiceConfig, PasswordDigestByKindAndType)
{
    struct Row
    {
        int32_t kind;
        int32_t type;
        bool digest;
    };
    // In these rows kind 3 uses the digest with each type tried. Kind 2 depends on the type: yes
    // for 2, 5 and 7, no for 3 and 6. Kinds 0, 1 and 4 do not use it.
    const Row rows[] = {
        {3, 1, true},  {3, 3, true}, {3, 6, true},  {2, 2, true},  {2, 3, false}, {2, 5, true},
        {2, 6, false}, {2, 7, true}, {1, 2, false}, {4, 4, false}, {0, 0, false},
    };
    for (const Row& row : rows) {
        CServiceConfig config;
        // The type must be set first, because SetServiceType also sets the password kind and would
        // overwrite the one from the row.
        config.SetServiceType(row.type);
        config.SetPasswordKind(row.kind);
        EXPECT_EQ(row.digest, config.UsesPasswordDigest()) << "kind " << row.kind << " type " << row.type;
        EXPECT_TRUE(config.IsPasswordKind(row.kind));
    }
}

TEST(CServiceConfig, SlotCountsOfTheServerList)
{
    CServiceConfig config;
    // The numbers after the name are the characters, all slots and the open slots. First has 5 - 2
    // = 3 free slots; Second has 4 open ones and 1 character, so also 3, and 6 - 4 = 2 locked.
    config.AddServer(1, L"First", 2, 5, 5);
    config.AddServer(2, L"Second", 1, 6, 4);
    // The list keeps a repeated id as a third entry, but lookups by id stop at the first one.
    config.AddServer(2, L"Later duplicate", 0, 9, 9);
    ASSERT_EQ(3u, config.GetServerList().size());
    EXPECT_EQ(L"First", config.GetServerList().front().strName);

    EXPECT_EQ(3, config.GetFreeSlotCount(1));
    EXPECT_EQ(3, config.GetFreeSlotCount(2)) << "6 slots, 2 locked, 1 character; the first entry counts";
    EXPECT_EQ(0, config.GetFreeSlotCount(7));
    int32_t open = -1, locked = -1;
    config.GetSlotCounts(1, open, locked);
    EXPECT_EQ(5, open);
    EXPECT_EQ(0, locked);
    config.GetSlotCounts(2, open, locked);
    EXPECT_EQ(4, open);
    EXPECT_EQ(2, locked);
    // An unknown server writes 0 to both outputs; they still hold 4 and 2 from the call before.
    config.GetSlotCounts(7, open, locked);
    EXPECT_EQ(0, open);
    EXPECT_EQ(0, locked);

    EXPECT_EQ(0, config.GetCurrentServerLockedSlots());
    config.SetCurrentServer(2, L"Second");
    EXPECT_EQ(2, config.GetCurrentServerLockedSlots());
    EXPECT_STREQ(L"Second", config.GetCurrentServerName());
    // The locked count is looked up in the list on each call, so it drops to 0 once the list is
    // empty.
    config.ClearServerList();
    EXPECT_EQ(0, config.GetCurrentServerLockedSlots());
}

TEST(CServiceConfig, LoginDataAndItsClearing)
{
    CServiceConfig config;
    // The id is stored as code page 949 bytes, two for each Korean letter. GetUserIDWide must
    // convert them with that code page and not byte by byte.
    config.SetUserID("\xC7\xD1\xB1\xDB"
                     "id"); // "한글id" in code page 949
    config.SetPassword("secret");
    config.SetSecondPassword("second");
    config.SetLoginToken("token");
    EXPECT_EQ(L"한글id", config.GetUserIDWide());
    config.ClearSecondPassword();
    EXPECT_STREQ("", config.GetSecondPassword());
    // Set again so that ClearLogin has a second password to remove.
    config.SetSecondPassword("second");
    config.ClearLogin();
    EXPECT_STREQ("", config.GetStoredUserID());
    EXPECT_STREQ("", config.GetPassword());
    EXPECT_STREQ("", config.GetSecondPassword());
    EXPECT_STREQ("token", config.GetLoginToken()) << "the token is not part of the login data";
}

TEST(CServiceConfig, SecondPasswordAskIsSkippedOnlyOnTheStampsDayWithThePromptFlag)
{
    // The check takes no argument, but its answer follows the stamp in this object, so the
    // settings must exist while it is asked.
    cResist settings;
    const uint32_t now = static_cast<uint32_t>(GetServerTime());
    // 86400 seconds are one day, so this stamp falls on the day before.
    const uint32_t yesterday = now - 86400u;

    CServiceConfig withoutPrompt;
    withoutPrompt.SetServiceType(5);
    // The stamp is from today, so only the missing prompt flag of type 5 can make the answer
    // false.
    settings.m_Global.nSecondPasswordSkipTime = now;
    EXPECT_FALSE(withoutPrompt.IsSecondPasswordAskSkippedToday()) << "never without the prompt flag";

    CServiceConfig withPrompt;
    withPrompt.SetServiceType(2);
    EXPECT_TRUE(withPrompt.IsSecondPasswordAskSkippedToday());
    settings.m_Global.nSecondPasswordSkipTime = yesterday;
    EXPECT_FALSE(withPrompt.IsSecondPasswordAskSkippedToday());
    settings.m_Global.nSecondPasswordSkipTime = 0;
    EXPECT_FALSE(withPrompt.IsSecondPasswordAskSkippedToday()) << "a stamp of 0 is never today";
}

// The account server: built in, or overridden by "./__ChangeIP.ini" in the working folder.
class AccountServerAddress : public testing::Test
{
protected:
    void SetUp() override
    {
        m_config.SetServiceType(2);
        // The working folder is already the temporary one, so the log lands where LogText reads
        // it.
        m_log.Open(L"CriticalLog", false, true);
        m_previousLog = g_pCriticalLog;
        g_pCriticalLog = &m_log;
    }
    void TearDown() override { g_pCriticalLog = m_previousLog; }

    void WriteOverride(const std::string& lines) { m_folder.WriteFile("__ChangeIP.ini", "[network]\r\n" + lines); }
    std::string LogText() const { return test::ReadFileBytes(m_folder / "Log" / "CriticalLog.txt"); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // log goes before the working folder is left, and the temporary folder goes last.
    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder{m_folder.Path()};
    CsLogFile m_log;
    CsLogFile* m_previousLog = nullptr;
    CServiceConfig m_config;
};

// Without an ini file the built-in address and port 7029 stay in use, and nothing is logged.
TEST_F(AccountServerAddress, WithoutTheOverrideFileIsTheBuiltInServer)
{
    m_config.LoadAccountServerAddress();
    EXPECT_STREQ(GetBuiltInAccountServerIP(2), m_config.GetAccountServerIP());
    EXPECT_EQ(7029, m_config.GetAccountServerPort());
    EXPECT_EQ("", LogText());
}

TEST_F(AccountServerAddress, OverrideCases)
{
    struct Row
    {
        const char* lines;
        const char* address;
        int port;
        bool logged;
    };
    // A missing port gives -1, not the built-in 7029. An empty ip turns the whole override off, so
    // its port 7100 is ignored as well. A name that cannot be resolved still counts as an
    // override: the address becomes empty, but port 7102 is taken and the line is logged.
    const Row rows[] = {
        {"ip=10.1.2.3\r\nport=7100\r\n", "10.1.2.3", 7100, true},
        {"ip=10.1.2.4\r\n", "10.1.2.4", -1, true},
        {"ip=\r\nport=7100\r\n", GetBuiltInAccountServerIP(2), 7029, false},
        {"ip=localhost\r\nport=7101\r\n", "127.0.0.1", 7101, true},
        {"ip=no-such-host.invalid\r\nport=7102\r\n", "", 7102, true},
    };
    size_t overrides = 0;
    for (const Row& row : rows) {
        // The same object loads each file in turn, so the third row also shows that the built-in
        // server returns after an earlier override.
        WriteOverride(row.lines);
        m_config.LoadAccountServerAddress();
        EXPECT_STREQ(row.address, m_config.GetAccountServerIP()) << row.lines;
        EXPECT_EQ(row.port, m_config.GetAccountServerPort()) << row.lines;
        overrides += row.logged ? 1 : 0;
    }
    const std::string log = LogText();
    size_t logged = 0;
    // Each log line names the ini file once, so counting the name counts the lines. Four of the
    // five rows are in effect.
    for (size_t at = log.find("__ChangeIP.ini"); at != std::string::npos; at = log.find("__ChangeIP.ini", at + 1))
        ++logged;
    EXPECT_EQ(overrides, logged) << "one line per override in effect: " << log;
    // The line gives the ip value as written, then the resolved address in brackets, then the
    // port.
    EXPECT_NE(std::string::npos, log.find("__ChangeIP.ini overrides the account server: 10.1.2.3 (10.1.2.3) port 7100"))
        << log;
    EXPECT_NE(std::string::npos, log.find("localhost (127.0.0.1) port 7101")) << log;
    EXPECT_NE(std::string::npos, log.find("no-such-host.invalid (not resolved) port 7102")) << log;
}

} // namespace
