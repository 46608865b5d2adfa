#pragma once
// Records what the own partner is made to say (net::IGameWindows::ShowPelkoTalk) while it lives and puts
// back the windows port installed before. Every other window operation answers as if no window existed.

#include "client/network/port/IGameWindows.h"

#include <cstdint>
#include <vector>

namespace test {

class FakePelkoTalk : public net::IGameWindows
{
public:
    struct sTALK
    {
        int32_t nTalkID;
        bool bContext; // a context came with the line
        net::sPELKO_TALK_CONTEXT kContext;
    };

    FakePelkoTalk() : m_pReplaced(net::SetGameWindows(this)) {}
    ~FakePelkoTalk() override { net::SetGameWindows(m_pReplaced); }
    FakePelkoTalk(const FakePelkoTalk&) = delete;
    FakePelkoTalk& operator=(const FakePelkoTalk&) = delete;

    bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext) override
    {
        kTalks.push_back({ nTalkID, pContext != nullptr, pContext != nullptr ? *pContext : net::sPELKO_TALK_CONTEXT{} });
        return true;
    }

    std::vector<int32_t> TalkIDs() const
    {
        std::vector<int32_t> kIDs;
        for (const sTALK& kTalk : kTalks)
            kIDs.push_back(kTalk.nTalkID);
        return kIDs;
    }

    std::vector<sTALK> kTalks;

private:
    net::IGameWindows* m_pReplaced;
};

} // namespace test
