#pragma once
// A fixture for the settings tests: a fresh program folder as the current directory, the names of one
// account, server and character, and helpers that find their files.

#include "client/shell/cResist.h"

#include "pack/PackPathHash.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace resist_test {

inline constexpr wchar_t kAccount[] = L"tester";
inline constexpr wchar_t kServer[] = L"Server1";
inline constexpr wchar_t kCharacter[] = L"Hero";
inline constexpr wchar_t kModelKey[] = L"Pelko";

class ResistFolderTest : public testing::Test
{
protected:
    static std::filesystem::path Hash(const wchar_t* szName) { return std::to_string(PackPathHashW(szName)); }
    static std::filesystem::path CharacterFolder(const wchar_t* szCharacter = kCharacter)
    {
        return std::filesystem::path("UserData") / kAccount / kServer / Hash(szCharacter);
    }
    static std::filesystem::path QuickSlotFile(const wchar_t* szOwner)
    {
        return CharacterFolder() / (Hash(szOwner).string() + ".qs");
    }

    std::string Bytes(const std::filesystem::path& kRelative) const
    {
        return test::ReadFileBytes(m_kFolder / kRelative);
    }
    bool Exists(const std::filesystem::path& kRelative) const { return std::filesystem::exists(m_kFolder / kRelative); }

    // Every file below the program folder, as relative paths with '/', sorted.
    std::vector<std::string> AllFiles() const
    {
        std::vector<std::string> vecFiles;
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(m_kFolder.Path())) {
            if (kEntry.is_regular_file())
                vecFiles.push_back(std::filesystem::relative(kEntry.path(), m_kFolder.Path()).generic_string());
        }
        std::sort(vecFiles.begin(), vecFiles.end());
        return vecFiles;
    }

    // The account, server and character loaded, as the lobby does it.
    static void LoadCharacter(cResist& kSettings, const wchar_t* szCharacter = kCharacter)
    {
        kSettings.LoadAccount(kAccount);
        kSettings.LoadServer(kServer);
        kSettings.LoadCharacter(szCharacter);
    }

    // A quick-slot set with the defaults.
    static std::unique_ptr<cResist::sCHAR_QUICKSLOT> DefaultQuickSlots()
    {
        auto pRecord = std::make_unique<cResist::sCHAR_QUICKSLOT>();
        cResist::SetQuickSlotDefaults(*pRecord);
        return pRecord;
    }

    test::TempDir m_kFolder;
    test::ScopedCurrentDirectory m_kInFolder{m_kFolder.Path()};
};

} // namespace resist_test
