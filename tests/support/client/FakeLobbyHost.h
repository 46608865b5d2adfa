#pragma once
// The recording fake of the lobby's hooks: installed for its lifetime (the hooks it replaced are put back
// when it goes), it records every tooltip asked for and, as words in kCalls, the world-build steps.

#include "client/lobby/ILobbyHost.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

class FakeLobbyHost final : public ILobbyHost
{
public:
    struct sTEXT_TOOLTIP
    {
        int x, y, nWidth, nHeight;
        std::wstring strText;
        int nFontSize;
    };
    struct sTOOLTIP
    {
        int x, y, nWidth, nHeight, nTooltipWidth, nKind, nMainID, nSubID, nData;
    };

    FakeLobbyHost() : m_pReplaced(SetLobbyHost(this)) {}
    ~FakeLobbyHost() override { SetLobbyHost(m_pReplaced); }
    FakeLobbyHost(const FakeLobbyHost&) = delete;
    FakeLobbyHost& operator=(const FakeLobbyHost&) = delete;

    void SetTextTooltip(int x, int y, int nWidth, int nHeight, const wchar_t* szText, int nFontSize) override
    {
        kTextTooltips.push_back({x, y, nWidth, nHeight, szText != nullptr ? szText : L"", nFontSize});
    }
    void SetTooltip(int x, int y, int nWidth, int nHeight, int nTooltipWidth, int nKind, int nMainID, int nSubID,
                    int nData) override
    {
        kTooltips.push_back({x, y, nWidth, nHeight, nTooltipWidth, nKind, nMainID, nSubID, nData});
    }

    void ClearMap() override { kCalls.push_back("ClearMap"); }
    void EnterMap(uint32_t nMapID) override
    {
        kCalls.push_back("EnterMap " + std::to_string(nMapID));
        if (kOnEnterMap)
            kOnEnterMap();
    }
    void LoadMapNpcs() override
    {
        kCalls.push_back("LoadMapNpcs");
        if (kOnLoadMapNpcs)
            kOnLoadMapNpcs();
    }
    void OnMapLoaded(uint32_t nMapID) override { kCalls.push_back("OnMapLoaded " + std::to_string(nMapID)); }
    void ClearMapObjects() override { kCalls.push_back("ClearMapObjects"); }
    void RefillMapObjects() override { kCalls.push_back("RefillMapObjects"); }
    int GetViewRangeOption() const override { return nViewRange; }
    void MovePlayerTo(int32_t x, int32_t y) override
    {
        kCalls.push_back("MovePlayerTo " + std::to_string(x) + " " + std::to_string(y));
    }

    uint32_t GetRelocateTimeStamp() const override { return nRelocateStamp; }

    std::vector<std::string> kCalls;
    std::function<void()> kOnEnterMap;    // runs inside EnterMap (a test posts map-load progress)
    std::function<void()> kOnLoadMapNpcs; // runs inside LoadMapNpcs
    int nViewRange = 3;
    uint32_t nRelocateStamp = 0;
    std::vector<sTEXT_TOOLTIP> kTextTooltips;
    std::vector<sTOOLTIP> kTooltips;

private:
    ILobbyHost* m_pReplaced;
};

} // namespace test
