/*
 * Checks how cResist handles the global options record: defaults, version check, load, save and
 * logging, plus the resets and switches that act on it in memory. Each test runs inside its own
 * temporary folder made the current directory, since the settings use relative paths such as
 * UserData/Global.grf. Files are planted or read back as raw bytes, so the stored layout is tested
 * along with the values. A few tests swap process-wide state, the critical log pointer or the
 * server time offset, and put it back before they check results.
 */
#include "client/shell/cResist.h"

#include "base/CsLogFile.h"
#include "net/ServerTime.h"

#include "support/TempDir.h"
#include "support/client/FakeResistHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class ResistGlobal : public testing::Test
{
protected:
    // A stored record: the game's defaults for `width` x `height`, with what a launcher may leave.
    static sGLOBAL_OPTION StoredRecord(uint32_t version)
    {
        // Full screen 0 and country code 104 differ from the defaults 1 and 100, so a test can
        // tell from these fields whether the file was used or the defaults took over.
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

    // Must be declared before m_inFolder, which is built from its path. Destruction runs the other
    // way, so the old current directory is restored before the temporary folder goes.
    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder{m_folder.Path()};
};

template <typename T> T At(const std::string& bytes, size_t offset)
{
    // Copies the bytes out because an offset in a string need not be aligned for T. Nothing checks
    // the range: offset + sizeof(T) must lie within the string, so callers assert the file size
    // first.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

TEST_F(ResistGlobal, ANewObjectOwnsTheGlobalPointerAndHasNoCharacter)
{
    {
        // The inner scope ends the object's life before the last check, which expects its
        // destruction to clear the global pointer.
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
    // The default resolution depends on the desktop, so the expected record is built from the same
    // size on whatever machine runs the test.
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
    // Loads into an object that still holds the values of the first file. A refused version must
    // therefore overwrite them with defaults and not merely leave the record as it is.
    settings.LoadGlobal();
    EXPECT_EQ(1, settings.m_Global.bFullScreen) << "version 268 gives the defaults";
    EXPECT_EQ(100u, settings.m_Global.nCountryCode);
    EXPECT_EQ(269u, settings.m_Global.header.nVersion);
}

TEST_F(ResistGlobal, SavesCountryCode100AndNoRememberedUserId)
{
    cResist settings;
    // The record starts with country code 104 and a remembered user id, the two things the save
    // must not let through to the file.
    settings.m_Global = StoredRecord(sGLOBAL_OPTION::kVersion);
    settings.SaveGlobal();

    const std::string bytes = FileBytes();
    // The 8-byte header plus 308 data bytes make 316. It is an assertion because the offsets read
    // below need a file of that length.
    ASSERT_EQ(316u, bytes.size()) << "the folder is created";
    EXPECT_EQ(269u, At<uint32_t>(bytes, 0));
    EXPECT_EQ(308u, At<uint32_t>(bytes, 4));
    EXPECT_EQ(0, bytes[16]) << "windowed, as it was";
    EXPECT_EQ(1280u, At<uint32_t>(bytes, 172));
    EXPECT_EQ(100u, At<uint32_t>(bytes, 220));
    // The user id takes 128 bytes from offset 42 up to 169, and all of them must be zero, not just
    // the first character.
    EXPECT_EQ(std::string(128, '\0'), bytes.substr(42, 128));
    EXPECT_EQ(100u, settings.m_Global.nCountryCode) << "the record in memory says so too";
}

TEST_F(ResistGlobal, ASaveThatCannotBeWrittenIsLoggedInTheCriticalLog)
{
    CsLogFile log;
    log.Open(L"CriticalLog", false, true);
    // The log pointer is global, so the local log is swapped in only for the save and the old
    // pointer put back before the checks. Left in place, it would point to a destroyed object
    // after the test.
    CsLogFile* const previous = std::exchange(g_pCriticalLog, &log);
    // A plain file that takes the name UserData keeps the folder from being created, which makes
    // the save fail without any change to access rights.
    m_folder.WriteFile("UserData", std::string("a file where the folder should be"));
    cResist settings;
    settings.Init();
    settings.SaveGlobal();
    g_pCriticalLog = previous;
    EXPECT_EQ("Settings: UserData\\Global.grf could not be written\r\n",
              test::ReadFileBytes(m_folder / "Log" / "CriticalLog.txt"));
}

TEST_F(ResistGlobal, ASuccessfulSaveLogsNothing)
{
    CsLogFile log;
    log.Open(L"CriticalLog", false, true);
    CsLogFile* const previous = std::exchange(g_pCriticalLog, &log);
    cResist settings;
    settings.Init();
    settings.SaveGlobal();
    g_pCriticalLog = previous;
    EXPECT_EQ(316u, FileBytes().size());
    EXPECT_EQ("", test::ReadFileBytes(m_folder / "Log" / "CriticalLog.txt"));
}

TEST_F(ResistGlobal, AnOlderVersionIsRewrittenWithTheCurrentOne)
{
    const sGLOBAL_OPTION older = StoredRecord(268);
    m_folder.WriteFile("UserData/Global.grf", &older, sizeof(older));
    cResist settings;
    settings.Init();
    // The refused file had 0 here. This 1 is what the save then writes at offset 16, next to the
    // new version number.
    EXPECT_EQ(1, settings.m_Global.bFullScreen) << "the defaults";
    settings.SaveGlobal();
    const std::string bytes = FileBytes();
    ASSERT_EQ(316u, bytes.size());
    EXPECT_EQ(269u, At<uint32_t>(bytes, 0));
    EXPECT_EQ(1, bytes[16]);
}

TEST_F(ResistGlobal, SavingWithoutACharacterWritesTheGlobalFileOnly)
{
    cResist settings;
    settings.Init();
    settings.SaveGlobal();
    // Saving again over an existing file must not leave a second one, such as a copy, beside it.
    settings.SaveGlobal();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
        // Folders are skipped and files are listed relative to the temporary folder. The generic
        // form has forward slashes, so the expected name matches on Windows too.
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), m_folder.Path()).generic_string());
    }
    EXPECT_EQ(std::vector<std::string>{"UserData/Global.grf"}, files);
}

TEST_F(ResistGlobal, TheInterfaceDefaultsResetTheInterfaceFieldsTheCentreBarAndTheCharacterOptions)
{
    test::FakeResistHost hooks;
    cResist settings;
    settings.Init();
    sGLOBAL_OPTION& global = settings.m_Global;
    // Each field gets a value other than its default, so a field the reset missed shows up. The
    // weather, the music switch and slot 0 are the controls that have to survive.
    global.bNameMonsters = 0;
    global.bSimpleTamers = 1;
    global.nCountryCode = 104;
    global.nTradeRequests = 0;
    global.nHitEffects = 0;
    global.nSimplePersonalStores = 1;
    global.nMoveTarget = 1;
    global.nMoveByMouse = 0;
    global.nWeather = 3; // a graphics field: stays
    global.bMusic = 0;   // a sound field: stays
    settings.m_CenterBar.bShown = 1;
    settings.m_CenterBar.fAlpha = 0.9f;
    settings.m_CenterBar.bExtraQuickSlot = 1;
    settings.m_CenterBar.aSlot[0] = {1, 77}; // the slots stay
    settings.m_AccountC.nCameraDistance = 1;

    settings.SetInterfaceDefaults();

    EXPECT_EQ(1, global.bNameMonsters);
    EXPECT_EQ(0, global.bSimpleTamers);
    EXPECT_EQ(100u, global.nCountryCode);
    EXPECT_EQ(1u, global.nTradeRequests);
    EXPECT_EQ(2u, global.nHitEffects);
    EXPECT_EQ(0u, global.nSimplePersonalStores);
    EXPECT_EQ(0u, global.nMoveTarget);
    EXPECT_EQ(1u, global.nMoveByMouse);
    EXPECT_EQ(3u, global.nWeather);
    EXPECT_EQ(0, global.bMusic);
    EXPECT_EQ(0, settings.m_CenterBar.bShown);
    EXPECT_EQ(0.5f, settings.m_CenterBar.fAlpha);
    EXPECT_EQ(0, settings.m_CenterBar.bExtraQuickSlot);
    EXPECT_EQ(77u, settings.m_CenterBar.aSlot[0].nID);
    // The distance was set to 1 above; its return to 4 shows that the reset reaches the
    // character's own record as well as the global one.
    EXPECT_EQ(4u, settings.m_AccountC.nCameraDistance);
    EXPECT_EQ(1, hooks.nTamerCostumeShows) << "the own tamer shows its costume again";
}

TEST_F(ResistGlobal, TheSoundDefaultsResetTheSoundFieldsOnly)
{
    cResist settings;
    settings.Init();
    sGLOBAL_OPTION& global = settings.m_Global;
    global.bMusic = 0;
    global.fMusicVolume = 0.1f;
    global.bAmbient = 0;
    global.fAmbientVolume = 0.2f;
    global.bEffect = 0;
    global.fEffectVolume = 0.3f;
    global.bVoice = 0;
    global.n3DSound = 1;
    // Full screen is not a sound setting; its 0 must still be there after the reset.
    global.bFullScreen = 0;
    settings.SetSoundDefaults();
    EXPECT_EQ(1, global.bMusic);
    EXPECT_EQ(0.7f, global.fMusicVolume);
    EXPECT_EQ(1, global.bAmbient);
    EXPECT_EQ(1.0f, global.fAmbientVolume);
    EXPECT_EQ(1, global.bEffect);
    EXPECT_EQ(1.0f, global.fEffectVolume);
    EXPECT_EQ(1, global.bVoice);
    EXPECT_EQ(0u, global.n3DSound);
    EXPECT_EQ(0, global.bFullScreen);
}

TEST_F(ResistGlobal, ClearingTheHotKeyBlockResetsTheKeyState)
{
    test::FakeResistHost hooks;
    cResist settings;
    settings.SetHotKeyBlock(true);
    EXPECT_TRUE(settings.IsHotKeyBlocked());
    // Setting the block resets nothing; the one reset counted in this test comes from clearing it.
    EXPECT_EQ(0, hooks.nKeyStateResets);
    settings.SetHotKeyBlock(false);
    EXPECT_FALSE(settings.IsHotKeyBlocked());
    EXPECT_EQ(1, hooks.nKeyStateResets);
}

TEST_F(ResistGlobal, TheSecondPasswordSkipIsStampedWithTheServerTime)
{
    cResist settings;
    settings.Init();
    // The shifted offset sets the server time well apart from the unshifted clock, so a stamp
    // taken without the offset would fall outside the range checked below.
    const int32_t offset = g_iServerTimeOffset.exchange(1000000);
    // The clock may move on during the call, so the stamp is checked against readings taken before
    // and after it and not against a single value.
    const uint32_t before = static_cast<uint32_t>(GetServerTime());
    settings.SetSecondPasswordSkipToday(true);
    const uint32_t after = static_cast<uint32_t>(GetServerTime());
    // The offset is shared by the whole process and is put back before the checks.
    g_iServerTimeOffset = offset;
    EXPECT_GE(settings.m_Global.nSecondPasswordSkipTime, before);
    EXPECT_LE(settings.m_Global.nSecondPasswordSkipTime, after);
    // Zero stands for no skip, so turning the option off erases the stamp.
    settings.SetSecondPasswordSkipToday(false);
    EXPECT_EQ(0u, settings.m_Global.nSecondPasswordSkipTime);
}

} // namespace
