/*
 * Builds the JSON document that the launcher tests start from, and turns such values into text.
 * CompleteConfigDocument fills the sections with the help of two small builders and returns the
 * whole by value, so a test can remove or alter members before it calls WriteJson. Some entries
 * are irregular, such as versions without a file and a repeated page set, and the parser tests
 * rely on them.
 */
#include "ConfigDocument.h"

#include <json/writer.h>

namespace test {

namespace {

Json::Value VersionEntry(unsigned build, const char* file)
{
    Json::Value entry;
    entry["Version"] = build;
    entry["DownloadFile"] = file;
    return entry;
}

Json::Value PageSet(const char* typeName, const char* prefix)
{
    Json::Value set;
    set["TypeName"] = typeName;
    // Each value is the prefix plus its own key, so the prefix "ktx-" gives MainPageUrl the text
    // "ktx-MainPageUrl", and a mix-up of keys or sets shows in a comparison.
    for (const char* key : {"HomePageUrl", "MainPageUrl", "BanerUrl", "PatchPageUrl", "GameDownloadUrl",
                            "ExplorerStartPage", "InstallFileName"})
        set[key] = std::string(prefix) + key;
    return set;
}

} // namespace

Json::Value CompleteConfigDocument()
{
    Json::Value doc;
    doc["FullClinetURL"] = "http://full.example/client.exe";

    // operator[] adds the missing member and returns a reference to it, so the assignments below
    // write into doc itself.
    Json::Value& server = doc["ServerInfo"];
    server["Maintenance"] = false;
    server["Message"]["Title"] = "\xEC\xA0\x90\xEA\xB2\x80 ";  // "점검 " (UTF-8)
    server["Message"]["Msg"] = "back at 10:00";

    Json::Value& patch = doc["PatchInfo"];
    patch["DownloadUrl"] = "http://patch.example/WQVN/";
    patch["MinPatchVersion"] = 3;
    patch["PatchVersion"] = 9;

    Json::Value& launcher = doc["LanuncherInfo"];
    launcher["DownloadPath"] = "http://patch.example/launcher/";
    launcher["CurrentVersion"] = 120;
    launcher["ExeFileName"] = "Velquist.exe";
    launcher["RunExeFileName"] = "Orvanta.exe";
    launcher["VersionList"].append(VersionEntry(120, "Velquist120.zip"));
    // Build 119 has no DownloadFile key. The parser tests expect "0" for it in this list, but
    // empty text for the same gap in the UMInfo list.
    Json::Value noFile;
    noFile["Version"] = 119;
    launcher["VersionList"].append(noFile);
    Json::Value um10, um20;
    um10["LauncherVersionMax"] = 10;
    um10["UMVersion"] = 4;
    um20["LauncherVersionMax"] = 20;
    um20["UMVersion"] = 5;
    launcher["UMVersion"].append(um20);  // listed out of order on purpose
    launcher["UMVersion"].append(um10);

    Json::Value& manager = doc["UMInfo"];
    manager["DownloadPath"] = "http://patch.example/um/";
    manager["CurrentVersion"] = 6;
    manager["ExeFileName"] = "UpdateManager.exe";
    manager["RunExeFileName"] = "UpdateManager.exe";
    manager["VersionList"].append(VersionEntry(5, "UM5.zip"));
    manager["VersionList"].append(VersionEntry(6, "UM6.zip"));
    Json::Value umNoFile;
    umNoFile["Version"] = 7;
    manager["VersionList"].append(umNoFile);

    doc["MainUrl"].append(PageSet("KTX", "ktx-"));
    doc["MainUrl"].append(PageSet("KTX", "second-"));  // a second set of one name is ignored
    doc["MainUrl"].append(PageSet("", "nameless-"));
    doc["MainUrl"].append(PageSet("GLB", "glb-"));
    return doc;
}

std::string WriteJson(const Json::Value& document)
{
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, document);
}

} // namespace test
