#include "client/shell/cResist.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ResistGlobal : public testing::Test
{
protected:
    // A stored record: the game's defaults for `width` x `height`, with what a launcher may leave.
    static sGLOBAL_OPTION StoredRecord(uint32_t version)
    {
        sGLOBAL_OPTION record;
        SetGlobalOptionDefaults(record, 1280, 1024);
        record.header.nVersion = version;
        record.bFullScreen = 0;
        record.nScreenWidth = 1280;
        record.nScreenHeight = 1024;
        record.nCountryCode = 104;
        std::wcscpy(record.szUserId, L"remembered");
        return record;
    }

    std::string FileBytes() const { return test::ReadFileBytes(m_folder / "UserData" / "Global.grf"); }

    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder{m_folder.Path()};
};

template <typename T> T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

TEST_F(ResistGlobal, ANewObjectOwnsTheGlobalPointerAndHasNoCharacter)
{
    {
        cResist settings;
        EXPECT_EQ(&settings, g_pResist);
        EXPECT_EQ(261u, settings.m_nKeyBindingVersion);
        EXPECT_FALSE(settings.m_bCharacterLoaded);
        EXPECT_STREQ(L"", settings.m_szAccountName);
        EXPECT_STREQ(L"", settings.m_szCharacterName);
    }
    EXPECT_EQ(nullptr, g_pResist);
}

TEST_F(ResistGlobal, WithoutAFileTheDefaultsStandAndNothingIsWritten)
{
    cResist settings;
    settings.Init();
    sGLOBAL_OPTION defaults;
    int width = 0, height = 0;
    GetDesktopSize(width, height);
    SetGlobalOptionDefaults(defaults, width, height);
    EXPECT_EQ(0, std::memcmp(&defaults, &settings.m_Global, sizeof(defaults)));
    EXPECT_EQ(1, settings.m_Global.bFullScreen);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "UserData")) << "loading creates nothing";
}

TEST_F(ResistGlobal, ReadsItsOwnVersionAndReplacesAnotherByDefaults)
{
    const sGLOBAL_OPTION stored = StoredRecord(sGLOBAL_OPTION::kVersion);
    m_folder.WriteFile("UserData/Global.grf", &stored, sizeof(stored));
    cResist settings;
    settings.Init();
    EXPECT_EQ(0, settings.m_Global.bFullScreen);
    EXPECT_EQ(1280u, settings.m_Global.nScreenWidth);
    EXPECT_EQ(104u, settings.m_Global.nCountryCode);

    const sGLOBAL_OPTION older = StoredRecord(268);
    m_folder.WriteFile("UserData/Global.grf", &older, sizeof(older));
    settings.LoadGlobal();
    EXPECT_EQ(1, settings.m_Global.bFullScreen) << "version 268 gives the defaults";
    EXPECT_EQ(100u, settings.m_Global.nCountryCode);
    EXPECT_EQ(269u, settings.m_Global.header.nVersion);
}

TEST_F(ResistGlobal, SavesCountryCode100AndNoRememberedUserId)
{
    cResist settings;
    settings.m_Global = StoredRecord(sGLOBAL_OPTION::kVersion);
    settings.SaveGlobal();

    const std::string bytes = FileBytes();
    ASSERT_EQ(316u, bytes.size()) << "the folder is created";
    EXPECT_EQ(269u, At<uint32_t>(bytes, 0));
    EXPECT_EQ(308u, At<uint32_t>(bytes, 4));
    EXPECT_EQ(0, bytes[16]) << "windowed, as it was";
    EXPECT_EQ(1280u, At<uint32_t>(bytes, 172));
    EXPECT_EQ(100u, At<uint32_t>(bytes, 220));
    EXPECT_EQ(std::string(128, '\0'), bytes.substr(42, 128));
    EXPECT_EQ(100u, settings.m_Global.nCountryCode) << "the record in memory says so too";
}

} // namespace
