#pragma once
// The comma-separated settings texts of the resource check (13 fields from the account server, 6 for
// the log server).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Every field between commas, empty ones included: "a,,b," gives 4 fields.
std::vector<std::string> SplitSettingsFields(const std::string& strText);
// Fields uFirst to uEnd - 1 (as far as there are) joined with ",".
std::string JoinSettingsFields(const std::vector<std::string>& kFields, size_t uFirst, size_t uEnd);
// A decimal port from 1 to 65535; 0 for anything else.
int32_t ParseSettingsPort(const std::string& strText);
