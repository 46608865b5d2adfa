#pragma once
// The smallest set of game data tables the client's start-up accepts: every table file it reads at
// start-up, each holding no records (all its counts 0), below one country's bin folder. Tests and the
// demo install put them into the table archive so that the start-up table load succeeds.
//
//     test::TableFileSet files;
//     test::AddStartUpTables(files, "Data\\Bin\\English");

#include "support/TableFileWriter.h"

#include <string>

namespace test {

// The bin folders of the country codes the tests and the demo start with (100 and 102).
inline constexpr const char* kStartUpBinFolders[] = {"Data\\Bin\\Korea_Tr", "Data\\Bin\\English"};

// Adds "<binFolder>\<file>" for every start-up table file, each an empty table.
void AddStartUpTables(TableFileSet& files, const std::string& binFolder);
// The same with the files of `filled` (paths below the bin folder too) in place of the empty ones.
void AddStartUpTables(TableFileSet& files, const std::string& binFolder, const TableFileSet& filled);

} // namespace test
