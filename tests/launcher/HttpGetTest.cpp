/*
 * Checks the two download functions, one writing to a file and one appending to a string, against
 * small local servers. Complete transfers must arrive unchanged, and each kind of failure must
 * give its own result code without leaving a partial file behind. The canned servers send fixed
 * replies for cases such as a body shorter than announced.
 */
#include "launcher/HttpGet.h"

#include "CannedHttpServer.h"
#include "LoopbackHttp.h"
#include "ScopedNetworkSettings.h"
#include "SilentHttpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Without the i / 7 part the bytes would repeat every 256 positions, so all 4096-byte blocks would
// be alike and swapped ones would go unnoticed. For i = 7 the sum is 917 + 1 = 918, which leaves
// 150.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

TEST(HttpGet, FilesAndTextArriveByteForByte)
{
    test::LoopbackHttp http("HttpGet-bytes");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    const std::string body = Pattern(3 * 4096 + 17);  // several chunks, with NUL bytes
    http.WriteFile("WQVN7.zip", body);
    test::TempDir temp;

    const std::filesystem::path local = temp / "WQVN7.zip";
    EXPECT_EQ(HttpGetToFile(http.Url("WQVN7.zip").c_str(), local.c_str()), HTTP_RESULT_OK);
    EXPECT_EQ(test::ReadFileBytes(local), body);

    std::string text = "kept:";
    EXPECT_EQ(HttpGetToString(http.Url("WQVN7.zip").c_str(), text), HTTP_RESULT_OK);
    EXPECT_EQ(text, "kept:" + body) << "the body is appended";
}

TEST(HttpGet, FailuresHaveTheirCodes)
{
    test::LoopbackHttp http("HttpGet-codes");
    ASSERT_TRUE(http.IsAvailable()) << http.Problem();
    http.WriteFile("empty.txt", "");
    http.WriteFile("data.txt", "data");
    test::TempDir temp;

    const std::filesystem::path local = temp / "out.bin";
    EXPECT_EQ(HttpGetToFile(http.Url("missing.zip").c_str(), local.c_str()), HTTP_RESULT_BAD_STATUS);
    EXPECT_FALSE(std::filesystem::exists(local)) << "no file for a failed request";
    EXPECT_EQ(HttpGetToFile(http.Url("empty.txt").c_str(), local.c_str()), HTTP_RESULT_NO_DATA);
    EXPECT_FALSE(std::filesystem::exists(local));
    // The request itself is good here; the local file cannot be created because its folder does
    // not exist.
    EXPECT_EQ(HttpGetToFile(http.Url("data.txt").c_str(), (temp / "no-folder/out.bin").c_str()), HTTP_RESULT_NO_FILE);
    EXPECT_EQ(HttpGetToFile(L"http://127.0.0.1:1/x", local.c_str()), HTTP_RESULT_NO_URL);
}

TEST(HttpGet, TransferShorterThanAnnouncedFails)
{
    // Announces 1000 bytes but sends 10 and closes, so only the comparison with the announced
    // length can reveal the loss.
    test::CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
    ASSERT_TRUE(server.IsListening());
    test::TempDir temp;
    const std::filesystem::path local = temp / "WQVN8.zip";

    EXPECT_EQ(HttpGetToFile(server.Url(L"/WQVN8.zip").c_str(), local.c_str()), HTTP_RESULT_TRUNCATED);
    EXPECT_FALSE(std::filesystem::exists(local)) << "the partial file is removed";
    std::string text;
    EXPECT_EQ(HttpGetToString(server.Url(L"/config.json").c_str(), text), HTTP_RESULT_TRUNCATED);
}

TEST(HttpGet, TransferWithoutAnnouncedLengthEndsWithTheConnection)
{
    // With no Content-Length there is nothing to compare with, so the closed connection has to
    // count as a regular end.
    test::CannedHttpServer server("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nall of it");
    ASSERT_TRUE(server.IsListening());
    test::TempDir temp;
    const std::filesystem::path local = temp / "WQVN8.zip";
    EXPECT_EQ(HttpGetToFile(server.Url(L"/WQVN8.zip").c_str(), local.c_str()), HTTP_RESULT_OK);
    EXPECT_EQ(test::ReadFileBytes(local), "all of it");
}

} // namespace

namespace {

TEST(HttpGet, SilentServerIsAnAddressThatCannotBeOpened)
{
    test::SilentHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // Has to be in force before the request and until it ends, as the server accepts no more than
    // the connection attempt and the request ends only by these limits.
    test::ScopedNetworkSettings limits(500);
    test::TempDir temp;
    const std::filesystem::path local = temp / "Manager.zip";
    EXPECT_EQ(HttpGetToFile(server.Url(L"/Manager.zip").c_str(), local.c_str()), HTTP_RESULT_NO_URL);
    EXPECT_FALSE(std::filesystem::exists(local));
}

} // namespace
