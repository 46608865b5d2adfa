#pragma once
// A complete configuration document for the launcher tests, as a JSON value to change and write out.

#include <json/value.h>

#include <string>

namespace test {

// Every key of the document, with values IsComplete accepts and the game open (not in maintenance).
Json::Value CompleteConfigDocument();
std::string WriteJson(const Json::Value& document);

} // namespace test
