#pragma once
// Gives the process short network time limits for one test, and restores the previous ones.

#include "launcher/NetworkSettings.h"

namespace test {

class ScopedNetworkSettings {
public:
    explicit ScopedNetworkSettings(uint32_t limitMs) : m_previous(GetNetworkSettings())
    {
        sNETWORK_SETTINGS settings = m_previous;
        settings.uiConnectTimeoutMs = settings.uiSendTimeoutMs = settings.uiReceiveTimeoutMs = limitMs;
        SetNetworkSettings(settings);
    }
    ~ScopedNetworkSettings() { SetNetworkSettings(m_previous); }
    ScopedNetworkSettings(const ScopedNetworkSettings&) = delete;
    ScopedNetworkSettings& operator=(const ScopedNetworkSettings&) = delete;

private:
    sNETWORK_SETTINGS m_previous;
};

} // namespace test
