#pragma once
// The one fake of OptionHooks: installed for its lifetime (the implementation it replaced is put back when
// it goes), it reads the chat filter the test sets (channels in kOnChannels on, the others off) once
// bHasReader is set, and records the channels asked.

#include "client/shell/option/OptionHooks.h"

#include <set>
#include <vector>

namespace test {

class FakeOptionHooks final : public OptionHooks
{
public:
    FakeOptionHooks() : m_pReplaced(SetOptionHooks(this)) {}
    ~FakeOptionHooks() override { SetOptionHooks(m_pReplaced); }
    FakeOptionHooks(const FakeOptionHooks&) = delete;
    FakeOptionHooks& operator=(const FakeOptionHooks&) = delete;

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
    OptionHooks* m_pReplaced;
};

} // namespace test
