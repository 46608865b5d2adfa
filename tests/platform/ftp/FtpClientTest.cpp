// The FTP client against a loopback FTP server written for the tests.
#include "platform/ftp/CFTPClient.h"
#include "platform/ftp/FtpText.h"

#include "support/TempDir.h"
#include "support/net/LoopbackFtpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The one account that the loopback servers of these tests are given; the logon data is built from
// the same constants.
const char kUser[] = "tester";
const char kPassword[] = "s3cret-word";

using nsFTP::NarrowLowBytes;

std::wstring Widen(const std::string& text)
{
    return nsFTP::WidenBytes(text);
}

// Records the session as the observer sees it.
class Transcript : public nsFTP::CFTPClient::CNotification
{
public:
    // The marks "> " and "< " keep the direction of each line, so commands can be picked out of
    // the mixed list later.
    void OnSendCommand(const std::wstring& command) override { lines.push_back("> " + NarrowLowBytes(command)); }
    void OnResponse(const std::wstring& reply) override { lines.push_back("< " + NarrowLowBytes(reply)); }
    std::vector<std::string> lines;
};

class FtpClientTest : public testing::Test
{
protected:
    // Each call gives a client that is not yet connected and owns a socket of its own. 2048 is the
    // chunk size that the download and upload tests deliberately exceed.
    std::unique_ptr<nsFTP::CFTPClient> MakeClient()
    {
        return std::make_unique<nsFTP::CFTPClient>(std::make_unique<nsSocket::CBlockingSocket>(), 10, 2048, 0, L"/");
    }
    // The port is read from the running server, so no test relies on a fixed number. Leaving out
    // the argument gives the right password.
    nsFTP::CLogonInfo Logon(const std::string& password = kPassword) const
    {
        return nsFTP::CLogonInfo(L"127.0.0.1", server.Port(), Widen(kUser), Widen(password));
    }

    // gtest builds a new fixture for each test, so files, folders and recorded commands do not
    // carry over.
    test::LoopbackFtpServer server{kUser, kPassword};
};

TEST_F(FtpClientTest, LogsInWithTheRightPasswordOnly)
{
    // Checked first, because with a port of 0 the refused login below would pass for the wrong
    // reason.
    ASSERT_NE(0, server.Port());
    auto wrong = MakeClient();
    EXPECT_FALSE(wrong->Login(Logon("not-the-password")));

    auto right = MakeClient();
    EXPECT_TRUE(right->Login(Logon()));
    EXPECT_TRUE(right->Logout());
    EXPECT_FALSE(right->IsConnected());
}

TEST_F(FtpClientTest, NoServerOnThePortFailsTheLogin)
{
    uint16_t port = 0;
    {
        // The server lives only long enough to obtain a port number. Once the block ends nobody
        // listens there, so the connection itself must fail.
        test::LoopbackFtpServer gone{kUser, kPassword};
        port = gone.Port();
    }
    auto client = MakeClient();
    EXPECT_FALSE(client->Login(nsFTP::CLogonInfo(L"127.0.0.1", port, Widen(kUser), Widen(kPassword))));
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(FtpClientTest, DownloadIsByteExact)
{
    // Line ends and a zero byte come first, because a text-mode transfer or a zero-terminated copy
    // would change or cut exactly these.
    std::string bytes = "name:ABC\r\nsecond\r\n";
    bytes.push_back('\0');
    for (int i = 0; i < 5000; ++i) // more than one 2,048-byte chunk, every byte value
        bytes.push_back(static_cast<char>(i * 7));
    server.PutFile("/lists/hash.gz", bytes);

    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    ASSERT_TRUE(client->DownloadFile(L"/lists/hash.gz", stream));
    // The stream holds each received byte in one wide character, so the low bytes give the file
    // back, and the equal length shows that no bytes were merged or lost.
    EXPECT_EQ(bytes, NarrowLowBytes(stream.GetBuffer()));
    EXPECT_EQ(bytes.size(), stream.GetBuffer().size());
    client->Logout();
}

TEST_F(FtpClientTest, MissingRemoteFileFailsTheDownload)
{
    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    EXPECT_FALSE(client->DownloadFile(L"/lists/none.gz", stream));
    EXPECT_TRUE(stream.GetBuffer().empty());
    // The session goes on after a refused transfer.
    EXPECT_TRUE(client->MakeDirectory(L"/after"));
    client->Logout();
}

TEST_F(FtpClientTest, TheDataConnectionGoesToTheControlPeerWhateverThePassiveReplyNames)
{
    // The client has to take only the port from the passive reply and reuse the host of its
    // control connection. If it followed the address set below, the payload could not arrive.
    server.PutFile("/f.bin", "payload");
    server.SetPassiveAddress("192,0,2,44"); // a documentation address nobody answers on
    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    EXPECT_TRUE(client->DownloadFile(L"/f.bin", stream));
    EXPECT_EQ("payload", NarrowLowBytes(stream.GetBuffer()));
    client->Logout();
}

TEST_F(FtpClientTest, UploadThenDownloadRoundTrip)
{
    test::TempDir dir;
    std::string bytes = "UserID : someone\r\nError Code : 3";
    bytes.push_back('\0');
    // 3000 bytes run past one 2048-byte chunk, and 0x9C lies outside ASCII, so a conversion
    // through a code page would show up as a difference.
    bytes += std::string(3000, '\x9C');
    const auto local = dir.WriteFile("log file.txt", bytes);

    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    EXPECT_TRUE(client->MakeDirectory(L"/logs"));
    EXPECT_TRUE(client->ChangeWorkingDirectory(L"/logs"));
    EXPECT_TRUE(client->UploadFile(local.wstring(), L"/logs/log file.txt"));
    EXPECT_EQ(bytes, server.GetFile("/logs/log file.txt"));

    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    EXPECT_TRUE(client->DownloadFile(L"log file.txt", stream)); // relative to the folder changed into
    EXPECT_EQ(bytes, NarrowLowBytes(stream.GetBuffer()));
    client->Logout();
}

TEST_F(FtpClientTest, FolderCommandsReportTheServersAnswer)
{
    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    EXPECT_FALSE(client->ChangeWorkingDirectory(L"/missing"));
    EXPECT_FALSE(client->MakeDirectory(L"/a/b")); // the parent is missing
    EXPECT_TRUE(client->MakeDirectory(L"/a"));
    EXPECT_FALSE(client->MakeDirectory(L"/a")); // exists
    EXPECT_TRUE(client->MakeDirectory(L"/a/b"));
    EXPECT_TRUE(client->ChangeWorkingDirectory(L"/a/b"));
    test::TempDir dir;
    EXPECT_FALSE(client->UploadFile((dir / "absent.txt").wstring(), L"x.txt")) << "no local file";
    // Here the local file exists, so the refusal comes from the missing remote folder.
    EXPECT_FALSE(client->UploadFile(dir.WriteFile("f.txt", "x").wstring(), L"/nowhere/f.txt"));
    client->Logout();
}

TEST_F(FtpClientTest, ArgumentsThatWouldAddACommandAreRefusedUnsent)
{
    auto client = MakeClient();
    ASSERT_TRUE(client->Login(Logon()));
    // Drops the commands of the login, so the empty list below proves that none of the three
    // refused calls reached the server.
    server.ClearCommands();
    EXPECT_FALSE(client->MakeDirectory(L"/x\r\nDELE /y"));
    EXPECT_FALSE(client->ChangeWorkingDirectory(L"/x\nQUIT"));
    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    // The explicit length of 4 keeps the zero character and the "b" after it. Without it the
    // string would end at "/a" and be an ordinary path.
    EXPECT_FALSE(client->DownloadFile(std::wstring(L"/a\0b", 4), stream));
    EXPECT_TRUE(server.Commands().empty());
    EXPECT_TRUE(client->MakeDirectory(L"/still-usable"));
    client->Logout();
}

TEST_F(FtpClientTest, TheObserverSeesEveryCommandAndReply)
{
    server.PutFile("/f.bin", "12345");
    Transcript transcript;
    auto client = MakeClient();
    client->AttachObserver(&transcript);
    // If the second attachment counted, every line would appear twice and the fixed positions
    // below would be wrong.
    client->AttachObserver(&transcript); // once only
    ASSERT_TRUE(client->Login(Logon()));
    nsFTP::COutputStream stream(L"\r\n", L"fileName");
    ASSERT_TRUE(client->DownloadFile(L"/f.bin", stream));
    client->Logout();

    // Fatal on failure, because the checks below index the list up to position 13.
    ASSERT_GE(transcript.lines.size(), 14u);
    EXPECT_EQ("< 220-Loopback FTP test server\r\n220 Ready", transcript.lines[0]);
    EXPECT_EQ("> USER tester", transcript.lines[1]);
    EXPECT_EQ("< 331 Password required", transcript.lines[2]);
    EXPECT_EQ(std::string("> PASS ") + kPassword, transcript.lines[3]) << "the layer passes commands as sent";
    EXPECT_EQ("< 230 Logged in", transcript.lines[4]);
    EXPECT_EQ("> TYPE I", transcript.lines[5]);
    EXPECT_EQ("> PASV", transcript.lines[7]);
    // Finding the text at position 0 is a starts-with test. The rest of this reply names the data
    // port, which can differ from run to run.
    EXPECT_EQ(0u, transcript.lines[8].rfind("< 227 ", 0));
    EXPECT_EQ("> RETR /f.bin", transcript.lines[9]);
    EXPECT_EQ("< 150 Opening BINARY mode data connection", transcript.lines[10]);
    EXPECT_EQ("< 226 Transfer complete", transcript.lines[11]);
    EXPECT_EQ("> QUIT", transcript.lines[12]);
    EXPECT_EQ("< 221 Goodbye", transcript.lines[13]);

    // Every command the server received was seen by the observer, in order.
    std::vector<std::string> sent;
    for (const std::string& line : transcript.lines)
        if (line.rfind("> ", 0) == 0)
            sent.push_back(line.substr(2));
    // Comparing whole lists checks content, number and order at once: a command hidden from the
    // observer or reported twice would fail.
    EXPECT_EQ(server.Commands(), sent);

    client->DetachObserver(&transcript);
}

} // namespace
