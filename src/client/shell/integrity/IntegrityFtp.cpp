/*
 * Runs one FTP session per call: log on, move one file, log off. Both public functions get their
 * client from LogOn and return false when it gives null. Once logged on, they call Logout whether
 * or not the transfer worked, and the client is destroyed on return.
 */
#include "client/shell/integrity/IntegrityFtp.h"

#include "platform/ftp/FtpText.h"

#include <memory>

namespace {

constexpr unsigned int kTimeoutSeconds = 10;
constexpr unsigned int kBufferSize = 2048;

std::unique_ptr<nsFTP::CFTPClient> LogOn(const sFTP_SERVER& kServer, nsFTP::CFTPClient::CNotification* pObserver)
{
    // The port is narrowed to 16 bits below; unchecked, 65557 would turn into 21.
    if (kServer.nPort <= 0 || kServer.nPort > 65535)
        return nullptr;
    auto pClient = std::make_unique<nsFTP::CFTPClient>(std::make_unique<nsSocket::CBlockingSocket>(), kTimeoutSeconds,
                                                       kBufferSize, 0, L"/");
    if (pObserver != nullptr)
        pClient->AttachObserver(pObserver);
    const nsFTP::CLogonInfo kLogon(nsFTP::WidenBytes(kServer.strHost), static_cast<uint16_t>(kServer.nPort),
                                   nsFTP::WidenBytes(kServer.strUser), nsFTP::WidenBytes(kServer.strPassword));
    if (!pClient->Login(kLogon))
        return nullptr;
    return pClient;
}

} // namespace

bool FtpDownloadText(const sFTP_SERVER& kServer, const std::string& strRemotePath, std::string& strData,
                     nsFTP::CFTPClient::CNotification* pObserver)
{
    // Cleared before the logon, so every failure leaves the text empty.
    strData.clear();
    std::unique_ptr<nsFTP::CFTPClient> pClient = LogOn(kServer, pObserver);
    if (pClient == nullptr)
        return false;
    nsFTP::COutputStream kStream(L"\r\n", L"fileName");
    const bool bOk = pClient->DownloadFile(nsFTP::WidenBytes(strRemotePath), kStream);
    pClient->Logout();
    if (bOk)
        strData = nsFTP::NarrowLowBytes(kStream.GetBuffer());
    return bOk;
}

bool FtpUploadFile(const sFTP_SERVER& kServer, const std::string& strFolder, const std::string& strLocalFile,
                   const std::string& strFileName)
{
    std::unique_ptr<nsFTP::CFTPClient> pClient = LogOn(kServer, nullptr);
    if (pClient == nullptr)
        return false;
    // The search starts at 1 to skip the leading slash. "/a/b/" makes "/a" and then "/a/b";
    // without the closing slash the last level would not be made.
    for (size_t uSlash = strFolder.find('/', 1); uSlash != std::string::npos; uSlash = strFolder.find('/', uSlash + 1))
        pClient->MakeDirectory(nsFTP::WidenBytes(strFolder.substr(0, uSlash)));
    // The upload is not tried when the folder cannot be entered.
    const bool bOk = pClient->ChangeWorkingDirectory(nsFTP::WidenBytes(strFolder)) &&
                     pClient->UploadFile(nsFTP::WidenBytes(strLocalFile), nsFTP::WidenBytes(strFolder + strFileName));
    pClient->Logout();
    return bOk;
}
