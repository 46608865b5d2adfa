/*
 * Checks how the sGLOBAL_OPTION record gets its defaults, is written to a file and is read back.
 * The file is the record byte for byte: a header of version and data size, then the data. A read
 * starts from the caller's defaults and lays over them only what the stored size and the file
 * length both cover. A write goes through a temporary file beside the target, so a failed one
 * leaves the old file as it was. The last test holds a small record to the same rules through wide
 * paths.
 */
#include "shared/GlobalSettingsFile.h"

#include "support/ByteWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Copying with memcpy works at offsets that are not aligned for the type. The caller keeps offset
// + 4 within the bytes.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

float F32At(const std::string& bytes, size_t offset)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// The desktop size is passed in, so the expected values do not depend on the screen of the machine
// that runs the test.
sGLOBAL_OPTION Defaults(int desktopWidth = 1280, int desktopHeight = 1024)
{
    sGLOBAL_OPTION option;
    SetGlobalOptionDefaults(option, desktopWidth, desktopHeight);
    return option;
}

// The raw memory of the record, any padding included, so comparing two results compares whole
// records.
std::string Bytes(const sGLOBAL_OPTION& option)
{
    return std::string(reinterpret_cast<const char*>(&option), sizeof(option));
}

} // namespace

TEST(GlobalSettingsFile, DefaultsSitAtTheStoredOffsets)
{
    test::TempDir dir;
    const std::string path = (dir / "Global.grf").string();
    ASSERT_TRUE(WriteGlobalOptionFile(path.c_str(), Defaults(1280, 1024)));
    const std::string file = test::ReadFileBytes(path);
    // 316 is the 8-byte header plus the 308 bytes of data that the word at offset 4 counts.
    ASSERT_EQ(file.size(), 316u);

    // The offsets are plain numbers, not taken from the struct, so a member that moves or changes
    // size fails here instead of silently changing the file layout.
    struct Word
    {
        size_t offset;
        uint32_t value;
    } words[] = {{0, 269}, {4, 308}, {8, 0},         {12, 0},  {172, 1280},        {176, 1024},
                 {180, 2}, {184, 1}, {188, 0x10000}, {196, 0}, {204, 0xFFFFFFFFu}, {220, 100},
                 {232, 1}, {236, 1}, {240, 1},       {244, 0}, {248, 1},           {252, 1},
                 {256, 0}, {264, 2}, {268, 1},       {272, 1}, {276, 0},           {280, 0},
                 {284, 0}, {288, 0}, {292, 1},       {296, 1}, {300, 0},           {304, 1},
                 {308, 1}, {312, 0}};
    for (const Word& w : words)
        EXPECT_EQ(U32At(file, w.offset), w.value) << "offset " << w.offset;

    // Some of these one-byte fields stand side by side, such as 208 to 218, and a 32-bit read
    // would mix neighbours.
    struct Byte
    {
        size_t offset;
        uint8_t value;
    } bytes[] = {{16, 1},  {17, 1},  {24, 1},  {32, 1},  {40, 1},  {42, 0},  {192, 1}, {193, 1},
                 {194, 1}, {208, 1}, {209, 1}, {210, 1}, {211, 1}, {212, 1}, {213, 1}, {214, 1},
                 {215, 1}, {216, 0}, {217, 0}, {218, 0}, {224, 1}, {225, 1}, {228, 1}};
    for (const Byte& b : bytes)
        EXPECT_EQ(static_cast<uint8_t>(file[b.offset]), b.value) << "offset " << b.offset;

    struct Float
    {
        size_t offset;
        float value;
    } floats[] = {{20, 0.7f}, {28, 1.0f}, {36, 1.0f}, {200, 1.0f}, {260, 1.0f}};
    // The comparison is exact on purpose: the values are stored and loaded without arithmetic, so
    // no rounding can come in.
    for (const Float& f : floats)
        EXPECT_EQ(F32At(file, f.offset), f.value) << "offset " << f.offset;
}

TEST(GlobalSettingsFile, DefaultScreenSizeIsTheDesktopOnlyFromWidth1024)
{
    // The width alone decides: 1024 x 600 is kept despite its low height, while 1023 x 1200 falls
    // back to 1024 x 768 despite its greater one.
    struct Case
    {
        int desktopWidth, desktopHeight;
        uint32_t width, height;
    } cases[] = {{1920, 1080, 1920, 1080}, {1024, 600, 1024, 600}, {1023, 1200, 1024, 768}, {800, 600, 1024, 768}};
    for (const Case& c : cases) {
        const sGLOBAL_OPTION option = Defaults(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(option.nScreenWidth, c.width) << c.desktopWidth << " x " << c.desktopHeight;
        EXPECT_EQ(option.nScreenHeight, c.height) << c.desktopWidth << " x " << c.desktopHeight;
    }
}

TEST(GlobalSettingsFile, MissingOrForeignFileLeavesTheDefaults)
{
    test::TempDir dir;
    const sGLOBAL_OPTION defaults = Defaults();
    sGLOBAL_OPTION option{};

    EXPECT_EQ(ReadGlobalOptionFile((dir / "none.grf").string().c_str(), defaults, option), SETTINGS_READ_MISSING);
    EXPECT_EQ(Bytes(option), Bytes(defaults));

    // The version and the volume both differ from the defaults, so bytes taken over from this file
    // would show in the comparison.
    sGLOBAL_OPTION older = defaults;
    older.header.nVersion = 268;
    older.fMusicVolume = 0.25f;
    const std::string olderPath = dir.WriteFile("older.grf", Bytes(older)).string();
    EXPECT_EQ(ReadGlobalOptionFile(olderPath.c_str(), defaults, option), SETTINGS_READ_FOREIGN);
    EXPECT_EQ(Bytes(option), Bytes(defaults));

    // These are the low three bytes of version 269 (0x010D), so the file ends inside the first
    // header field. The explicit length 3 keeps the final zero, which would otherwise end the
    // string.
    const std::string stubPath = dir.WriteFile("stub.grf", std::string("\x0D\x01\x00", 3)).string();
    EXPECT_EQ(ReadGlobalOptionFile(stubPath.c_str(), defaults, option), SETTINGS_READ_FOREIGN)
        << "a file too short for its header";
    EXPECT_EQ(Bytes(option), Bytes(defaults));
}

TEST(GlobalSettingsFile, StoredSizeAndFileLengthLimitWhatIsRead)
{
    test::TempDir dir;
    const sGLOBAL_OPTION defaults = Defaults();
    sGLOBAL_OPTION stored = defaults;
    stored.nWindowX = 77;       // offset 8
    stored.nMoveByKeyboard = 0; // offset 308, the last but one word

    // The data starts at file offset 8, so a stored size of 300 covers offsets 8 to 307 and just
    // misses the word at 308. A file of 300 bytes ends before it too. A stored size of 400 claims
    // more than the file holds and is still read up to the end.
    struct Case
    {
        const char* what;
        uint32_t headerSize;
        size_t fileBytes;
        bool windowRead, keyboardRead;
    } cases[] = {
        {"whole file", 308, 316, true, true},
        {"larger stored size", 400, 316, true, true},
        {"stored size stops before offset 308", 300, 316, true, false},
        {"file ends before offset 308", 308, 300, true, false},
        {"no data", 0, 316, false, false},
    };
    for (const Case& c : cases) {
        sGLOBAL_OPTION image = stored;
        image.header.nSize = c.headerSize;
        const std::string path = dir.WriteFile("case.grf", Bytes(image).substr(0, c.fileBytes)).string();
        sGLOBAL_OPTION option{};
        // Missing data is no error: even a stored size of 0 reads as OK, with the defaults
        // standing in.
        EXPECT_EQ(ReadGlobalOptionFile(path.c_str(), defaults, option), SETTINGS_READ_OK) << c.what;
        // The stored 77 and 0 differ from the defaults 0 and 1, so each value tells where it came
        // from.
        EXPECT_EQ(option.nWindowX, c.windowRead ? 77 : 0) << c.what;
        EXPECT_EQ(option.nMoveByKeyboard, c.keyboardRead ? 0u : 1u) << c.what;
        EXPECT_EQ(option.header.nVersion, 269u) << c.what;
        EXPECT_EQ(option.header.nSize, 308u) << c.what << ": the header keeps the record's own size";
    }
}

TEST(GlobalSettingsFile, WriteCreatesFoldersAndRoundTrips)
{
    test::TempDir dir;
    const std::string path = (dir / "Game" / "UserData" / "Global.grf").string();
    sGLOBAL_OPTION option = Defaults();
    option.fBrightness = 1.37f;
    // The size of the literal is in bytes and takes in the terminating zero.
    std::memcpy(option.szUserId, L"tamer", sizeof(L"tamer"));
    ASSERT_TRUE(WriteGlobalOptionFile(path.c_str(), option));

    EXPECT_EQ(test::ReadFileBytes(path), Bytes(option));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "no temporary file stays behind";
    sGLOBAL_OPTION read{};
    EXPECT_EQ(ReadGlobalOptionFile(path.c_str(), Defaults(), read), SETTINGS_READ_OK);
    EXPECT_EQ(Bytes(read), Bytes(option));
}

TEST(GlobalSettingsFile, FailedWriteLeavesTheOldFileWhole)
{
    test::TempDir dir;
    sGLOBAL_OPTION old = Defaults();
    old.nWindowY = 5;
    const std::string path = dir.WriteFile("UserData/Global.grf", Bytes(old)).string();
    sGLOBAL_OPTION changed = old;
    changed.nWindowY = 6;

    // The temporary file cannot be made: a folder of its name is in the way.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(WriteGlobalOptionFile(path.c_str(), changed));
    EXPECT_EQ(test::ReadFileBytes(path), Bytes(old));
    // The folder has to go first, or the next write would fail at the same step and never reach
    // the replacement.
    std::filesystem::remove(path + ".tmp");

    // The old file cannot be replaced: it is open without sharing.
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The open handle lets others read, but not write, delete or rename the file, so the temporary
    // file can be made and only the replacement fails.
    EXPECT_FALSE(WriteGlobalOptionFile(path.c_str(), changed));
    CloseHandle(held);
    EXPECT_EQ(test::ReadFileBytes(path), Bytes(old));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The same call succeeds once both obstacles are gone, so they were the cause of the failures.
    EXPECT_TRUE(WriteGlobalOptionFile(path.c_str(), changed));
    EXPECT_EQ(test::ReadFileBytes(path), Bytes(changed));
}

TEST(GlobalSettingsFile, WidePathsServeNamesOutsideTheCodePage)
{
    test::TempDir dir;
    // Thai and Hangul folder names: no single narrow code page holds both.
    const std::wstring path = (dir.Path() / L"UserData" / L"\x0E01\x0E32" / L"\xD55C" / L"AccountS.arf").wstring();
    // The smallest useful record: version 256, a data size of 4 bytes and one data word, 7.
    const uint32_t record[3] = {256, 4, 7};
    ASSERT_TRUE(WriteSettingsFile(path.c_str(), record, sizeof(record)));
    EXPECT_EQ(test::ReadFileBytes(path), std::string(reinterpret_cast<const char*>(record), sizeof(record)));

    const uint32_t defaults[3] = {256, 4, 0xFFFFFFFFu};
    uint32_t read[3] = {};
    EXPECT_EQ(ReadSettingsFile(path.c_str(), defaults, read, sizeof(read)), SETTINGS_READ_OK);
    EXPECT_EQ(read[2], 7u);
    EXPECT_EQ(ReadSettingsFile((path + L"x").c_str(), defaults, read, sizeof(read)), SETTINGS_READ_MISSING);
    // A missing file also overwrites what the buffer held: the 7 of the read before gives way to
    // the default.
    EXPECT_EQ(read[2], 0xFFFFFFFFu);
    EXPECT_FALSE(WriteSettingsFile(L"", record, sizeof(record)));
}
