#pragma once
// The one fake of sWINDOWS_HOOKS: installed for its lifetime (the hooks it replaced are put back when it
// goes). The player's busy flags, the tamer's distances to objects by id are scripted; prompt closes,
// quits and the media player's pumps and stops are counted; effects attached to the player's tamer are
// recorded.

#include "client/windows/WindowsHooks.h"

#include <map>
#include <string>
#include <vector>

namespace test {

class FakeWindowsHooks final : public sWINDOWS_HOOKS
{
public:
    FakeWindowsHooks() : m_pReplaced(SetWindowsHooks(this)) {}
    ~FakeWindowsHooks() override { SetWindowsHooks(m_pReplaced); }
    FakeWindowsHooks(const FakeWindowsHooks&) = delete;
    FakeWindowsHooks& operator=(const FakeWindowsHooks&) = delete;

    bool IsPlayerBusy() override { return bBusy; }
    bool GetTamerDistanceTo(int nObjectId, float& fDistance) override
    {
        const auto it = kDistances.find(nObjectId);
        fDistance = it != kDistances.end() ? it->second : 0.0f;
        return it != kDistances.end();
    }
    void ClosePartnerDeletePrompt() override { ++nPromptCloses; }
    void PostQuit() override { ++nQuits; }
    void AddTamerTableEffect(const char* szName) override { kTamerEffects.emplace_back(szName); }
    bool PumpMediaEvents() override
    {
        ++nMediaPumps;
        return false;
    }
    void StopMediaPlayback() override { ++nMediaStops; }

    bool bBusy = false;
    std::map<int, float> kDistances;  // objects that exist, by id
    int nPromptCloses = 0;
    int nQuits = 0;
    std::vector<std::string> kTamerEffects;  // effects attached to the player's tamer, in order
    int nMediaPumps = 0;
    int nMediaStops = 0;

private:
    sWINDOWS_HOOKS* m_pReplaced = nullptr;
};

} // namespace test
