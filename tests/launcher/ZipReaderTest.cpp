/*
 * Checks reading and extracting zip archives, from the name, date and path helpers up to whole
 * archives on disk. The fixture tests build an archive in memory with ZipWriter, store it in "out"
 * below a fresh temp folder, then read it back through a reader handle or CZipExtractor. Expected
 * results are error codes, item fields and the files found on disk afterwards. A handle that
 * opened must be closed by the test, and the extraction folder must be set before entries are
 * extracted into "out".
 */
#include "launcher/CZipExtractor.h"
#include "launcher/ZipReader.h"

#include "ZipWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// File times count units of 100 ns, so one second is 10,000,000 of them.
constexpr uint64_t kSecond = 10000000ull;
// The distance from 1601-01-01, where file times begin, to 1970-01-01, where Unix times begin, in
// the same 100 ns units.
constexpr uint64_t kUnixEpoch = 116444736000000000ull;
// The year is stored as an offset from 1980, so 44 gives 2024; the month sits in bits 5 to 8 and
// the day in the low five bits.
constexpr uint16_t kDosDate = (44u << 9) | (3u << 5) | 5u;   // 2024-03-05, the writer's default
// DOS times have a resolution of two seconds, so the low field of 5 means 10 seconds.
constexpr uint16_t kDosTime = (17u << 11) | (8u << 5) | 5u;  // 17:08:10
constexpr uint64_t kDosAsFileTime = 133541320900000000ull;   // 2024-03-05 17:08:10 as a file time

// The 64-bit kSecond widens the product before the epoch is added, so no 32-bit value of seconds
// overflows. For example, 1622548800 becomes 16225488000000000 + 116444736000000000 =
// 132670224000000000.
uint64_t UnixToFileTime(uint32_t seconds)
{
    return seconds * kSecond + kUnixEpoch;
}

// What the layer does with a DOS time: it is local time, made UTC.
uint64_t DosTimeAsUtc()
{
    // FILETIME holds its low half first. The conversion is made at run time because the result
    // depends on the time zone of the machine running the test; a fixed UTC constant would hold in
    // one zone only.
    const FILETIME local = {static_cast<DWORD>(kDosAsFileTime), static_cast<DWORD>(kDosAsFileTime >> 32)};
    FILETIME utc;
    LocalFileTimeToFileTime(&local, &utc);
    return (static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
}

uint64_t LastWriteTimeOf(const fs::path& path)
{
    // Reading the times needs only attribute access, and the backup flag lets the same call open a
    // directory.
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME write = {};
    GetFileTime(file, nullptr, nullptr, &write);
    CloseHandle(file);
    return (static_cast<uint64_t>(write.dwHighDateTime) << 32) | write.dwLowDateTime;
}

// Every path below `folder`, relative to it, sorted.
std::vector<std::string> ListTree(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).generic_string());
    // Directory iteration has no promised order, so the list is sorted to make it comparable with
    // a fixed vector. Paths use forward slashes for the same reason.
    std::sort(found.begin(), found.end());
    return found;
}

// An archive written into "<temp>/out/<name>", so that anything escaping "out" shows in <temp>.
class ZipFixture : public testing::Test {
protected:
    fs::path Write(const test::ZipWriter& zip, const char* name = "patch.zip")
    {
        return m_temp.WriteFile(fs::path("out") / name, zip.Build());
    }
    fs::path Out() const { return m_temp / "out"; }

    // Opens an archive with "out" as the extraction folder.
    sZIP_READER* Open(const fs::path& archive)
    {
        // The caller owns the handle and has to close it. EXPECT is used because ASSERT cannot be
        // used in a function that returns a value, so callers repeat the null check with ASSERT
        // before going on.
        sZIP_READER* reader = ZipOpenForReading(archive.c_str());
        EXPECT_NE(reader, nullptr);
        if (reader)
            ZipSetExtractFolder(reader, Out().c_str());
        return reader;
    }

    // GoogleTest builds a new fixture for each test, so no test sees files left by another. As a
    // fixture member it also outlives the locals of the test body.
    test::TempDir m_temp;
};

TEST(ZipReader, CleaningDropsDrivesLeadingSeparatorsAndClimbs)
{
    // A climb with a separator in front of it goes together with all that precedes it:
    // "a\\../b/..\\c" first becomes "b/..\\c" and then "c". A leading ".." has no separator before
    // it and stays, which is why "..\\x" is unchanged while "..\\..\\Windows\\x.dll" loses both
    // climbs.
    const struct {
        const wchar_t* stored;
        const wchar_t* cleaned;
    } cases[] = {
        {L"..\\..\\Windows\\x.dll", L"Windows\\x.dll"},
        {L"C:\\temp\\a.txt", L"temp\\a.txt"},
        {L"/etc/passwd", L"etc/passwd"},
        {L"\\\\server\\share\\f", L"server\\share\\f"},
        {L"a/../b", L"b"},
        {L"a\\../b/..\\c", L"c"},
        {L"C:/D:\\x", L"x"},
        {L"a/..\\..\\b", L"..\\b"},  // left with a leading "..": refused later
        {L"..\\x", L"..\\x"},
        {L"Data/Model/a.nif", L"Data/Model/a.nif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanZipEntryName(c.stored), c.cleaned) << "stored name: " << testing::PrintToString(std::wstring(c.stored));
}

TEST(ZipReader, OnlyNamesThatStayInsideTheFolderAreSafe)
{
    // Dots inside a longer name, as in "a..b" or "..a", are ordinary characters. Windows drops
    // trailing dots and spaces from path parts, so "..", ".. ", "..." and ". ." are all refused as
    // whole parts. A colon is refused too, since it can mark a drive or an alternate stream.
    // "a/.." fails although it would resolve to the folder itself.
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"Data\\a.dds", true},   {L"./a", true},           {L"a..b/c", true},     {L"..a/b", true},
        {L"dir/", true},          {L"..\\x", false},         {L"../x", false},      {L"a/..", false},
        {L"a/.. /b", false},      {L"a/...\\b", false},      {L"a\\. .\\b", false}, {L"\\x", false},
        {L"/x", false},           {L"C:x", false},           {L"a/b:stream", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeEntryPath(c.name), c.safe) << testing::PrintToString(std::wstring(c.name));
}

TEST(ZipReader, FileNameAndDateHelpers)
{
    // Only the final extension counts, in either case; a bare "zip" without a dot does not
    // qualify, and null is answered with false.
    EXPECT_TRUE(IsZipFile(L"WQVN7.zip"));
    EXPECT_TRUE(IsZipFile(L"C:\\a\\B.ZIP"));
    EXPECT_FALSE(IsZipFile(L"WQVN7.zip.exe"));
    EXPECT_FALSE(IsZipFile(L"zip"));
    EXPECT_FALSE(IsZipFile(nullptr));

    // The helper does no time zone conversion: the result is still local time, unlike
    // DosTimeAsUtc().
    EXPECT_EQ(DosDateTimeToFileTime(kDosDate, kDosTime), kDosAsFileTime);
    EXPECT_EQ(DosDateTimeToFileTime(0, 0), 0u) << "month 0 and day 0 are no date";
}

TEST_F(ZipFixture, ExtractAllWritesEveryEntryBelowTheArchiveFolder)
{
    test::ZipWriter zip;
    const std::string model(50000, 'm');
    zip.Add({.name = "Data/Model/a.nif", .data = model, .deflate = true});
    zip.Add("Data\\Interface\\b.xml", "<xml/>");
    // The Unix mode occupies the upper 16 bits of the external attributes; octal 040000 is the
    // directory type and 0755 the permissions.
    zip.Add({.name = "Empty/", .host = 3, .externalAttributes = 040755u << 16});
    zip.Add("..\\..\\Windows\\x.dll", "dll");
    zip.Add("C:\\temp\\a.txt", "drive");
    const fs::path archive = Write(zip);

    CZipExtractor extractor;
    ASSERT_TRUE(extractor.ExtractAll(archive.c_str()));

    EXPECT_EQ(test::ReadFileBytes(Out() / "Data/Model/a.nif"), model);
    EXPECT_EQ(test::ReadFileBytes(Out() / "Data/Interface/b.xml"), "<xml/>");
    EXPECT_TRUE(fs::is_directory(Out() / "Empty"));
    EXPECT_EQ(test::ReadFileBytes(Out() / "Windows/x.dll"), "dll");
    EXPECT_EQ(test::ReadFileBytes(Out() / "temp/a.txt"), "drive");
    // The temp tree should hold everything in "out" plus "out" itself, hence the 1. The archive
    // lies in "out" and is counted on both sides.
    EXPECT_EQ(ListTree(m_temp.Path()).size(), ListTree(Out()).size() + 1) << "nothing lands beside the folder";
}

TEST_F(ZipFixture, StoredNamesAreReadAsUtf8)
{
    test::ZipWriter zip;
    // Each syllable takes three UTF-8 bytes: ED 8C A8 decodes to U+D328 and EC B9 98 to U+CE58.
    // Reading the name in a single-byte code page would give six characters instead of two.
    zip.Add("Data/\xED\x8C\xA8\xEC\xB9\x98.txt", "korean");  // "Data/패치.txt"
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);
    sZIP_ITEM item;
    ASSERT_EQ(ZipGetEntry(reader, 0, item), ZIP_OK);
    EXPECT_EQ(item.strName, L"Data/\uD328\uCE58.txt");
    // The test machine's file system takes ASCII names only, so the data is checked under another name.
    ASSERT_EQ(ZipExtractEntry(reader, 0, L"korean.txt"), ZIP_OK);
    EXPECT_EQ(test::ReadFileBytes(Out() / "korean.txt"), "korean");
    ZipCloseReader(reader);
}

TEST_F(ZipFixture, NamesThatEscapeTheFolderAreRefused)
{
    // These names still hold a dangerous part after cleaning. "a/..\\..\\evil.txt", for instance,
    // shrinks to "..\\evil.txt", and the parts ".. " and "..." are not plain climbs that cleaning
    // would remove.
    const char* names[] = {"..\\evil.txt", "../evil.txt", "a/..\\..\\evil.txt", "a/.. /evil.txt", "a/...\\evil.txt"};
    for (const char* name : names) {
        test::ZipWriter zip;
        zip.Add(name, "evil");
        const fs::path archive = Write(zip);
        sZIP_READER* reader = Open(archive);
        ASSERT_NE(reader, nullptr);

        sZIP_ITEM item;
        EXPECT_EQ(ZipGetEntry(reader, 0, item), ZIP_ERR_UNSAFE_NAME) << name;
        // The target is whatever the failed ZipGetEntry left in strName, so passing a described
        // name straight on must not get round the refusal.
        EXPECT_EQ(ZipExtractEntry(reader, 0, item.strName.c_str()), ZIP_ERR_UNSAFE_NAME) << name;
        EXPECT_EQ(ZipCloseReader(reader), ZIP_OK);

        CZipExtractor extractor;
        EXPECT_FALSE(extractor.ExtractAll(archive.c_str())) << name;
        // Only the archive may exist afterwards: neither a file nor a folder made on the way to
        // one, such as "a", may be left behind.
        EXPECT_EQ(ListTree(m_temp.Path()), (std::vector<std::string>{"out", "out/patch.zip"})) << name;
    }
}

TEST_F(ZipFixture, AbsoluteTargetNamesAreRefused)
{
    test::ZipWriter zip;
    // The stored name is harmless here, so a refusal can come only from the target name given by
    // the caller.
    zip.Add("a.txt", "a");
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);
    const std::wstring absolute = (m_temp / "absolute.txt").wstring();
    for (const std::wstring& name : {absolute, std::wstring(L"\\absolute.txt"), std::wstring(L"/absolute.txt")})
        EXPECT_EQ(ZipExtractEntry(reader, 0, name.c_str()), ZIP_ERR_UNSAFE_NAME) << testing::PrintToString(name);
    EXPECT_FALSE(fs::exists(m_temp / "absolute.txt"));
    // The refusals above must leave the handle usable for a valid target.
    EXPECT_EQ(ZipExtractEntry(reader, 0, L"a.txt"), ZIP_OK);
    ZipCloseReader(reader);
}

TEST_F(ZipFixture, AttributesFollowTheHostSystem)
{
    // For host 3 the expected values come from the mode in the upper 16 bits: 0444 has no write
    // bit and gives read-only, 0644 has the owner's and does not. The last case has a mode of 0,
    // so its read-only flag follows from the missing write bit and not from the 0x01. Archive is
    // expected for every Unix entry, directories included.
    const struct {
        uint8_t host;
        uint32_t external;
        uint32_t expected;
    } cases[] = {
        {0, 0x01, kZipAttrReadOnly},
        {0, 0x02 | 0x04 | 0x20, kZipAttrHidden | kZipAttrSystem | kZipAttrArchive},
        {0, 0x10, kZipAttrDirectory},
        {0, 0xC8, 0},                                        // bits the layer does not carry
        {11, 0x21, kZipAttrReadOnly | kZipAttrArchive},      // NTFS host: DOS bits
        {3, 0100444u << 16, kZipAttrReadOnly | kZipAttrArchive},
        {3, 0100644u << 16, kZipAttrArchive},
        {3, 040755u << 16, kZipAttrDirectory | kZipAttrArchive},
        {3, 0x01, kZipAttrReadOnly | kZipAttrArchive},       // Unix host: DOS bits mean nothing
    };
    test::ZipWriter zip;
    int n = 0;
    // Entries are added in table order, so entry i of the archive belongs to cases[i].
    for (const auto& c : cases)
        zip.Add({.name = "f" + std::to_string(n++), .host = c.host, .externalAttributes = c.external});
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        sZIP_ITEM item;
        ASSERT_EQ(ZipGetEntry(reader, static_cast<int>(i), item), ZIP_OK);
        EXPECT_EQ(item.dwAttributes, cases[i].expected) << "case " << i;
    }
    ZipCloseReader(reader);
}

TEST_F(ZipFixture, ExtractedFilesCarryTheirAttributes)
{
    test::ZipWriter zip;
    zip.Add({.name = "ro.txt", .data = "read only", .host = 3, .externalAttributes = 0100444u << 16});
    zip.Add({.name = "rw.txt", .data = "writable", .host = 3, .externalAttributes = 0100644u << 16});
    // For a DOS host, 0x21 is archive (0x20) plus read-only (0x01).
    zip.Add({.name = "dos.txt", .data = "dos", .host = 0, .externalAttributes = 0x21});
    CZipExtractor extractor;
    ASSERT_TRUE(extractor.ExtractAll(Write(zip).c_str()));

    EXPECT_TRUE(GetFileAttributesW((Out() / "ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(GetFileAttributesW((Out() / "rw.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(GetFileAttributesW((Out() / "dos.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    for (const char* name : {"ro.txt", "dos.txt"})
        SetFileAttributesW((Out() / name).c_str(), FILE_ATTRIBUTE_NORMAL);  // so the folder can be removed
}

TEST_F(ZipFixture, TimesComeFromTheDosStampAndTheFirstExtendedTimeBlock)
{
    // Three clearly different Unix times, so that a value stored in the wrong field shows up.
    const uint32_t write = 1622548800, access = 1577934246, creation = 1557126490;
    // Flag bits 1, 2 and 4 announce write, access and creation time, and the values follow in that
    // order; flags 6 therefore start with the access time. A time that is not supplied falls back
    // to the DOS stamp. In the last case a block of four header bytes and two data bytes is cut to
    // five, so its size of 2 exceeds the one byte left.
    const struct {
        std::string extra;
        uint64_t write, access, creation;
    } cases[] = {
        {"", DosTimeAsUtc(), DosTimeAsUtc(), DosTimeAsUtc()},
        {test::ZipWriter::ExtendedTime(1, {write}), UnixToFileTime(write), DosTimeAsUtc(), DosTimeAsUtc()},
        {test::ZipWriter::ExtendedTime(7, {write, access, creation}), UnixToFileTime(write), UnixToFileTime(access),
         UnixToFileTime(creation)},
        {test::ZipWriter::ExtendedTime(6, {access, creation}), DosTimeAsUtc(), UnixToFileTime(access),
         UnixToFileTime(creation)},
        // Found behind another block; a second "UT" block is not read.
        {test::ZipWriter::ExtraBlock(0x000A, std::string(32, '\0')) + test::ZipWriter::ExtendedTime(1, {write}) +
             test::ZipWriter::ExtendedTime(1, {access}),
         UnixToFileTime(write), DosTimeAsUtc(), DosTimeAsUtc()},
        // The flags announce three times but the block holds one: only that one is read.
        {test::ZipWriter::ExtendedTime(7, {write}), UnixToFileTime(write), DosTimeAsUtc(), DosTimeAsUtc()},
        // A block whose size runs past the field is not read.
        {test::ZipWriter::ExtraBlock(0x000A, "xy").substr(0, 5), DosTimeAsUtc(), DosTimeAsUtc(), DosTimeAsUtc()},
    };
    test::ZipWriter zip;
    int n = 0;
    for (const auto& c : cases)
        zip.Add({.name = "t" + std::to_string(n++) + ".txt", .data = "x", .localExtra = c.extra});
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        sZIP_ITEM item;
        ASSERT_EQ(ZipGetEntry(reader, static_cast<int>(i), item), ZIP_OK);
        EXPECT_EQ(item.ftLastWrite, cases[i].write) << "case " << i;
        EXPECT_EQ(item.ftLastAccess, cases[i].access) << "case " << i;
        EXPECT_EQ(item.ftCreation, cases[i].creation) << "case " << i;
    }
    // Describing an entry and writing its file are separate steps, so the time on disk is checked
    // as well, once from an extended block and once from the DOS stamp.
    ASSERT_EQ(ZipExtractEntry(reader, 1, L"t1.txt"), ZIP_OK);
    EXPECT_EQ(LastWriteTimeOf(Out() / "t1.txt"), UnixToFileTime(write));
    ASSERT_EQ(ZipExtractEntry(reader, 0, L"t0.txt"), ZIP_OK);
    EXPECT_EQ(LastWriteTimeOf(Out() / "t0.txt"), DosTimeAsUtc());
    ZipCloseReader(reader);
}

TEST_F(ZipFixture, EntriesAreCountedAndDescribedInAnyOrder)
{
    test::ZipWriter zip;
    zip.Add("one.txt", "1").Add("two.txt", "22").Add({.name = "three.txt", .data = std::string(999, '3'), .deflate = true});
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);

    sZIP_ITEM item;
    // Index -1 asks for the archive as a whole, and nIndex then carries the number of entries.
    // Valid entries run from 0 to 2 here, so both -2 and 3 are argument errors.
    ASSERT_EQ(ZipGetEntry(reader, -1, item), ZIP_OK);
    EXPECT_EQ(item.nIndex, 3);
    EXPECT_EQ(ZipGetEntry(reader, -2, item), ZIP_ERR_ARGS);
    EXPECT_EQ(ZipGetEntry(reader, 3, item), ZIP_ERR_ARGS);

    ASSERT_EQ(ZipGetEntry(reader, 2, item), ZIP_OK);
    EXPECT_EQ(item.strName, L"three.txt");
    EXPECT_EQ(item.nUncompressedSize, 999u);
    EXPECT_LT(item.nCompressedSize, 999u);
    ASSERT_EQ(ZipGetEntry(reader, 0, item), ZIP_OK) << "going back to an earlier entry";
    EXPECT_EQ(item.strName, L"one.txt");
    // Asking for the same entry twice must give the same entry and not move on to the next.
    ASSERT_EQ(ZipGetEntry(reader, 0, item), ZIP_OK);
    EXPECT_EQ(item.nIndex, 0);
    EXPECT_EQ(item.nUncompressedSize, 1u);
    // The caller chooses the target name independently of the stored one, and the missing folder
    // "sub" is created on the way.
    ASSERT_EQ(ZipExtractEntry(reader, 1, L"sub/renamed.txt"), ZIP_OK);
    EXPECT_EQ(test::ReadFileBytes(Out() / "sub/renamed.txt"), "22");

    EXPECT_EQ(ZipCloseReader(reader), ZIP_OK);
    EXPECT_EQ(ZipCloseReader(nullptr), ZIP_ERR_ARGS);
    EXPECT_EQ(ZipGetEntry(nullptr, 0, item), ZIP_ERR_ARGS);
}

TEST_F(ZipFixture, BadEntriesFailAndLeaveNoFile)
{
    // Describing reads no payload, so a wrong checksum, a broken stream or encryption shows only
    // on extraction. Method 14 is already refused when described, while method 12 can be described
    // but not unpacked. In the last case the local header says 8 and disagrees with the central
    // directory, which fails both calls.
    const struct {
        test::ZipEntry entry;
        uint32_t describe;
        uint32_t extract;
    } cases[] = {
        {{.name = "bad-crc.txt", .data = "payload", .crc = 0x12345678u}, ZIP_OK, ZIP_ERR_DAMAGED},
        {{.name = "bad-crc-deflated.txt", .data = std::string(5000, 'd'), .deflate = true, .crc = 1u}, ZIP_OK,
         ZIP_ERR_DAMAGED},
        {{.name = "bad-stream.txt", .data = std::string(5000, 's'), .deflate = true, .damageData = true}, ZIP_OK,
         ZIP_ERR_INFLATE},
        {{.name = "encrypted.txt", .data = "secret", .flags = 1}, ZIP_OK, ZIP_ERR_PASSWORD},
        {{.name = "lzma.txt", .data = "x", .method = 14}, ZIP_ERR_DAMAGED, ZIP_ERR_DAMAGED},
        {{.name = "bzip2.txt", .data = "x", .method = 12}, ZIP_OK, ZIP_ERR_DAMAGED},
        {{.name = "headers-disagree.txt", .data = "x", .localMethod = 8}, ZIP_ERR_DAMAGED, ZIP_ERR_DAMAGED},
    };
    test::ZipWriter zip;
    for (const auto& c : cases)
        zip.Add(c.entry);
    zip.Add("good.txt", "still fine");
    sZIP_READER* reader = Open(Write(zip));
    ASSERT_NE(reader, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::wstring name = fs::path(cases[i].entry.name).wstring();
        sZIP_ITEM item;
        EXPECT_EQ(ZipGetEntry(reader, static_cast<int>(i), item), cases[i].describe) << cases[i].entry.name;
        EXPECT_EQ(ZipExtractEntry(reader, static_cast<int>(i), name.c_str()), cases[i].extract) << cases[i].entry.name;
        // Checksum errors can surface only after data has been unpacked, so a failed extraction
        // must not leave its output behind.
        EXPECT_FALSE(fs::exists(Out() / name)) << cases[i].entry.name;
    }
    // The good entry was added after the seven bad ones, so its index equals the size of the
    // table.
    EXPECT_EQ(ZipExtractEntry(reader, static_cast<int>(std::size(cases)), L"good.txt"), ZIP_OK) << "the handle stays usable";
    EXPECT_EQ(test::ReadFileBytes(Out() / "good.txt"), "still fine");
    ZipCloseReader(reader);

    test::ZipWriter single;
    single.Add(cases[0].entry);
    CZipExtractor extractor;
    EXPECT_FALSE(extractor.ExtractAll(Write(single, "crc.zip").c_str())) << "a bad entry fails the whole extraction";
}

TEST_F(ZipFixture, ArchivesThatCannotBeOpenedGiveNoHandle)
{
    uint32_t result = ZIP_OK;
    // The reason for a failure comes back through the optional second argument: a file that cannot
    // be opened is told apart from one that opens but holds no archive.
    EXPECT_EQ(ZipOpenForReading((m_temp / "missing.zip").c_str(), &result), nullptr);
    EXPECT_EQ(result, ZIP_ERR_OPEN);

    const fs::path notZip = m_temp.WriteFile("not.zip", std::string(100, 'n'));
    EXPECT_EQ(ZipOpenForReading(notZip.c_str(), &result), nullptr);
    EXPECT_EQ(result, ZIP_ERR_DAMAGED);

    CZipExtractor extractor;
    EXPECT_EQ(extractor.Open(notZip.c_str()), nullptr);
    EXPECT_FALSE(extractor.ExtractAll((m_temp / "missing.zip").c_str()));
}

TEST_F(ZipFixture, OpeningUsesTheArchiveFolderForExtraction)
{
    test::ZipWriter zip;
    zip.Add("inside.txt", "in");
    const fs::path archive = Write(zip);
    // Destroyed before the fixture's m_temp, so the process has left the folder by the time it is
    // removed; Windows does not delete a current directory.
    test::ScopedCurrentDirectory inTemp(m_temp.Path());

    CZipExtractor extractor;
    sZIP_READER* reader = extractor.Open(L"out\\patch.zip");
    ASSERT_NE(reader, nullptr);
    // The relative path is resolved to a full folder with a trailing backslash, not kept as
    // "out\\".
    EXPECT_EQ(fs::path(extractor.GetFolder()), Out().wstring() + L"\\");
    EXPECT_EQ(ZipExtractEntry(reader, 0, L"inside.txt"), ZIP_OK);
    extractor.Close();
    EXPECT_EQ(test::ReadFileBytes(Out() / "inside.txt"), "in");

    // A bare reader starts with the current directory.
    sZIP_READER* bare = ZipOpenForReading(archive.c_str());
    ASSERT_NE(bare, nullptr);
    // No extraction folder was set on this handle, so the file lands in the temp folder and not
    // beside the archive in "out".
    EXPECT_EQ(ZipExtractEntry(bare, 0, L"here.txt"), ZIP_OK);
    ZipCloseReader(bare);
    EXPECT_EQ(test::ReadFileBytes(m_temp / "here.txt"), "in");
}

} // namespace
