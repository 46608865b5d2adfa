#pragma once
// The program's own table rows, picked by table, so a test can run the table system over the managers
// it is about: Init over every row of the program would need the files of every manager.

#include "client/table/TableRow.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace table_test {

// The program's rows of the given tables, in the program's creation order.
inline std::vector<sTABLE_ROW> ProgramRows(std::initializer_list<eTABLE> kTables)
{
    std::vector<sTABLE_ROW> kRows;
    for (const sTABLE_ROW& kRow : GetTableRows())
        if (std::find(kTables.begin(), kTables.end(), kRow.eTable) != kTables.end())
            kRows.push_back(kRow);
    return kRows;
}

} // namespace table_test
