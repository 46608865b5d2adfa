/*
 * Answers queries on a filled configuration record: whether it is usable, which update manager
 * build a launcher needs, and which file or page belongs to a key. The queries leave the record
 * unchanged, and a missing key gives empty text or a fallback, not an error. Parse ends with the
 * completeness test, so it refuses a document that lacks a required value.
 */
#include "launcher/sCONFIG_INFO.h"

namespace {

bool IsProgramComplete(const sCONFIG_INFO::sPROGRAM_INFO& program)
{
    return !program.DownloadPath.empty() && !program.ExeFileName.empty() && !program.RunExeFileName.empty() &&
           program.CurrentVersion != 0;
}

const sCONFIG_INFO::sMAIN_URL* FindPageSet(const std::map<std::wstring, sCONFIG_INFO::sMAIN_URL>& sets,
                                            std::wstring_view typeName)
{
    const auto found = sets.find(std::wstring(typeName));
    return found == sets.end() ? nullptr : &found->second;
}

} // namespace

bool sCONFIG_INFO::IsComplete() const
{
    return !PatchInfo.DownloadUrl.empty() && PatchInfo.PatchVersion != 0 && IsProgramComplete(LanuncherInfo) &&
           IsProgramComplete(UMInfo);
}

uint32_t sCONFIG_INFO::GetRequiredUmVersion(uint32_t launcherBuild) const
{
    // The map iterates by ascending limit. With entries 10 -> 3 and 20 -> 5, launcher build 12
    // gets 5, and build 21 falls through to the current build.
    for (const auto& [limit, managerBuild] : LanuncherInfo.UMVersion) {
        if (limit >= launcherBuild)
            return managerBuild;
    }
    return UMInfo.CurrentVersion;
}

std::wstring sCONFIG_INFO::GetUmDownloadFile(uint32_t managerBuild) const
{
    const auto found = UMInfo.VersionList.find(managerBuild);
    return found == UMInfo.VersionList.end() ? std::wstring() : found->second;
}

std::wstring sCONFIG_INFO::GetMainPageUrl(std::wstring_view typeName) const
{
    const sMAIN_URL* set = FindPageSet(MainUrl, typeName);
    return set ? set->MainPageUrl : std::wstring();
}

std::wstring sCONFIG_INFO::GetGameDownloadUrl(std::wstring_view typeName) const
{
    const sMAIN_URL* set = FindPageSet(MainUrl, typeName);
    return set ? set->GameDownloadUrl : std::wstring();
}
