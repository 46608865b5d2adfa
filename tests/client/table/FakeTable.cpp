/*
 * Holds the one log shared by all the fake tables.
 */
#include "FakeTable.h"

namespace fake_table {

std::vector<std::string>& Log()
{
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

} // namespace fake_table
