/*
 * Speaks the FTP control dialogue over m_pControl and opens a fresh data socket for each transfer.
 * A command passes through SendCommand, which checks the argument, lets Send notify the observers
 * and write the line, and has ReadReply collect the whole answer through ReadLine. Transfers run
 * in a fixed order: TYPE and PASV, the data connection, RETR or STOR, the bytes, then a second
 * reply that confirms them. Replies must be read in step with commands, so a failed send or an
 * unreadable reply closes the control connection.
 */
#include "platform/ftp/CFTPClient.h"

#include "platform/ftp/FtpText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace nsFTP {

namespace {

constexpr size_t kMaxLineBytes = 8192; // a longer reply line ends the session
constexpr int kMaxReplyLines = 256;

// Tests the low byte of each unit because that is what NarrowLowBytes puts on the wire: U+010A
// looks harmless as wide text but would go out as 0x0A, a line feed that ends the command. An
// empty argument passes.
bool IsSafeArgument(const std::wstring& strArgument)
{
    return std::none_of(strArgument.begin(), strArgument.end(), [](wchar_t c) {
        const unsigned int uByte = static_cast<unsigned int>(c) & 0xFF;
        return uByte == '\r' || uByte == '\n' || uByte == 0;
    });
}

// The reply code of a line: its first three digits, or -1.
int LineCode(const std::string& strLine)
{
    if (strLine.size() < 3)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (strLine[i] < '0' || strLine[i] > '9')
            return -1;
    return (strLine[0] - '0') * 100 + (strLine[1] - '0') * 10 + (strLine[2] - '0');
}

} // namespace

void CFTPClient::CNotification::OnSendCommand(const std::wstring& /*strCommand*/) {}
void CFTPClient::CNotification::OnResponse(const std::wstring& /*strReply*/) {}

// A null socket is replaced, as the other methods use m_pControl without a test. The buffer holds
// at least one byte: with 0, UploadFile would read nothing, take that for the end of the file and
// store an empty one.
CFTPClient::CFTPClient(std::unique_ptr<nsSocket::CBlockingSocket> pSocket, unsigned int uTimeoutSeconds,
                       unsigned int uBufferSize, unsigned int uResponseWaitMs, const std::wstring& strRemoteSeparator)
    : m_pControl(std::move(pSocket)), m_uTimeoutSeconds(uTimeoutSeconds), m_uBufferSize(std::max(1u, uBufferSize)),
      m_uResponseWaitMs(uResponseWaitMs), m_strRemoteSeparator(strRemoteSeparator)
{
    if (m_pControl == nullptr)
        m_pControl = std::make_unique<nsSocket::CBlockingSocket>();
    m_pControl->SetTimeout(m_uTimeoutSeconds);
}

CFTPClient::~CFTPClient()
{
    m_pControl->Close();
}

void CFTPClient::AttachObserver(CNotification* pObserver)
{
    if (pObserver != nullptr && std::find(m_kObservers.begin(), m_kObservers.end(), pObserver) == m_kObservers.end())
        m_kObservers.push_back(pObserver);
}

void CFTPClient::DetachObserver(CNotification* pObserver)
{
    m_kObservers.erase(std::remove(m_kObservers.begin(), m_kObservers.end(), pObserver), m_kObservers.end());
}

// Walks the live vector, so a callback must not attach or detach observers; either could
// invalidate the iterator in use.
void CFTPClient::Notify(bool bCommand, const std::wstring& strText)
{
    for (CNotification* pObserver : m_kObservers) {
        if (bCommand)
            pObserver->OnSendCommand(strText);
        else
            pObserver->OnResponse(strText);
    }
}

bool CFTPClient::IsConnected() const
{
    // Tells whether the handle is held, not whether the server still answers: a dropped peer shows
    // up at the next failed send or reply.
    return m_pControl->IsOpen();
}

bool CFTPClient::Login(const CLogonInfo& kLogon)
{
    // Bytes left from an earlier session would otherwise be read as this server's greeting.
    m_strPending.clear();
    if (!m_pControl->Connect(NarrowLowBytes(kLogon.Hostname()), kLogon.Hostport()))
        return false;
    sReply kReply;
    bool bLoggedOn = ReadReply(kReply) && kReply.Kind() == 2 && SendCommand(L"USER", kLogon.Username(), kReply);
    // The server's codes choose the path: 230 after USER skips the password, 331 asks for PASS,
    // and 332, after either USER or PASS, asks for ACCT. Whatever came last must be a 2xx.
    if (bLoggedOn && kReply.nCode == 331)
        bLoggedOn = SendCommand(L"PASS", kLogon.Password(), kReply);
    if (bLoggedOn && kReply.nCode == 332)
        bLoggedOn = SendCommand(L"ACCT", kLogon.FwAccount(), kReply);
    bLoggedOn = bLoggedOn && kReply.Kind() == 2;
    if (!bLoggedOn)
        m_pControl->Close(); // a refused log-on leaves no session behind
    return bLoggedOn;
}

bool CFTPClient::Logout()
{
    if (!IsConnected())
        return false;
    sReply kReply;
    const bool bOk = SendCommand(L"QUIT", std::wstring(), kReply) && kReply.Kind() == 2;
    // Closes whatever the answer to QUIT was, so a refusal still ends the session.
    m_pControl->Close();
    return bOk;
}

bool CFTPClient::ChangeWorkingDirectory(const std::wstring& strDirectory)
{
    sReply kReply;
    return SendCommand(L"CWD", strDirectory, kReply) && kReply.Kind() == 2;
}

bool CFTPClient::MakeDirectory(const std::wstring& strDirectory)
{
    sReply kReply;
    return SendCommand(L"MKD", strDirectory, kReply) && kReply.Kind() == 2;
}

bool CFTPClient::DownloadFile(const std::wstring& strRemoteFile, COutputStream& kOutput)
{
    // SendCommand checks this again, but testing here refuses the name before TYPE, PASV and a
    // data connection are spent on it.
    if (!IsSafeArgument(strRemoteFile))
        return false;
    nsSocket::CBlockingSocket kData;
    if (!OpenDataConnection(kData))
        return false;
    sReply kReply;
    // A 1xx reply announces the transfer; the completion reply comes later, on the same control
    // connection.
    if (!SendCommand(L"RETR", strRemoteFile, kReply) || kReply.Kind() != 1)
        return false;
    std::vector<char> kBuffer(m_uBufferSize);
    for (;;) {
        const int iReceived = kData.Receive(kBuffer.data(), kBuffer.size());
        if (iReceived < 0)
            return false;
        // In stream mode the server marks the end of the file by closing the data connection. On a
        // later failure kOutput keeps the bytes already written.
        if (iReceived == 0)
            break;
        kOutput.Write(kBuffer.data(), static_cast<size_t>(iReceived));
    }
    kData.Close();
    return ReadReply(kReply) && kReply.Kind() == 2;
}

bool CFTPClient::UploadFile(const std::wstring& strLocalFile, const std::wstring& strRemoteFile)
{
    if (!IsSafeArgument(strRemoteFile))
        return false;
    // Opened before any command is sent, so a missing local file leaves the session untouched.
    const HANDLE hFile = CreateFileW(strLocalFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = false;
    nsSocket::CBlockingSocket kData;
    sReply kReply;
    if (OpenDataConnection(kData) && SendCommand(L"STOR", strRemoteFile, kReply) && kReply.Kind() == 1) {
        std::vector<char> kBuffer(m_uBufferSize);
        bool bSent = true;
        for (;;) {
            DWORD dwRead = 0;
            if (!ReadFile(hFile, kBuffer.data(), static_cast<DWORD>(kBuffer.size()), &dwRead, nullptr)) {
                bSent = false;
                break;
            }
            // A successful read of zero bytes is the end of the file.
            if (dwRead == 0)
                break;
            if (!kData.SendAll(kBuffer.data(), dwRead)) {
                bSent = false;
                break;
            }
        }
        // The end of the data connection marks the end of the file (stream mode).
        kData.Close();
        // The reply is read even after a failed read or send, which keeps the control connection
        // in step for the next command. bSent is tested last for that reason, and because a server
        // may confirm a file that was cut short.
        bOk = ReadReply(kReply) && kReply.Kind() == 2 && bSent;
    }
    CloseHandle(hFile);
    return bOk;
}

bool CFTPClient::OpenDataConnection(nsSocket::CBlockingSocket& kData)
{
    sReply kReply;
    // Image type is set before each transfer, so the server does not convert line ends.
    if (!SendCommand(L"TYPE", L"I", kReply) || kReply.Kind() != 2)
        return false;
    if (!SendCommand(L"PASV", std::wstring(), kReply) || kReply.nCode != 227)
        return false;
    const uint16_t uPort = PassivePort(kReply.strText);
    // The control connection must still be open here, as its peer supplies the host and the 227
    // reply gives just the port.
    const std::string strHost = m_pControl->GetPeerAddress();
    if (uPort == 0 || strHost.empty())
        return false;
    kData.SetTimeout(m_uTimeoutSeconds);
    return kData.Connect(strHost, uPort);
}

// Clears kReply first, so after a failure its code is 0 and matches no reply kind. A refused
// argument leaves the connection open, unlike a failed send or reply.
bool CFTPClient::SendCommand(const std::wstring& strVerb, const std::wstring& strArgument, sReply& kReply)
{
    kReply = sReply();
    if (!IsSafeArgument(strArgument))
        return false;
    const std::wstring strCommand = strArgument.empty() ? strVerb : strVerb + L" " + strArgument;
    return Send(strCommand) && ReadReply(kReply);
}

bool CFTPClient::Send(const std::wstring& strCommand)
{
    if (!IsConnected())
        return false;
    // Observers hear of the command before it is written, so they also see one whose sending
    // fails.
    Notify(true, strCommand);
    const std::string strLine = NarrowLowBytes(strCommand) + "\r\n";
    if (m_pControl->SendAll(strLine.data(), strLine.size()))
        return true;
    // Part of the line may already have gone out, so the session cannot continue from a known
    // point.
    m_pControl->Close();
    return false;
}

// Takes one line from m_strPending and receives more while no line end is there. What follows the
// line stays for the next call, since one receive may bring several lines. The ending may be CR LF
// or a lone LF.
bool CFTPClient::ReadLine(std::string& strLine)
{
    for (;;) {
        const size_t uEnd = m_strPending.find('\n');
        if (uEnd != std::string::npos) {
            strLine.assign(m_strPending, 0, uEnd);
            m_strPending.erase(0, uEnd + 1);
            if (!strLine.empty() && strLine.back() == '\r')
                strLine.pop_back();
            return true;
        }
        // Checked after the search for a line end, so a buffer of exactly 8192 bytes still gets
        // one more receive and can reach 8704.
        if (m_strPending.size() > kMaxLineBytes)
            return false;
        char acBuffer[512];
        const int iReceived = m_pControl->Receive(acBuffer, sizeof(acBuffer));
        if (iReceived <= 0)
            return false;
        m_strPending.append(acBuffer, static_cast<size_t>(iReceived));
    }
}

bool CFTPClient::ReadReply(sReply& kReply)
{
    kReply = sReply();
    // Runs before the greeting and before a transfer's closing reply too, and blocks the calling
    // thread.
    if (m_uResponseWaitMs != 0)
        Sleep(m_uResponseWaitMs);
    std::string strLine;
    if (!ReadLine(strLine) || LineCode(strLine) < 0) {
        m_pControl->Close();
        return false;
    }
    const int nCode = LineCode(strLine);
    std::string strText = strLine;
    // A multi-line reply starts with "ddd-" and ends with a line starting "ddd ".
    if (strLine.size() > 3 && strLine[3] == '-') {
        int nLines = 1;
        for (;;) {
            // The opening line counts as 1, so a reply may have 256 lines in all.
            if (++nLines > kMaxReplyLines || !ReadLine(strLine)) {
                m_pControl->Close();
                return false;
            }
            strText += "\r\n" + strLine;
            // Body lines may start with other digits or repeat "ddd-"; just the opening code
            // followed by a space, or standing alone, ends the reply. After "230-Welcome", "230
            // Done" ends it and "220 users" does not.
            if (LineCode(strLine) == nCode && (strLine.size() == 3 || strLine[3] == ' '))
                break;
        }
    }
    kReply.nCode = nCode;
    kReply.strText = WidenBytes(strText);
    Notify(false, kReply.strText);
    return true;
}

} // namespace nsFTP
