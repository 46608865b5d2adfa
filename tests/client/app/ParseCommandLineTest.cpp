/*
 * Checks which command lines the program accepts for each service type, and what it takes from
 * them. The main test runs a table of rows, each with its own service configuration and
 * message-box recorder, then compares the result, language, service type, login strings and boxes
 * shown. One expected password comes from the settings file beside the test program, so that file
 * must be present. A second test calls the per-type parsers directly with their check switched
 * off.
 */
#include "client/app/startup/ParseCommandLine.h"
#include "client/app/AppInstall.h"
#include "client/shell/CServiceConfig.h"

#include "shared/GameHandOver.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Widens byte by byte through the range constructor, with no code page involved, so it is right
// for plain ASCII only.
std::wstring Wide(const char* ascii)
{
    return std::wstring(ascii, ascii + std::strlen(ascii));
}

const std::wstring kWord = Wide(kGameHandOverWord);
const std::wstring kSecondWord = Wide(kSecondGameHandOverWord);
constexpr wchar_t kRunFromLauncher[] = L"Please start the game from the launcher!!";

// What the settings file beside this program says (a copy of the shipped Orvanta.ini).
std::string ShippedTokenPassword()
{
    // The settings file shares the program's base name: a path ending in "tests.exe" becomes one
    // ending in "tests.ini". The path must contain a dot, because replace throws when rfind finds
    // none. A missing file or key gives an empty string, which the caller asserts against.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string ini(path);
    ini.replace(ini.rfind('.'), std::string::npos, ".ini");
    char value[256] = {};
    GetPrivateProfileStringA("Login", "TokenPassword", "", value, sizeof(value), ini.c_str());
    return value;
}

// One row of the table: the input, then the state expected afterwards. The last four strings
// default to empty, so a row that stores no login data still checks that nothing was stored.
struct Case
{
    const char* what;
    int32_t type;
    std::wstring commandLine;
    bool accepted;
    bool box;
    int32_t language;
    int32_t typeAfter;
    const char* user = "";
    const char* password = "";
    const char* token = "";
    const char* channel = "";
};

TEST(ParseCommandLine, HandOverFormsOfEachServiceType)
{
    InstallAppText();
    struct sTEXT_REMOVAL
    {
        // Runs from a destructor so that the text is also removed when an ASSERT leaves the test
        // early.
        ~sTEXT_REMOVAL() { RemoveAppText(); } // the next test finds the converter it had
    } kRemoveText;
    // Each single space ends a word, so two in a row give an empty word between them. "user  pass"
    // therefore reads as "user", "" and "pass", which puts "pass" in the channel. Rows for types
    // 0, 4 and 8 are refused without a box, while a wrong word on a type that has a form shows
    // one.
    const Case cases[] = {
        {"the launcher's word", 2, kWord, true, false, 2, 2},
        {"further words are ignored", 2, kWord + L" more words", true, false, 2, 2},
        {"a leading space empties the first word", 2, L" " + kWord, false, true, 2, 2},
        {"two spaces before the word", 2, L"  " + kWord, false, true, 2, 2},
        {"wrong case", 2, L"qvngatektx0412", false, true, 2, 2},
        {"nothing", 2, L"", false, true, 2, 2},
        {"the word on type 3", 3, kWord, true, false, 2, 3},
        {"token login", 2, L"Ostrel tok user", true, false, 2, 3, "user", "<setting>", "tok"},
        {"token login, two spaces shift the words", 2, L"Ostrel  tok user", true, false, 2, 3, "tok", "<setting>", ""},
        {"token login without the user", 2, L"Ostrel tok", false, true, 2, 2},
        {"token login in another case", 2, L"ostrel tok user", false, true, 2, 2},
        {"type 1: user, password, channel", 1, L"user pass ORV extra", true, false, 1, 1, "user", "pass", "", "ORV"},
        {"type 1: two spaces shift the words", 1, L"user  pass", true, false, 1, 1, "user", "", "", "pass"},
        {"type 1 with two words", 1, L"user pass", false, true, 1, 1},
        {"type 4 has no form", 4, kWord, false, false, 2, 4},
        {"type 5", 5, kSecondWord, true, false, 4, 5},
        {"type 6", 6, kSecondWord + L" x", true, false, 3, 6},
        {"type 7", 7, kSecondWord, true, false, 5, 7},
        {"type 5 with the first word", 5, kWord, false, true, 4, 5},
        {"type 0", 0, kWord, false, false, 0, 0},
        {"type 8", 8, kWord, false, false, 0, 8},
    };
    const std::string settingPassword = ShippedTokenPassword();
    ASSERT_FALSE(settingPassword.empty()) << "the shipped settings carry the token password";

    for (const Case& c : cases) {
        // Both objects are new for each row, so no box or login string carries over. The
        // configuration is not passed to ParseCommandLine, yet its results are read back from it.
        test::MessageBoxRecorder recorder;
        CServiceConfig config;
        config.SetServiceType(c.type);
        EXPECT_EQ(c.accepted, ParseCommandLine(c.commandLine.c_str())) << c.what;
        EXPECT_EQ(c.language, config.GetLanguage()) << c.what;
        EXPECT_EQ(c.typeAfter, config.GetServiceType()) << c.what;
        EXPECT_STREQ(c.user, config.GetStoredUserID()) << c.what;
        // "<setting>" is a marker for the password read from the file. Comparing with a
        // std::string compares the text, not the pointers.
        const std::string password = c.password == std::string("<setting>") ? settingPassword : c.password;
        EXPECT_EQ(password, config.GetPassword()) << c.what;
        EXPECT_STREQ(c.token, config.GetLoginToken()) << c.what;
        EXPECT_STREQ(c.channel, config.GetChannelCode()) << c.what;
        // This must be an ASSERT, since the lines below index the first box.
        ASSERT_EQ(c.box ? 1u : 0u, recorder.Count()) << c.what;
        if (c.box) {
            EXPECT_EQ(kRunFromLauncher, recorder.Boxes()[0].text) << c.what;
            EXPECT_EQ(L"CsMessage", recorder.Boxes()[0].caption);
            EXPECT_EQ(static_cast<unsigned>(MB_OK), recorder.Boxes()[0].style);
        }
        // Picks the rows that began as type 2 and were switched to 3 by a token login; the row
        // that began as type 3 is left out.
        if (c.typeAfter == 3 && c.type == 2) {
            EXPECT_STREQ("Data\\Pack03", config.GetEditionArchiveName()) << "the token form opens type 3's archives";
        }
    }
}

TEST(ParseCommandLine, ASkippedCheckAcceptsAnyWords)
{
    CServiceConfig config;
    config.SetServiceType(2);
    test::MessageBoxRecorder recorder;
    // The second argument skips the check, so even an empty word list is accepted and no box
    // appears.
    EXPECT_TRUE(ParseHandOverType2({"anything"}, true));
    EXPECT_TRUE(ParseHandOverType1({}, true));
    EXPECT_TRUE(ParseHandOverType5({}, true));
    EXPECT_EQ(0u, recorder.Count());
}

} // namespace
