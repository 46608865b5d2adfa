#pragma once
// The world marks' model files, each one plain node written by the engine's NIF writer, for the tests
// that initialise the marks (the engine must be started).

#include <filesystem>

namespace test {

// Every mark file, in the order the marks load them.
extern const char* const kWorldMarkFiles[18];

// One mark file below the folder; false when it could not be written.
bool WriteWorldMarkModel(const std::filesystem::path& kFolder, const char* szFile);
// Every mark file below the folder.
bool WriteWorldMarkModels(const std::filesystem::path& kFolder);

} // namespace test
