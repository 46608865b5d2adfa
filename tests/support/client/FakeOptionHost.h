#pragma once
// The one fake of IOptionHost: installed for its lifetime (the implementation it replaced is put back when
// it goes), it reads the chat filter the test sets (channels in kOnChannels on, the others off) once
// bHasReader is set, and records the channels asked.

#include "client/shell/option/IOptionHost.h"

#include <set>
#include <vector>

namespace test {

class FakeOptionHost final : public IOptionHost
{
public:
    FakeOptionHost() : m_pReplaced(SetOptionHost(this)) {}
    ~FakeOptionHost() override { SetOptionHost(m_pReplaced); }
    FakeOptionHost(const FakeOptionHost&) = delete;
    FakeOptionHost& operator=(const FakeOptionHost&) = delete;

    bool GetChatChannelFilter(IUIContentBase* /*pChatContents*/, int nChannel, bool& bOn) override
    {
        kChannelsAsked.push_back(nChannel);
        if (!bHasReader)
            return false;
        bOn = kOnChannels.count(nChannel) != 0;
        return true;
    }

    // --- answers ---
    bool bHasReader = false;
    std::set<int> kOnChannels;

    // --- records ---
    std::vector<int> kChannelsAsked;

private:
    IOptionHost* m_pReplaced;
};

} // namespace test
