#include "client/shell/integrity/IntegrityFtp.h"

#include <memory>

namespace {

constexpr unsigned int kTimeoutSeconds = 10;
constexpr unsigned int kBufferSize = 2048;

std::unique_ptr<nsFTP::CFTPClient> LogOn(const sFTP_SERVER& kServer, nsFTP::CFTPClient::CNotification* pObserver)
{
    if (kServer.nPort <= 0 || kServer.nPort > 65535)
        return nullptr;
    auto pClient = std::make_unique<nsFTP::CFTPClient>(std::make_unique<nsSocket::CBlockingSocket>(), kTimeoutSeconds,
                                                       kBufferSize, 0, L"/");
    if (pObserver != nullptr)
        pClient->AttachObserver(pObserver);
    const nsFTP::CLogonInfo kLogon(WidenByByte(kServer.strHost), static_cast<uint16_t>(kServer.nPort),
                                   WidenByByte(kServer.strUser), WidenByByte(kServer.strPassword));
    if (!pClient->Login(kLogon))
        return nullptr;
    return pClient;
}

} // namespace

std::wstring WidenByByte(const std::string& strText)
{
    std::wstring strWide;
    strWide.reserve(strText.size());
    for (char c : strText)
        strWide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return strWide;
}

std::string NarrowByLowByte(const std::wstring& strText)
{
    std::string strNarrow;
    strNarrow.reserve(strText.size());
    for (wchar_t c : strText)
        strNarrow.push_back(static_cast<char>(c & 0xFF));
    return strNarrow;
}

bool FtpDownloadText(const sFTP_SERVER& kServer, const std::string& strRemotePath, std::string& strData,
                     nsFTP::CFTPClient::CNotification* pObserver)
{
    strData.clear();
    std::unique_ptr<nsFTP::CFTPClient> pClient = LogOn(kServer, pObserver);
    if (pClient == nullptr)
        return false;
    nsFTP::COutputStream kStream(L"\r\n", L"fileName");
    const bool bOk = pClient->DownloadFile(WidenByByte(strRemotePath), kStream);
    pClient->Logout();
    if (bOk)
        strData = NarrowByLowByte(kStream.GetBuffer());
    return bOk;
}

bool FtpUploadFile(const sFTP_SERVER& kServer, const std::string& strFolder, const std::string& strLocalFile,
                   const std::string& strFileName)
{
    std::unique_ptr<nsFTP::CFTPClient> pClient = LogOn(kServer, nullptr);
    if (pClient == nullptr)
        return false;
    for (size_t uSlash = strFolder.find('/', 1); uSlash != std::string::npos; uSlash = strFolder.find('/', uSlash + 1))
        pClient->MakeDirectory(WidenByByte(strFolder.substr(0, uSlash)));
    const bool bOk = pClient->ChangeWorkingDirectory(WidenByByte(strFolder)) &&
                     pClient->UploadFile(WidenByByte(strLocalFile), WidenByByte(strFolder + strFileName));
    pClient->Logout();
    return bOk;
}
