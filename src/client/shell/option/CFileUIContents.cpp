/*
 * Keeps one shown flag per chat channel and stores each as its own attribute, with the channel
 * number indexing both the flags and the attribute names. The base class's position and size step
 * are neither written nor read here.
 */
#include "client/shell/option/CFileUIContents.h"

#include <tinyxml.h>

#include <iterator>

namespace {

// Same order as eCHANNEL. The assert below compares only the lengths, so two swapped names would
// still compile.
constexpr const char* kChannelAttribute[] = {"NORMAL", "PARTY", "GUILD", "WHISPER", "SHOUT", "MEGAPHONE"};
static_assert(std::size(kChannelAttribute) == CFileUIContents::CHANNEL_COUNT);

} // namespace

CFileUIContents::CFileUIContents() : COptionUIChat("CHAT", nullptr), m_aChannel{}
{
}

void CFileUIContents::Write(TiXmlElement& kElement) const
{
    for (int i = 0; i < CHANNEL_COUNT; ++i)
        kElement.SetAttribute(kChannelAttribute[i], m_aChannel[i] != 0 ? 1 : 0);
}

bool CFileUIContents::Read(const TiXmlElement& kElement)
{
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        // Starts from the current flag, because ReadFlag leaves its target untouched when the text
        // is not a boolean.
        bool bShown = m_aChannel[i] != 0;
        ReadFlag(kElement, kChannelAttribute[i], true, bShown);
        m_aChannel[i] = bShown ? 1 : 0;
    }
    return true;
}

void CFileUIContents::SetDefaults()
{
    for (uint8_t& nChannel : m_aChannel)
        nChannel = 1;
}

bool CFileUIContents::GetChannelFilter(int nChannel) const
{
    return nChannel >= 0 && nChannel < CHANNEL_COUNT && m_aChannel[nChannel] != 0;
}

void CFileUIContents::SetChannelFilter(int nChannel, bool bShown)
{
    if (nChannel >= 0 && nChannel < CHANNEL_COUNT)
        m_aChannel[nChannel] = bShown ? 1 : 0;
}
