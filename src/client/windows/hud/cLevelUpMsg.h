#pragma once
// The level-up announcement: a player raised a level with an item. Its line: the tamer name (blue),
// "님이 ", the item name (blue) and "을(를) 사용하여" centred together at H / 5 + 25; the level (blue)
// and "레벨이 상승하였습니다." centred together at H / 5 + 60 (the literals through the dictionary, grey).

#include "client/windows/hud/cGlobal.h"

class cLevelUpMsg : public TGlobalAnnouncement<6>
{
public:
    static constexpr const char* kBackground = "Exp_notice\\Exp_Notice_000";
    static constexpr int kBackgroundWidth = 1000;
    static constexpr int kBackgroundHeight = 370;

    cLevelUpMsg();

    void AddLine(const std::wstring& kTamer, const std::wstring& kItem, const std::wstring& kLevel);

    int Update(float fElapsed) override;
};
