#pragma once
// Folding a patch's staged data files into the resource archive.
//
// Patch archives unpack files meant for the archive into the staging folder "Pack01". After the last
// patch they are added to "Data\Pack01" under their path from the word "Data" on
// (Pack01\Data\Model\a.nif -> Data\Model\a.nif) and the staging folder is deleted. Paths are narrow
// (code page 949), relative to the working folder (the launcher's folder).

#include <functional>
#include <string>
#include <vector>

constexpr char kPackStagingFolder[] = "Pack01";
constexpr char kPackArchiveName[] = "Data\\Pack01";

// A staged file and the path it takes in the archive.
struct sPACK_SOURCE {
    std::string strSource;       // as listed, e.g. Pack01\Data\Model\a.nif
    std::string strArchivePath;  // e.g. Data\Model\a.nif
};

// Appends "folder\sub\name" for every file below `folder`, depth first in the order the file system
// lists them.
void ListFilesRecursive(std::vector<std::string>& list, const std::string& folder);
// For each listed path holding `word` (first occurrence, any case, at a character boundary), appends
// the pair (path, path from that occurrence on).
void SelectPackSources(const std::vector<std::string>& list, std::vector<sPACK_SOURCE>& pairs, const char* word);

// Reports progress: total = files listed (selected or not), done = 1-based number of the file being
// added.
using PackProgress = std::function<void(int done, int total)>;

// The pack step. Adds every staged "Data" file to "Data\Pack01" (created when missing), saves the
// index and closes the archives. On success the staging folder is deleted; on failure it is kept so
// that the next launch packs it again, and the index keeps every file added before the failure.
// An empty or missing staging folder succeeds. Needs no archive list open (PackShutdown ends it).
bool PackStagedFiles(const PackProgress& progress);
