#pragma once
// The payload of GE_RESOURCE_CHECK_SETTINGS (1): the account server's message 10003 with the resource
// check's settings up to their first zero byte. They arrive scrambled; only the resource integrity
// checker reads them. Valid only while the event is fired.

#include <cstdint>
#include <string>

struct sRESOURCE_CHECK_SETTINGS
{
    uint16_t nType; // 10003
    std::string strSettings;
};
