#include "launcher/ConfigDownload.h"

#include "base/SystemMessageBox.h"
#include "launcher/CIniFile.h"
#include "launcher/HandOverCipher.h"
#include "launcher/HttpGet.h"
#include "launcher/sCONFIG_INFO.h"

#include <windows.h>

namespace {

constexpr wchar_t kDefaultConfigServer[] = L"http://patch.orvanta.com";
constexpr wchar_t kConfigPath[] = L"/pelko/cdn/qvn/Live/Configuration/KTX/";
constexpr wchar_t kConfigFileName[] = L"QVN_Configuration_V2.json";
constexpr wchar_t kServerSection[] = L"Configuration";
constexpr wchar_t kServerKey[] = L"Server";
constexpr wchar_t kMissingValue[] = L"NULL"; // what CIniFile answers for a missing key

// Caption of the fetch's boxes: the program's name. Not the dialog's title, which a second launcher
// takes as "already running".
constexpr wchar_t kBoxCaption[] = L"Velquist";

std::wstring& ConfigServer()
{
    static std::wstring server = kDefaultConfigServer;
    return server;
}

} // namespace

void SetConfigServerAddress(std::wstring_view server)
{
    while (!server.empty() && server.back() == L'/')
        server.remove_suffix(1);
    ConfigServer().assign(server);
}

const std::wstring& GetConfigServerAddress()
{
    return ConfigServer();
}

void LoadConfigServerSetting(const std::wstring& folder)
{
    CIniFile settings;
    settings.SetFileName(folder + kLauncherSettingsFileName);
    const std::wstring server = settings.GetString(kServerSection, kServerKey);
    if (!server.empty() && server != kMissingValue)
        SetConfigServerAddress(server);
}

std::wstring GetConfigurationUrl()
{
    return ConfigServer() + kConfigPath + kConfigFileName;
}

bool DownloadConfig(sCONFIG_INFO& config)
{
    std::string text;
    const int result = HttpGetToString(GetConfigurationUrl().c_str(), text);
    // Status 200 without data goes on to parsing too: an empty text does not parse.
    if ((result == HTTP_RESULT_OK || result == HTTP_RESULT_NO_DATA) && config.Parse(text))
        return true;

    const wchar_t* message = result == HTTP_RESULT_NO_SESSION
                                 ? L"Failed to connect to the internet."
                                 : L"Failed to receive the version info. \nPlease check your internet connection.";
    SystemMessageBoxW(nullptr, message, kBoxCaption, MB_OK);
    return false;
}
