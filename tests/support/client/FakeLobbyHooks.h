#pragma once
// The recording fake of the lobby's hooks: installed for its lifetime (the hooks it replaced are put back
// when it goes), it records every tooltip asked for.

#include "client/lobby/LobbyHooks.h"

#include <string>
#include <vector>

namespace test {

class FakeLobbyHooks final : public sLOBBY_HOOKS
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

    FakeLobbyHooks() : m_pReplaced(SetLobbyHooks(this)) {}
    ~FakeLobbyHooks() override { SetLobbyHooks(m_pReplaced); }
    FakeLobbyHooks(const FakeLobbyHooks&) = delete;
    FakeLobbyHooks& operator=(const FakeLobbyHooks&) = delete;

    void SetTextTooltip(int x, int y, int nWidth, int nHeight, const wchar_t* szText, int nFontSize) override
    {
        kTextTooltips.push_back({x, y, nWidth, nHeight, szText != nullptr ? szText : L"", nFontSize});
    }
    void SetTooltip(int x, int y, int nWidth, int nHeight, int nTooltipWidth, int nKind, int nMainID, int nSubID,
                    int nData) override
    {
        kTooltips.push_back({x, y, nWidth, nHeight, nTooltipWidth, nKind, nMainID, nSubID, nData});
    }

    std::vector<sTEXT_TOOLTIP> kTextTooltips;
    std::vector<sTOOLTIP> kTooltips;

private:
    sLOBBY_HOOKS* m_pReplaced;
};

} // namespace test
