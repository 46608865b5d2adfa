#include "launcher/PackStaging.h"

#include "base/PathUtil.h"
#include "pack/PackArchives.h"
#include "pack/PackWriter.h"

#include <windows.h>

#include <cstring>

namespace {

// The first occurrence of `word` in `path`, compared without case, starting only at character
// boundaries (a trail byte of a double-byte character never starts a match).
const char* FindWordAtCharacter(const char* path, const char* word)
{
    const size_t length = std::strlen(word);
    for (const char* at = path; *at != '\0'; at = CharNextA(at)) {
        if (_strnicmp(at, word, length) == 0)
            return at;
    }
    return nullptr;
}

void DeleteStagingFolder()
{
    wchar_t folder[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, kPackStagingFolder, -1, folder, MAX_PATH);
    DeleteDirectoryTreeW(folder);  // errors ignored: a later launch finds less to pack
}

// On the open archive: reserve the new records, then add the files in list order.
bool AddSources(const std::vector<sPACK_SOURCE>& pairs, int total, const PackProgress& progress)
{
    if (progress)
        progress(0, total);
    uint32_t newRecords = 0;
    for (const sPACK_SOURCE& pair : pairs) {
        if (!PackHasFile(0, pair.strArchivePath.c_str()))
            ++newRecords;
    }
    if (!PackReserveRecords(newRecords))
        return false;
    int number = 0;
    for (const sPACK_SOURCE& pair : pairs) {
        if (progress)
            progress(++number, total);
        if (!PackAddFile(pair.strSource.c_str(), pair.strArchivePath.c_str()))
            return false;
    }
    return true;
}

} // namespace

void ListFilesRecursive(std::vector<std::string>& list, const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFilesRecursive(list, path);
        else
            list.push_back(path);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void SelectPackSources(const std::vector<std::string>& list, std::vector<sPACK_SOURCE>& pairs, const char* word)
{
    for (const std::string& path : list) {
        if (const char* at = FindWordAtCharacter(path.c_str(), word))
            pairs.push_back(sPACK_SOURCE{path, std::string(at)});
    }
}

bool PackStagedFiles(const PackProgress& progress)
{
    std::vector<std::string> files;
    ListFilesRecursive(files, kPackStagingFolder);
    std::vector<sPACK_SOURCE> pairs;
    SelectPackSources(files, pairs, "Data");
    if (files.empty()) {
        DeleteStagingFolder();
        return true;
    }

    if (!PackOpenForWriting(true, kPackArchiveName, true)) {
        PackShutdown();
        return false;
    }
    bool packed = AddSources(pairs, static_cast<int>(files.size()), progress);
    // The index is saved in every case, so the files added before a failure stay reachable.
    packed = PackSaveIndex() && packed;
    PackShutdown();

    if (packed)
        DeleteStagingFolder();
    return packed;
}
