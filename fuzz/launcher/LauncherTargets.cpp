// The launcher's outside input. The configuration document is parsed as the launcher parses what the
// patch server sends, and read through every accessor the launcher uses. A ZIP archive is listed entry
// by entry and extracted whole, as a patch archive is; nothing may land outside its folder.
#include "ConfigDocument.h"
#include "ZipWriter.h"

#include "fuzz/support/FuzzDriver.h"
#include "launcher/CZipExtractor.h"
#include "launcher/ZipReader.h"
#include "launcher/sCONFIG_INFO.h"
#include "support/TempDir.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Bytes = fuzz::Bytes;

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// --- configuration document ---

std::vector<Bytes> ConfigSeeds()
{
    Json::Value open = test::CompleteConfigDocument();
    Json::Value maintenance = test::CompleteConfigDocument();
    maintenance["ServerInfo"]["Maintenance"] = true;
    maintenance["ServerInfo"]["Message"]["Title"] = "점검";
    maintenance["ServerInfo"]["Message"]["Msg"] = "잠시 후 다시 접속해 주세요";
    return {ToBytes(test::WriteJson(open)), ToBytes(test::WriteJson(maintenance)),
            ToBytes("// served by the patch server\n" + test::WriteJson(open))};
}

bool RunConfig(const Bytes& input)
{
    sCONFIG_INFO config;
    const std::string text(input.begin(), input.end());
    if (!config.Parse(text)) {
        return false;
    }
    config.IsOpen();
    for (uint32_t build : {0u, 1u, 10u, 11u, 20u, 0xFFFFFFFFu}) {
        config.GetUmDownloadFile(config.GetRequiredUmVersion(build));
    }
    for (const auto& [typeName, pages] : config.MainUrl) {
        config.GetMainPageUrl(typeName);
        config.GetGameDownloadUrl(typeName);
    }
    config.GetMainPageUrl(L"");
    config.GetPatchDownloadUrl();
    config.GetMaintenanceTitle();
    config.GetLauncherVersion();
    return true;
}

// --- ZIP archives ---

std::vector<Bytes> ZipSeeds()
{
    test::ZipWriter plain;
    plain.Add("readme.txt", "patch notes").Add("Data/Bin/table.bin", std::string(100, 't'));
    test::ZipWriter mixed;
    test::ZipEntry packed;
    packed.name = "Data/Pack/big.bin";
    packed.data = std::string(2000, 'z') + "tail";
    packed.deflate = true;
    mixed.Add(packed);
    test::ZipEntry unixFile;
    unixFile.name = "tools/run.sh";
    unixFile.data = "#!/bin/sh\n";
    unixFile.host = 3;
    unixFile.externalAttributes = 0100644u << 16;
    unixFile.localExtra = test::ZipWriter::ExtendedTime(1, {1700000000u});
    mixed.Add(unixFile);
    test::ZipEntry folder;
    folder.name = "Data/Empty/";
    folder.externalAttributes = 0x10;
    mixed.Add(folder);
    test::ZipEntry readOnly;
    readOnly.name = "Data/locked.ini";
    readOnly.data = "[x]\n";
    readOnly.externalAttributes = 0x21;
    mixed.Add(readOnly);
    return {ToBytes(plain.Build()), ToBytes(mixed.Build())};
}

// Removes a folder's contents, read-only files included.
void Empty(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        fs::remove_all(entry.path(), error);
    }
}

// The archive lands two folders below the run's root, so that a name climbing out of its folder
// lands inside the root, where the check after the extraction sees it.
bool RunZip(const test::TempDir& root, const Bytes& input)
{
    const fs::path out = root / "up" / "more" / "out";
    fs::create_directories(out);
    const fs::path archive = root.WriteFile("up/more/out/patch.zip", input.data(), input.size());

    uint32_t result = 0;
    if (sZIP_READER* reader = ZipOpenForReading(archive.c_str(), &result)) {
        sZIP_ITEM count;
        if (ZipGetEntry(reader, -1, count) == ZIP_OK) {
            for (int i = 0; i < count.nIndex && i < 4096; ++i) {
                sZIP_ITEM item;
                ZipGetEntry(reader, i, item);
            }
        }
        ZipCloseReader(reader);
    }
    bool taken = false;
    {
        CZipExtractor extractor;
        taken = extractor.ExtractAll(archive.c_str());
    }

    for (auto entry = fs::recursive_directory_iterator(root.Path()); entry != fs::recursive_directory_iterator();
         ++entry) {
        const fs::path& path = entry->path();
        if (path == out) {
            entry.disable_recursion_pending();
        } else if (path != root / "up" && path != root / "up" / "more") {
            fuzz::Fail("extraction wrote %s outside the archive's folder", path.string().c_str());
        }
    }
    Empty(out);
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target config;
    config.name = "config";
    config.what = "the configuration document, parsed and read through every accessor";
    config.makeSeeds = ConfigSeeds;
    config.makeRegressions = [] {
        // A member nested deeper than the JSON reader's stack limit, which made it throw.
        std::string text = test::WriteJson(test::CompleteConfigDocument());
        text.erase(text.rfind('}'));
        text += ", \"Extra\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
        return std::vector<Bytes>{ToBytes(text)};
    };
    config.run = RunConfig;

    auto root = std::make_shared<std::unique_ptr<test::TempDir>>();
    fuzz::Target zip;
    zip.name = "zip";
    zip.what = "ZIP archives, listed and extracted whole into their folder";
    zip.makeSeeds = ZipSeeds;
    zip.setUp = [root] { *root = std::make_unique<test::TempDir>(); };
    zip.tearDown = [root] { root->reset(); };
    zip.run = [root](const Bytes& input) { return RunZip(**root, input); };
    return fuzz::RunFuzzTargets(argc, argv, {config, zip});
}
