// Host names, address resolution and the machine id.
#include "net/cNetBase.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstring>
#include <regex>
#include <vector>

TEST(cNetBase, HostNameIsReadOnceAndKept)
{
    const char* szName = GetHostName();
    EXPECT_STRNE(szName, "");
    // On const char pointers EXPECT_EQ compares the addresses, so this shows that both calls
    // return the same buffer, not just equal text.
    EXPECT_EQ(GetHostName(), szName);
}

TEST(cNetBase, FirstAddressIsWrittenAsFourNumbers)
{
    // Sixteen bytes hold the longest address, 15 characters, and the terminator. The initial text
    // does not match the pattern, so a call that writes nothing fails.
    char szAddress[16] = "unchanged";
    cNetBase::GetFirstIP(szAddress, sizeof(szAddress));
    EXPECT_TRUE(std::regex_match(szAddress, std::regex("\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}"))) << szAddress;

    char szShort[6] = "";
    cNetBase::GetFirstIP(szShort, sizeof(szShort));
    EXPECT_EQ(strlen(szShort), 5u) << "cut to the buffer";
}

TEST(ResolveHost, ReturnsNumericAddressesUnchangedAndLooksUpNames)
{
    const char* szNumeric = "127.0.0.1";
    // Compares pointers: a numeric address comes back as the caller's own string, not as a copy.
    EXPECT_EQ(ResolveHost(szNumeric), szNumeric);
    const char* szOdd = "1.2.3";
    EXPECT_EQ(ResolveHost(szOdd), szOdd) << "numerals and dots are not checked further";

    const char* szLocal = ResolveHost("localhost");
    ASSERT_NE(szLocal, nullptr);
    EXPECT_STREQ(szLocal, "127.0.0.1");
    EXPECT_EQ(ResolveHost(nullptr), nullptr);
}

namespace {

// Takes at most eight hardware bytes, the size of the Address field. The length is set to 6 even
// when eight are given, which lets a test show that the id ignores it.
IP_ADAPTER_INFO MakeAdapter(const char* szAddress, std::initializer_list<unsigned char> kHardware)
{
    IP_ADAPTER_INFO kAdapter = {};
    snprintf(kAdapter.IpAddressList.IpAddress.String, sizeof(kAdapter.IpAddressList.IpAddress.String), "%s", szAddress);
    size_t i = 0;
    for (unsigned char c : kHardware)
        kAdapter.Address[i++] = c;
    kAdapter.AddressLength = 6;
    return kAdapter;
}

} // namespace

TEST(GetMachineId, TakesTheFirstAdapterWithAnAddress)
{
    IP_ADAPTER_INFO kUnbound = MakeAdapter("0.0.0.0", {1, 1, 1, 1, 1, 1});
    IP_ADAPTER_INFO kBound = MakeAdapter("10.0.0.5", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x77, 0x88});
    IP_ADAPTER_INFO kLater = MakeAdapter("10.0.0.6", {9, 9, 9, 9, 9, 9});
    kUnbound.Next = &kBound;
    kBound.Next = &kLater;
    // The unbound adapter is passed over and the search stops at the second. Its first byte, 0x00,
    // becomes the lowest of the number and 0x88 the highest.
    EXPECT_EQ(MachineIdFromAdapters(&kUnbound), 0x88775E4D3C2B1A00ull)
        << "all eight bytes of the address field, little-endian";

    kUnbound.Next = nullptr;
    EXPECT_EQ(MachineIdFromAdapters(&kUnbound), 0u) << "only 0.0.0.0: the caller falls back to a hash";
    EXPECT_EQ(MachineIdFromAdapters(nullptr), 0u);
}

TEST(GetMachineId, AgreesWithTheAdaptersOfThisMachine)
{
    ULONG ulSize = 0;
    // Called without a buffer, GetAdaptersInfo reports an overflow and stores the needed size;
    // another result means there is no list to compare with.
    if (GetAdaptersInfo(nullptr, &ulSize) != ERROR_BUFFER_OVERFLOW) {
        EXPECT_EQ(GetMachineId(), 0u) << "no adapter list";
        return;
    }
    std::vector<unsigned char> kBuffer(ulSize);
    ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(kBuffer.data()), &ulSize),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetMachineId(), MachineIdFromAdapters(reinterpret_cast<IP_ADAPTER_INFO*>(kBuffer.data())));
}
