// cRegistry over a key of its own under HKEY_CURRENT_USER.
#include "net/cRegistry.h"

#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A path below HKEY_CURRENT_USER. The fixture deletes the whole tree under it, so it must not name
// a key that holds anything worth keeping.
constexpr char kTestKey[] = "Software\\OrvantaTests\\cRegistry";

// Gives each test a missing key at the start and removes it again at the end. The result of the
// deletion is not checked, because the key not being there is the normal case before a test.
class cRegistryTest : public testing::Test
{
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }

    // Writes through the system call instead of cRegistry, so that a test can choose the type and
    // the exact byte count, even one without a terminator. A failed assertion in here leaves this
    // helper but not the test that called it.
    static void PutRaw(const char* szName, DWORD dwType, const void* pData, DWORD dwSize)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(hKey, szName, 0, dwType, static_cast<const BYTE*>(pData), dwSize);
        RegCloseKey(hKey);
    }
};

} // namespace

TEST_F(cRegistryTest, CreatesAMissingKeyAndReadsNothingFromIt)
{
    // No access is given, and the default allows reading only, as the write test further down
    // shows. The key is still created when it is missing.
    cRegistry kKey(kTestKey, HKEY_CURRENT_USER, REG_OPTION_NON_VOLATILE);
    ASSERT_TRUE(kKey.IsOpen());
    EXPECT_STREQ(kKey.GetString("absent"), "");
    EXPECT_EQ(kKey.GetDword("absent"), 0u);
    kKey.Close();
    EXPECT_FALSE(kKey.IsOpen());

    HKEY hKey = nullptr;
    // Asks the system directly, which proves that the constructor made a real key and that it
    // outlives the object.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

TEST_F(cRegistryTest, ReadsStringsThatFitAndRefusesOthers)
{
    // With its terminator this takes 256 bytes and is read in full; the 301 bytes of the long one
    // give an empty string, not a cut one.
    const std::string kFits(255, 'f');
    const std::string kTooLong(300, 't');
    // Stored as four bytes with no zero at the end, which the registry allows, so the reader must
    // add the terminator itself.
    const char kUnterminated[4] = {'a', 'b', 'c', 'd'};
    const DWORD dwNumber = 7;
    PutRaw("fits", REG_SZ, kFits.c_str(), static_cast<DWORD>(kFits.size() + 1));
    PutRaw("long", REG_SZ, kTooLong.c_str(), static_cast<DWORD>(kTooLong.size() + 1));
    PutRaw("raw", REG_SZ, kUnterminated, sizeof(kUnterminated));
    PutRaw("number", REG_DWORD, &dwNumber, sizeof(dwNumber));
    // Eight characters and the terminator.
    PutRaw("ip", REG_SZ, "10.0.0.1", 9);

    cRegistry kKey(kTestKey, HKEY_CURRENT_USER, REG_OPTION_NON_VOLATILE);
    EXPECT_STREQ(kKey.GetString("ip"), "10.0.0.1");
    EXPECT_EQ(kKey.GetString("fits"), kFits);
    EXPECT_STREQ(kKey.GetString("long"), "");
    EXPECT_STREQ(kKey.GetString("raw"), "abcd") << "terminated by the reader";
    EXPECT_STREQ(kKey.GetString("number"), "") << "not a string";
    EXPECT_EQ(kKey.GetDword("number"), 7u);
    EXPECT_EQ(kKey.GetDword("ip"), 0u) << "not a number";
}

TEST_F(cRegistryTest, WritesOnlyWithWriteAccess)
{
    {
        // The inner scope ends the writer before the reader opens the same key.
        cRegistry kWriter(kTestKey, HKEY_CURRENT_USER, REG_OPTION_NON_VOLATILE, cRegistry::ACCESS_READWRITE);
        EXPECT_TRUE(kWriter.SetDword("count", 0xDEADBEEF));
    }
    cRegistry kReader(kTestKey, HKEY_CURRENT_USER, REG_OPTION_NON_VOLATILE);
    EXPECT_EQ(kReader.GetDword("count"), 0xDEADBEEFu);
    EXPECT_FALSE(kReader.SetDword("count", 1)) << "opened for reading only";
    // The refused write has left the old value in place.
    EXPECT_EQ(kReader.GetDword("count"), 0xDEADBEEFu);
}

TEST_F(cRegistryTest, LogsAKeyThatCannotBeOpened)
{
    nettest::LogTail kTail;
    // No real root key, so opening must fail. The getters then give the same empty values as for a
    // missing entry, and a caller can tell the two apart with IsOpen.
    const HKEY hNoRoot = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    cRegistry kKey("Software", hNoRoot, REG_OPTION_NON_VOLATILE);
    EXPECT_FALSE(kKey.IsOpen());
    EXPECT_STREQ(kKey.GetString("x"), "");
    EXPECT_EQ(kKey.GetDword("x"), 0u);
    EXPECT_NE(kTail.Tail().find("cRegistry::cRegistry"), std::string::npos) << kTail.Tail();
    EXPECT_NE(kTail.Tail().find("SCAN_ERROR"), std::string::npos) << kTail.Tail();
}
