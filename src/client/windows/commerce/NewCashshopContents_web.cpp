// The cash shop's web pages: the charge page of the edition and the external pages of the banners.
//
// The charge page of service type 2 carries the account's access token: its four "%s" places are filled
// by plain substitution (never as a printf format) with the percent-encoded stored user id and the first,
// third and second web-login texts (e-mail, ticketing time, access token); only an https address of at
// most 255 characters is opened, and nothing of it is logged or shown.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/cCliAccount.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellLaunch.h"
#include "client/windows/commerce/OpenBrowserPopup.h"

#include "base/CsLogFile.h"
#include "net/NetText.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kServiceTypeFilledPage = 2;
constexpr int32_t kServiceTypeNoCharge = 4;
constexpr char kPlaceholder[] = "%s";
constexpr char kSecureScheme[] = "https://";
constexpr unsigned int kCodePage949 = 949;

template <size_t N> std::string TextOf(const char (&szArea)[N]) { return std::string(szArea, strnlen(szArea, N)); }

// The percent-encoded text; false when it cannot be encoded.
bool Encode(const std::string& strText, std::string& strOut)
{
    // Three characters per UTF-8 byte; a code page character is at most three UTF-8 bytes.
    std::vector<char> kBuffer(strText.size() * 9 + 1);
    if (!UrlEncode(strText.c_str(), kBuffer.data(), kBuffer.size()))
        return false;
    strOut = kBuffer.data();
    return true;
}

// The format with its first four "%s" places replaced in order; other characters are kept as they are.
std::string Substitute(const std::string& strFormat, const std::array<std::string, 4>& kValues)
{
    std::string strOut;
    size_t nNext = 0;
    size_t nPos = 0;
    while (nNext < kValues.size()) {
        const size_t nFound = strFormat.find(kPlaceholder, nPos);
        if (nFound == std::string::npos)
            break;
        strOut.append(strFormat, nPos, nFound - nPos);
        strOut += kValues[nNext++];
        nPos = nFound + std::strlen(kPlaceholder);
    }
    strOut.append(strFormat, nPos, std::string::npos);
    return strOut;
}

// The filled charge address of service type 2; false (with a log line that names no value) when it
// cannot be built safely.
bool BuildFilledChargeAddress(const CServiceConfig& kConfig, std::string& strAddress)
{
    const std::array<std::string, 4> kRaw = {kConfig.GetStoredUserID(), TextOf(g_WebLoginTexts.szText1),
                                             TextOf(g_WebLoginTexts.szText2),
                                             TextOf(g_WebLoginTexts.szReloginToken)};
    std::array<std::string, 4> kEncoded;
    for (size_t i = 0; i < kRaw.size(); ++i) {
        if (!Encode(kRaw[i], kEncoded[i])) {
            WriteTextLog(g_pCriticalLog, L"NewCashshopContents: a charge page value cannot be encoded; not opened");
            return false;
        }
    }
    strAddress = Substitute(kConfig.GetChargePage(), kEncoded);
    if (strAddress.size() > NewCashshopContents::kChargeAddressLimit) {
        WriteTextLog(g_pCriticalLog, L"NewCashshopContents: the charge page address is too long; not opened");
        strAddress.clear();
        return false;
    }
    if (strAddress.compare(0, std::strlen(kSecureScheme), kSecureScheme) != 0) {
        WriteTextLog(g_pCriticalLog, L"NewCashshopContents: the charge page is not an https address; not opened");
        strAddress.clear();
        return false;
    }
    return true;
}

} // namespace

void NewCashshopContents::OpenChargePage()
{
    if (g_pServiceConfig == nullptr || g_pServiceConfig->IsServiceType(kServiceTypeNoCharge))
        return;
    if (g_pServiceConfig->IsServiceType(kServiceTypeFilledPage)) {
        std::string strAddress;
        if (BuildFilledChargeAddress(*g_pServiceConfig, strAddress))
            OpenBrowserPopup(strAddress.c_str(), kBrowserWidth, kBrowserHeight);
        return;
    }
    OpenExternalBrowser(g_pServiceConfig->GetChargePage());
}

void NewCashshopContents::OpenExternalBrowser(const std::string& strUrl)
{
    if (strUrl.empty())
        return;
    std::wstring strWide;
    ToWideString(strUrl, strWide, kCodePage949);
    LaunchProgram(L"iexplore", strWide.c_str());
}
