#pragma once
// A small FTP client (RFC 959): one control connection, one data connection per transfer, always in
// passive mode and image (binary) type. It offers what the program needs and no more: log in, download a
// remote file into a text stream, upload a local file (STOR), change and make a folder, log out; and an
// observer (CNotification) that sees every command sent and every reply received.
//
// Texts are wide; on the wire each UTF-16 unit becomes its low byte (callers widen narrow texts byte by
// byte, so they come back unchanged). An argument holding a CR, LF or zero byte is refused without
// sending anything: outside text must not add commands of its own.
//
// The data connection goes to the address of the control connection's peer with the port the PASV reply
// names; the address in the reply is not used, so a reply cannot send the client to another host.
//
// Not shared between threads. Every wait is bounded by the time-out.

#include "platform/ftp/CBlockingSocket.h"
#include "platform/ftp/CLogonInfo.h"
#include "platform/ftp/COutputStream.h"

#include <memory>
#include <string>
#include <vector>

namespace nsFTP {

class CFTPClient
{
public:
    // Sees the session as it happens. The command text comes as sent, password included: an observer
    // that keeps a transcript masks what must not be kept.
    class CNotification
    {
    public:
        virtual ~CNotification() = default;
        virtual void OnSendCommand(const std::wstring& strCommand); // without the CR LF; nothing
        virtual void OnResponse(const std::wstring& strReply);      // lines joined with CR LF; nothing
    };

    // `pSocket` becomes the control connection. `uTimeoutSeconds` bounds every connect, send and receive;
    // `uBufferSize` is the data transfer's chunk; `uResponseWaitMs` is a pause before each reply is read.
    explicit CFTPClient(std::unique_ptr<nsSocket::CBlockingSocket> pSocket, unsigned int uTimeoutSeconds = 10,
                        unsigned int uBufferSize = 2048, unsigned int uResponseWaitMs = 0,
                        const std::wstring& strRemoteSeparator = L"/");
    ~CFTPClient(); // closes the connection (no QUIT)

    CFTPClient(const CFTPClient&) = delete;
    CFTPClient& operator=(const CFTPClient&) = delete;

    // Observers are not owned; one added twice is called once.
    void AttachObserver(CNotification* pObserver);
    void DetachObserver(CNotification* pObserver);

    // Connects, reads the greeting, sends USER, PASS (when asked) and ACCT (when asked). True when the
    // server accepted the log-on; otherwise the connection is closed.
    bool Login(const CLogonInfo& kLogon);
    // QUIT and close. True when the server answered 2xx.
    bool Logout();
    bool IsConnected() const;

    // RETR of the remote path into the stream (appended). True when the whole file arrived and the
    // server confirmed the transfer.
    bool DownloadFile(const std::wstring& strRemoteFile, COutputStream& kOutput);
    // STOR of the local file's bytes under the remote path. True when the server confirmed the transfer.
    bool UploadFile(const std::wstring& strLocalFile, const std::wstring& strRemoteFile);
    bool ChangeWorkingDirectory(const std::wstring& strDirectory); // CWD; true on 2xx
    bool MakeDirectory(const std::wstring& strDirectory);          // MKD; true on 2xx

    const std::wstring& GetRemoteSeparator() const { return m_strRemoteSeparator; }

private:
    struct sReply
    {
        int nCode = 0; // 0: none could be read
        std::wstring strText;
        bool IsPositive() const { return nCode >= 100 && nCode < 400; }
        int Kind() const { return nCode / 100; } // 1 preliminary, 2 completion, 3 intermediate, 4-5 refusal
    };

    // Sends "<verb>[ <argument>]" and reads the reply; false (nothing sent) for an unsafe argument or
    // when it cannot be sent.
    bool SendCommand(const std::wstring& strVerb, const std::wstring& strArgument, sReply& kReply);
    bool Send(const std::wstring& strCommand);
    bool ReadReply(sReply& kReply);
    bool ReadLine(std::string& strLine);
    // TYPE I, PASV and the data connection.
    bool OpenDataConnection(nsSocket::CBlockingSocket& kData);
    void Notify(bool bCommand, const std::wstring& strText);

    std::unique_ptr<nsSocket::CBlockingSocket> m_pControl;
    unsigned int m_uTimeoutSeconds;
    unsigned int m_uBufferSize;
    unsigned int m_uResponseWaitMs;
    std::wstring m_strRemoteSeparator;
    std::string m_strPending; // control bytes received past the last line read
    std::vector<CNotification*> m_kObservers;
};

} // namespace nsFTP
