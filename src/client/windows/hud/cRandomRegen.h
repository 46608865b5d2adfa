#pragma once
// The announcement of a randomly spawning boss: appeared ("칼렌시아에 ", "'monster'" in gold,
// "이 나타났습니다.") or defeated ("칼렌시아에 나타난 ", "'monster'", "을 처치하였습니다."), the three
// texts centred together at H / 5 + 37 (the literals through the dictionary, grey).

#include "client/windows/hud/cGlobal.h"

class cRandomRegen : public TGlobalAnnouncement<3>
{
public:
    static constexpr const char* kBackground = "Random_Regen\\Random_Regen_";
    static constexpr int kBackgroundWidth = 840;
    static constexpr int kBackgroundHeight = 370;

    cRandomRegen();

    void AddLine(const std::wstring& kMonster, bool bDefeated);

    int Update(float fElapsed) override;
};
