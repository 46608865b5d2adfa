/*
 * Checks how sCONFIG_INFO reads the configuration text, without network or window. Most tests take
 * the complete document, change one thing in it, write it out as JSON and look at the result of
 * Parse and at the getters. Together they fix which values may be absent, which are required, how
 * odd types and numbers are treated, and how the launcher build selects an update manager version.
 */
#include "launcher/sCONFIG_INFO.h"

#include "ConfigDocument.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Parses the complete document after one change, so a refusal can be traced to that change. The
// caller's config is filled in place, and a test that passes the same object again also sees
// whether values from an earlier parse linger.
bool ParseChanged(const std::function<void(Json::Value&)>& change, sCONFIG_INFO& config)
{
    Json::Value doc = test::CompleteConfigDocument();
    change(doc);
    return config.Parse(test::WriteJson(doc));
}

TEST(sCONFIG_INFO, CompleteDocumentFillsEveryPart)
{
    sCONFIG_INFO config;
    ASSERT_TRUE(config.Parse(test::WriteJson(test::CompleteConfigDocument())));

    EXPECT_TRUE(config.IsOpen());
    EXPECT_EQ(config.GetMaintenanceTitle(), L"\uC810\uAC80 ");
    EXPECT_EQ(config.GetMaintenanceMessage(), L"back at 10:00");
    EXPECT_EQ(config.FullClinetURL, L"http://full.example/client.exe");
    EXPECT_EQ(config.GetPatchDownloadUrl(), L"http://patch.example/WQVN/");
    EXPECT_EQ(config.GetMinPatchVersion(), 3);
    EXPECT_EQ(config.GetPatchVersion(), 9);

    EXPECT_EQ(config.GetLauncherVersion(), 120u);
    EXPECT_EQ(config.LanuncherInfo.DownloadPath, L"http://patch.example/launcher/");
    EXPECT_EQ(config.LanuncherInfo.ExeFileName, L"Velquist.exe");
    EXPECT_EQ(config.GetRunExeFileName(), L"Orvanta.exe");
    // The document lists 120 before 119, and limit 20 before 10. The comparison is with a
    // std::map, which sorts by key, so the order in the document does not matter here.
    EXPECT_EQ(config.LanuncherInfo.VersionList, (std::map<uint32_t, std::wstring>{{119, L"0"}, {120, L"Velquist120.zip"}}))
        << "a launcher version without a file gets \"0\"";
    EXPECT_EQ(config.LanuncherInfo.UMVersion, (std::map<uint32_t, uint32_t>{{10, 4}, {20, 5}}));

    EXPECT_EQ(config.GetUmDownloadPath(), L"http://patch.example/um/");
    EXPECT_EQ(config.GetUmExeFileName(), L"UpdateManager.exe");
    EXPECT_EQ(config.UMInfo.CurrentVersion, 6u);
    // The document lists managers 5, 6 and 7. Version 7 has no file and version 8 is not listed,
    // and GetUmDownloadFile answers both with empty text, so a caller cannot tell the two apart.
    EXPECT_EQ(config.GetUmDownloadFile(6), L"UM6.zip");
    EXPECT_EQ(config.GetUmDownloadFile(7), L"") << "an update manager version without a file gets the empty text";
    EXPECT_EQ(config.GetUmDownloadFile(8), L"");

    // Four sets go in: KTX twice, one without a name, and GLB. The repeated and the nameless one
    // drop out, which leaves 2.
    ASSERT_EQ(config.MainUrl.size(), 2u) << "the nameless set is skipped";
    EXPECT_EQ(config.GetMainPageUrl(L"KTX"), L"ktx-MainPageUrl") << "the first set of a name wins";
    EXPECT_EQ(config.GetGameDownloadUrl(L"KTX"), L"ktx-GameDownloadUrl");
    EXPECT_EQ(config.MainUrl.at(L"GLB").BanerUrl, L"glb-BanerUrl");
    EXPECT_EQ(config.MainUrl.at(L"GLB").ExplorerStartPage, L"glb-ExplorerStartPage");
    EXPECT_EQ(config.MainUrl.at(L"GLB").InstallFileName, L"glb-InstallFileName");
    EXPECT_EQ(config.GetMainPageUrl(L"ktx"), L"") << "set names are case-sensitive";

    // Assignment has to bring the nested maps along as well as the plain fields.
    sCONFIG_INFO copy;
    copy = config;
    EXPECT_EQ(copy.GetMainPageUrl(L"KTX"), L"ktx-MainPageUrl");
    EXPECT_EQ(copy.LanuncherInfo.UMVersion, config.LanuncherInfo.UMVersion);
}

// A present value of any type is read as a truth value: zero, null, empty text and empty
// containers mean open, and the rest mean maintenance, even the text "false". An absent key means
// maintenance too, unlike an explicit null.
TEST(sCONFIG_INFO, MaintenanceFollowsTheBooleanReadingOfAnyValue)
{
    const struct {
        const char* json;  // the "Maintenance" value; null: key absent
        bool maintenance;
    } cases[] = {
        {nullptr, true}, {"true", true}, {"false", false}, {"\"false\"", true}, {"\"\"", false},
        {"0", false},    {"2", true},    {"0.0", false},   {"null", false},     {"[]", false},
        {"[0]", true},   {"{}", false},
    };
    for (const auto& c : cases) {
        sCONFIG_INFO config;
        ASSERT_TRUE(ParseChanged(
            [&](Json::Value& doc) {
                // Removed first, so that the case with a null pointer leaves the key absent. The
                // other cases then put their own value in.
                doc["ServerInfo"].removeMember("Maintenance");
                if (c.json) {
                    Json::Value value;
                    // Parsing the text keeps the JSON type of each case, so 0 arrives as an
                    // integer, 0.0 as a real number and "false" in quotes as a string.
                    Json::Reader().parse(c.json, value);
                    doc["ServerInfo"]["Maintenance"] = value;
                }
            },
            config))
            << (c.json ? c.json : "(absent)");
        EXPECT_EQ(config.IsOpen(), !c.maintenance) << (c.json ? c.json : "(absent)");
    }
}

TEST(sCONFIG_INFO, AbsentObjectsKeepTheirDefaults)
{
    sCONFIG_INFO config;
    // A document without ServerInfo still counts as complete, so Parse returns true, although the
    // game is closed.
    EXPECT_TRUE(ParseChanged([](Json::Value& doc) { doc.removeMember("ServerInfo"); }, config));
    EXPECT_FALSE(config.IsOpen()) << "no ServerInfo: the game is in maintenance";
    EXPECT_EQ(config.GetMaintenanceTitle(), L"");

    EXPECT_TRUE(ParseChanged([](Json::Value& doc) { doc["ServerInfo"].removeMember("Message"); }, config));
    EXPECT_TRUE(config.IsOpen());
    EXPECT_EQ(config.GetMaintenanceMessage(), L"");

    // The parse before this one filled both members in the same object, so the empty results show
    // that Parse drops old values and does not merge new ones into them.
    EXPECT_TRUE(ParseChanged([](Json::Value& doc) { doc.removeMember("MainUrl"); doc.removeMember("FullClinetURL"); }, config));
    EXPECT_EQ(config.GetMainPageUrl(L"KTX"), L"");
    EXPECT_EQ(config.FullClinetURL, L"");

    EXPECT_FALSE(ParseChanged([](Json::Value& doc) { doc.removeMember("PatchInfo"); }, config))
        << "no PatchInfo: no download URL, not complete";
}

// Each row breaks one requirement and leaves the rest of the document intact. The texts listed
// must not be empty and the version numbers must not be 0, with one exception: a MinPatchVersion
// of 0 is accepted, while a PatchVersion of 0 is refused.
TEST(sCONFIG_INFO, IncompleteDocumentsAreRefused)
{
    const struct {
        const char* what;
        std::function<void(Json::Value&)> change;
        bool complete;
    } cases[] = {
        {"no download URL", [](Json::Value& d) { d["PatchInfo"]["DownloadUrl"] = ""; }, false},
        {"newest patch 0", [](Json::Value& d) { d["PatchInfo"]["PatchVersion"] = 0; }, false},
        {"lowest patch 0", [](Json::Value& d) { d["PatchInfo"]["MinPatchVersion"] = 0; }, true},
        {"no launcher path", [](Json::Value& d) { d["LanuncherInfo"].removeMember("DownloadPath"); }, false},
        {"no launcher exe", [](Json::Value& d) { d["LanuncherInfo"]["ExeFileName"] = ""; }, false},
        {"no game exe", [](Json::Value& d) { d["LanuncherInfo"].removeMember("RunExeFileName"); }, false},
        {"launcher build 0", [](Json::Value& d) { d["LanuncherInfo"]["CurrentVersion"] = 0; }, false},
        {"no manager path", [](Json::Value& d) { d["UMInfo"]["DownloadPath"] = ""; }, false},
        {"no manager exe", [](Json::Value& d) { d["UMInfo"].removeMember("ExeFileName"); }, false},
        {"no manager run exe", [](Json::Value& d) { d["UMInfo"]["RunExeFileName"] = ""; }, false},
        {"manager build 0", [](Json::Value& d) { d["UMInfo"]["CurrentVersion"] = 0; }, false},
        {"no UMInfo", [](Json::Value& d) { d.removeMember("UMInfo"); }, false},
    };
    for (const auto& c : cases) {
        sCONFIG_INFO config;
        // This call fills config, so it has to run before IsComplete is asked. The two must agree
        // in each row.
        EXPECT_EQ(ParseChanged(c.change, config), c.complete) << c.what;
        EXPECT_EQ(config.IsComplete(), c.complete) << c.what;
    }
}

// A wrong type is not converted: PatchVersion as the text "9" is refused, and so is a bool for a
// build. Builds are unsigned 32-bit numbers, so -1 and 5e9, which is above 4294967295, are refused
// as well and must not wrap round to a usable build.
TEST(sCONFIG_INFO, DocumentsWithMissingOrMistypedValuesAreRefused)
{
    // One bad entry is enough to refuse the whole document, even when the other entries of its
    // list are good, as with the bare 5 appended to the manager's VersionList.
    const struct {
        const char* what;
        std::function<void(Json::Value&)> change;
    } cases[] = {
        {"lowest patch missing", [](Json::Value& d) { d["PatchInfo"].removeMember("MinPatchVersion"); }},
        {"newest patch a string", [](Json::Value& d) { d["PatchInfo"]["PatchVersion"] = "9"; }},
        {"launcher build missing", [](Json::Value& d) { d["LanuncherInfo"].removeMember("CurrentVersion"); }},
        {"launcher build negative", [](Json::Value& d) { d["LanuncherInfo"]["CurrentVersion"] = -1; }},
        {"launcher build too large", [](Json::Value& d) { d["LanuncherInfo"]["CurrentVersion"] = 5e9; }},
        {"manager build a bool", [](Json::Value& d) { d["UMInfo"]["CurrentVersion"] = true; }},
        {"version without number", [](Json::Value& d) { d["UMInfo"]["VersionList"][0].removeMember("Version"); }},
        {"version entry not an object", [](Json::Value& d) { d["UMInfo"]["VersionList"].append(5); }},
        {"version list not a list", [](Json::Value& d) { d["UMInfo"]["VersionList"] = "UM6.zip"; }},
        {"manager limit missing", [](Json::Value& d) { d["LanuncherInfo"]["UMVersion"][0].removeMember("LauncherVersionMax"); }},
        {"manager build negative", [](Json::Value& d) { d["LanuncherInfo"]["UMVersion"][1]["UMVersion"] = -4; }},
        {"number for a string", [](Json::Value& d) { d["PatchInfo"]["DownloadUrl"] = 5; }},
        {"object for a string", [](Json::Value& d) { d["MainUrl"][0]["MainPageUrl"] = Json::Value(Json::objectValue); }},
        {"server info a string", [](Json::Value& d) { d["ServerInfo"] = "open"; }},
        {"page set not an object", [](Json::Value& d) { d["MainUrl"].append("KTX"); }},
    };
    for (const auto& c : cases) {
        sCONFIG_INFO config;
        EXPECT_FALSE(ParseChanged(c.change, config)) << c.what;
    }
}

TEST(sCONFIG_INFO, TextThatIsNoDocumentIsRefused)
{
    // The last two texts are readable JSON, but their root is an array and a number. Parse needs
    // an object at the root.
    for (const char* text : {"", "{", "not json", "[1, 2]", "42"}) {
        sCONFIG_INFO config;
        EXPECT_FALSE(config.Parse(text)) << text;
    }
    sCONFIG_INFO config;
    std::string withComment = "// served by the patch server\n" + test::WriteJson(test::CompleteConfigDocument());
    EXPECT_TRUE(config.Parse(withComment)) << "comments are allowed";
}

// JsonCpp's reader throws when the nesting passes its limit. Parse has to turn that into a false
// result, because an exception that left it would fail the test before the EXPECT could judge the
// return value.
TEST(sCONFIG_INFO, DocumentsNestedBeyondTheReadersLimitAreRefusedNotThrown)
{
    // A complete document with one more member nested `depth` arrays deep, closed or not.
    const auto nested = [](size_t depth, bool closed) {
        std::string text = test::WriteJson(test::CompleteConfigDocument());
        // Cuts the text at the root's closing brace, so that the new member joins the root object.
        // The closed form adds the brace again, while the open form breaks off inside the arrays.
        text.erase(text.rfind('}'));
        text += ", \"Extra\": " + std::string(depth, '[');
        if (closed)
            text += std::string(depth, ']') + "}";
        return text;
    };
    sCONFIG_INFO config;
    EXPECT_TRUE(config.Parse(nested(100, true))) << "an unknown member of any shape is ignored";
    // A depth of 100 passes above, and 1001 is already too deep. The larger depths show that the
    // reader stops at its limit and does not follow the input all the way down, whether or not the
    // brackets are closed.
    for (size_t depth : {1001u, 5000u, 200000u}) {
        for (bool closed : {true, false}) {
            sCONFIG_INFO deep;
            EXPECT_FALSE(deep.Parse(nested(depth, closed))) << depth << (closed ? " closed" : " open");
        }
    }
}

// Fractions are cut off towards zero: -2.5 becomes -2 and not -3, and 12.9 becomes 12 and not 13.
// A negative MinPatchVersion does not make the document incomplete.
TEST(sCONFIG_INFO, PatchNumbersAreTruncatedFloats)
{
    sCONFIG_INFO config;
    ASSERT_TRUE(ParseChanged(
        [](Json::Value& d) {
            d["PatchInfo"]["MinPatchVersion"] = -2.5;
            d["PatchInfo"]["PatchVersion"] = 12.9;
        },
        config));
    EXPECT_EQ(config.GetMinPatchVersion(), -2);
    EXPECT_EQ(config.GetPatchVersion(), 12);
    // 1e12 is far above 2147483647. In C++ the conversion of a floating-point value that does not
    // fit in an int is undefined, so the range has to be tested before the conversion.
    EXPECT_FALSE(ParseChanged([](Json::Value& d) { d["PatchInfo"]["PatchVersion"] = 1e12; }, config))
        << "a patch number beyond int is unusable";
}

// The answer belongs to the lowest limit that is not below the build, with the limit itself
// included: build 10 gives 4 and build 11 gives 5. Above the highest limit, UMInfo's
// CurrentVersion applies, so 21 gives 6. As the document lists limit 20 first, a search in
// document order would wrongly give 5 for build 10.
TEST(sCONFIG_INFO, RequiredManagerVersionIsTheFirstLimitAtOrAboveTheBuild)
{
    sCONFIG_INFO config;
    ASSERT_TRUE(config.Parse(test::WriteJson(test::CompleteConfigDocument())));  // limits 10 -> 4, 20 -> 5
    const struct {
        uint32_t build, manager;
    } cases[] = {{0, 4}, {10, 4}, {11, 5}, {15, 5}, {20, 5}, {21, 6}, {25, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(config.GetRequiredUmVersion(c.build), c.manager) << "launcher build " << c.build;

    // The new entry repeats limit 10 with manager 99 and stands last in the list, so a parser that
    // overwrote earlier entries would answer 99.
    ASSERT_TRUE(ParseChanged(
        [](Json::Value& d) {
            Json::Value duplicate;
            duplicate["LauncherVersionMax"] = 10;
            duplicate["UMVersion"] = 99;
            d["LanuncherInfo"]["UMVersion"].append(duplicate);
        },
        config));
    EXPECT_EQ(config.GetRequiredUmVersion(10), 4u) << "the first entry of a limit wins";
}

} // namespace
