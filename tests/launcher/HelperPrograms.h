#pragma once
// The helper programs built beside the launcher tests (FakeGameClient, FakeUpdateManager): placing a
// copy under the name the launcher will start, and reading what the started copy recorded.

#include <filesystem>
#include <string>

namespace test {

// The helper `name` ("FakeGameClient.exe") beside the running test program.
std::filesystem::path HelperProgramPath(const std::string& name);
// Its bytes, for archives that carry it.
std::string HelperProgramBytes(const std::string& name);
// Copies it to `target`; false when it is missing.
bool CopyHelperProgram(const std::string& name, const std::filesystem::path& target);

// Waits (up to `timeoutMs`) for the record `program` + `suffix` that a started helper writes, and
// returns its UTF-16 text; empty when it did not come.
std::wstring WaitForRecord(const std::filesystem::path& program, const std::string& suffix, int timeoutMs = 15000);

// Deletes a started helper's file once the program has ended and let go of it (up to `timeoutMs`).
bool RemoveWhenReleased(const std::filesystem::path& path, int timeoutMs = 10000);

// The command line without the program part (the quoted or plain first word and the blanks after it).
std::wstring CommandTail(const std::wstring& commandLine);

} // namespace test
