#pragma once
// Option 3: the chat filter, the attributes "NORMAL", "PARTY", "GUILD", "WHISPER", "SHOUT" and
// "MEGAPHONE" (0 or 1) of the element "CHAT": which chat channels the chat content lets through.

#include "client/shell/option/COptionUIChat.h"

#include <cstdint>

class CFileUIContents : public COptionUIChat
{
public:
    enum eCHANNEL : int {
        CHANNEL_NORMAL,
        CHANNEL_PARTY,
        CHANNEL_GUILD,
        CHANNEL_WHISPER,
        CHANNEL_SHOUT,
        CHANNEL_MEGAPHONE,
        CHANNEL_COUNT
    };

    CFileUIContents();

    // The six channel flags only (the element is shared with the windows' elements below it).
    void Write(TiXmlElement& kElement) const override;
    // A missing flag stores 1.
    bool Read(const TiXmlElement& kElement) override;
    // Every channel let through; size step and position stay.
    void SetDefaults() override;

    // Channels outside 0 to 5: false, nothing stored.
    bool GetChannelFilter(int nChannel) const;
    void SetChannelFilter(int nChannel, bool bShown);

private:
    uint8_t m_aChannel[CHANNEL_COUNT];
};
