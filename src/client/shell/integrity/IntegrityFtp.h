#pragma once
// The integrity checker's FTP sessions, one per transfer: log on, transfer, log off. Narrow texts are
// widened byte by byte for the FTP client and the downloaded text narrowed back the same way, so the
// bytes pass unchanged. Sessions use a 10-second time-out, a 2,048-byte buffer and passive image mode.

#include "platform/ftp/CFTPClient.h"

#include <cstdint>
#include <string>

struct sFTP_SERVER
{
    std::string strHost;
    int32_t nPort = 0;
    std::string strUser;
    std::string strPassword;
};

// Downloads the remote path into `strData`; the observer (may be null) sees the whole session.
bool FtpDownloadText(const sFTP_SERVER& kServer, const std::string& strRemotePath, std::string& strData,
                     nsFTP::CFTPClient::CNotification* pObserver);
// Makes each missing level of the remote folder (answers ignored: most levels exist), changes into it
// and uploads the local file as folder + file name. `strFolder` is absolute and ends with '/'.
bool FtpUploadFile(const sFTP_SERVER& kServer, const std::string& strFolder, const std::string& strLocalFile,
                   const std::string& strFileName);
