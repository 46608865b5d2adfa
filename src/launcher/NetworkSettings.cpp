/*
 * Loads the network time values and holds the copy shared by the process. ReadNetworkSettings only
 * returns its result; it takes effect once passed to SetNetworkSettings.
 */
#include "launcher/NetworkSettings.h"

#include "launcher/CIniFile.h"
#include "launcher/HandOverCipher.h"

#include <cwchar>

namespace {

sNETWORK_SETTINGS& Current()
{
    static sNETWORK_SETTINGS settings;
    return settings;
}

// A whole number of milliseconds from 1 to the maximum; anything else leaves `value` as it was.
void ReadMilliseconds(const CIniFile& file, const wchar_t* key, uint32_t& value)
{
    const std::wstring text = file.GetString(kNetworkSection, key);
    // Nine digits give at most 999999999, which fits a 32-bit unsigned long, so wcstoul cannot
    // overflow.
    if (text.empty() || text.size() > 9)
        return;
    // wcstoul alone would accept " 50", "+50" or "50ms"; this loop rejects them.
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return;
    }
    const unsigned long number = std::wcstoul(text.c_str(), nullptr, 10);
    // "0" and "600001" both fail here and keep the default, while "600000" is accepted.
    if (number >= 1 && number <= kMaxNetworkSettingMs)
        value = static_cast<uint32_t>(number);
}

} // namespace

sNETWORK_SETTINGS ReadNetworkSettings(const std::wstring& folder)
{
    CIniFile file;
    file.SetFileName(folder + kLauncherSettingsFileName);
    sNETWORK_SETTINGS settings;
    ReadMilliseconds(file, L"ConnectTimeoutMs", settings.uiConnectTimeoutMs);
    ReadMilliseconds(file, L"SendTimeoutMs", settings.uiSendTimeoutMs);
    ReadMilliseconds(file, L"ReceiveTimeoutMs", settings.uiReceiveTimeoutMs);
    ReadMilliseconds(file, L"RetryPauseMs", settings.uiRetryPauseMs);
    return settings;
}

const sNETWORK_SETTINGS& GetNetworkSettings()
{
    return Current();
}

void SetNetworkSettings(const sNETWORK_SETTINGS& settings)
{
    Current() = settings;
}
