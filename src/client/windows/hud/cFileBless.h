#pragma once
// The bless notice: the announcement of a notable kill and its reward. Its line has four texts: the two
// halves of the first row ("'name 2'" in gold and "'s 'creature' killed" in cream, centred together),
// the second row ("'name 1'", cream) and the third ("'item'", gold, 19 points).

#include "client/windows/hud/cGlobal.h"

class cFileBless : public TGlobalAnnouncement<4>
{
public:
    static constexpr const char* kBackground = "System_Buff\\Buff_Effect_";
    static constexpr int kBackgroundWidth = 800;
    static constexpr int kBackgroundHeight = 370;
    static constexpr int kItemPointSize = 19;

    cFileBless();

    // A line of the four texts (opacity 0, state 0), appended; the background starts fading in.
    void AddLine(const std::wstring& kName1, const std::wstring& kName2, const std::wstring& kCreature,
                 const std::wstring& kItem);

    int Update(float fElapsed) override;
};
