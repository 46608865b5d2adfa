#pragma once
// Time limits of the launcher's network access and the pause between attempts at a patch: section
// "Network" of the launcher's settings file "Velquist.ini" in the launcher folder.
//
//   ConnectTimeoutMs   longest wait for a server to accept the connection
//   SendTimeoutMs      longest wait for a request to be sent
//   ReceiveTimeoutMs   longest wait for the next piece of an answer (a server that accepts and never
//                      answers fails after this long, like an unreachable one)
//   RetryPauseMs       pause before a failed patch is tried again
//
// A missing key, or a value that is not a whole number from 1 to kMaxNetworkSettingMs, keeps the default.
// Read once at start-up, before any other thread runs; read-only afterwards.

#include <cstdint>
#include <string>

struct sNETWORK_SETTINGS {
    uint32_t uiConnectTimeoutMs = 10000;
    uint32_t uiSendTimeoutMs = 10000;
    uint32_t uiReceiveTimeoutMs = 10000;
    uint32_t uiRetryPauseMs = 3000;
};

inline constexpr wchar_t kNetworkSection[] = L"Network";
inline constexpr uint32_t kMaxNetworkSettingMs = 600000; // ten minutes

// The settings of Velquist.ini in `folder` (which ends with a separator), over the defaults.
sNETWORK_SETTINGS ReadNetworkSettings(const std::wstring& folder);

// The settings every transfer of this process uses; the defaults until SetNetworkSettings.
const sNETWORK_SETTINGS& GetNetworkSettings();
void SetNetworkSettings(const sNETWORK_SETTINGS& settings);
