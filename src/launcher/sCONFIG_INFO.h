#pragma once
// The launcher's configuration document "QVN_Configuration_V2.json", parsed.
//
// The document says whether the game is in maintenance, which patches exist and where they come from,
// which launcher and update manager builds are current, and which web pages to show. Key spellings
// are the stored ones, misspellings included ("LanuncherInfo", "FullClinetURL", "BanerUrl").
//
// A copy is a deep copy (the dialog keeps its own).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct sCONFIG_INFO {
    struct sSERVER_INFO {
        bool Maintenance = true;  // stays true when the document has no "ServerInfo"
        std::wstring Title;       // maintenance text, first part
        std::wstring Message;     // maintenance text, second part
    };
    struct sPATCH_INFO {
        std::wstring DownloadUrl;  // prefix of the patch archive addresses
        int MinPatchVersion = 0;   // lowest installed patch number that may still be patched
        int PatchVersion = 0;      // newest patch number
    };
    // The program records of "LanuncherInfo" and "UMInfo" share their keys.
    struct sPROGRAM_INFO {
        uint32_t CurrentVersion = 0;
        std::wstring DownloadPath;  // URL prefix of the program's files
        std::wstring ExeFileName;
        std::wstring RunExeFileName;
        std::map<uint32_t, std::wstring> VersionList;  // build -> file under DownloadPath
    };
    struct sLAUNCHER_INFO : sPROGRAM_INFO {
        // Highest launcher build an entry applies to -> update manager build it needs.
        std::map<uint32_t, uint32_t> UMVersion;
    };
    using sUM_INFO = sPROGRAM_INFO;
    struct sMAIN_URL {
        std::wstring HomePageUrl;
        std::wstring MainPageUrl;
        std::wstring BanerUrl;
        std::wstring PatchPageUrl;
        std::wstring ExplorerStartPage;
        std::wstring GameDownloadUrl;
        std::wstring InstallFileName;
    };

    sSERVER_INFO ServerInfo;
    sPATCH_INFO PatchInfo;
    sLAUNCHER_INFO LanuncherInfo;
    sUM_INFO UMInfo;
    std::wstring FullClinetURL;
    std::map<std::wstring, sMAIN_URL> MainUrl;  // page sets by "TypeName"

    // Parses the document into this (fresh) record. False when the text is not JSON, when a present
    // object lacks a required number or holds a value of the wrong type (a negative number where an
    // unsigned one is due included), or when the result is not complete (IsComplete).
    bool Parse(std::string_view text);

    // Every field the launcher cannot work without is there (MinPatchVersion may be 0).
    bool IsComplete() const;
    bool IsOpen() const { return !ServerInfo.Maintenance; }

    // The update manager build that `launcherBuild` needs: the first entry (ascending limit) whose limit
    // is at least the build, else UMInfo's current build.
    uint32_t GetRequiredUmVersion(uint32_t launcherBuild) const;
    // UMInfo's file for `managerBuild`, or empty.
    std::wstring GetUmDownloadFile(uint32_t managerBuild) const;
    // Pages of the set named exactly (case-sensitive) `typeName`, or empty.
    std::wstring GetMainPageUrl(std::wstring_view typeName) const;
    std::wstring GetGameDownloadUrl(std::wstring_view typeName) const;

    const std::wstring& GetMaintenanceTitle() const { return ServerInfo.Title; }
    const std::wstring& GetMaintenanceMessage() const { return ServerInfo.Message; }
    const std::wstring& GetPatchDownloadUrl() const { return PatchInfo.DownloadUrl; }
    int GetMinPatchVersion() const { return PatchInfo.MinPatchVersion; }
    int GetPatchVersion() const { return PatchInfo.PatchVersion; }
    uint32_t GetLauncherVersion() const { return LanuncherInfo.CurrentVersion; }
    const std::wstring& GetRunExeFileName() const { return LanuncherInfo.RunExeFileName; }
    const std::wstring& GetUmDownloadPath() const { return UMInfo.DownloadPath; }
    const std::wstring& GetUmExeFileName() const { return UMInfo.ExeFileName; }
};
