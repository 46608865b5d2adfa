#pragma once
// The start data: what the game server's login data leave for the time after the map has loaded, when
// the player's tamer and partner can be built: the position, the two character records, the tamer's
// expire time and the buffs to put on both. A member of CDataMng. The protocol handlers fill it (through
// the application's player-data port); the in-game flow's start builds the characters from it.
//
// Files: cData_PostLoad.cpp (the data), cData_PostLoad_build.cpp (BuildCharacters and its steps).
// Main thread only.

#include "client/world/playerdata/sCHAR_INFO.h"

#include <cstdint>
#include <vector>

class CPelkoUser;
class CTamerUser;

class cData_PostLoad
{
public:
    // A buff to put on a character: the server time at which it ends.
    struct sBUFF
    {
        uint16_t nBuffID = 0;
        uint16_t nLevel = 0;
        int32_t nEndTime = 0;
    };

    // The play modes the build distinguishes (g_nPlayMode).
    static constexpr int32_t kPlayModeBattle = 2;
    // The map whose entry turns the camera to fixed directions.
    static constexpr uint32_t kTurnedMap = 3;
    // The tutorial: its first map, the quest that ends it and its guide.
    static constexpr uint32_t kTutorialMap = 1;
    static constexpr uint32_t kTutorialQuest = 143;
    static constexpr uint32_t kTutorialNpc = 90018;
    // The camera's height over the ground at a character.
    static constexpr float kCameraHeight = 500.0f;
    static constexpr char kCreateEffect[] = "system\\CreateScene.nif";
    static constexpr char kBattleMarkEffect[] = "system\\IFF\\IFF_B.nif";
    static constexpr int32_t kBattleMarkSlot = 5;

    // Both records emptied, no expire time, no buffs, every position 0.
    cData_PostLoad();

    // The data manager goes: both records lose their type words and base creature ids.
    void Clear();

    // Builds the player's tamer and partner after the map has loaded: the records applied, timed skills,
    // quick slots and cooldowns restored, the map marked opened, the quests and tutorial brought up to
    // date, the camera placed, the click-to-move control bound and the buffs put on. Needs the character
    // manager; without it nothing is built.
    void BuildCharacters();

    // --- filled by the protocol handlers ---
    // The start position; the one before becomes the previous position.
    void SetPosition(int32_t nX, int32_t nY);
    void SetSpawnValue(int32_t nValue) { m_nSpawnValue = nValue; }
    void SetSecondSpawnValue(int32_t nValue) { m_nSecondSpawnValue = nValue; }
    void SetExpireTime(int32_t nServerTime) { m_nExpireTime = nServerTime; }
    void SetLoaded(bool bLoaded) { m_nLoaded = bLoaded ? 1 : 0; }
    void AddTamerBuff(const sBUFF& kBuff) { m_kTamerBuffs.push_back(kBuff); }
    void AddPartnerBuff(const sBUFF& kBuff) { m_kPartnerBuffs.push_back(kBuff); }
    sCHAR_INFO& GetTamerRecord() { return m_kTamer; }
    sCHAR_INFO& GetPartnerRecord() { return m_kPartner; }

    // --- reading ---
    bool IsLoaded() const { return m_nLoaded != 0; }
    int32_t GetX() const { return m_nX; }
    int32_t GetY() const { return m_nY; }
    int32_t GetPrevX() const { return m_nPrevX; }
    int32_t GetPrevY() const { return m_nPrevY; }
    int32_t GetSpawnValue() const { return m_nSpawnValue; }
    int32_t GetSecondSpawnValue() const { return m_nSecondSpawnValue; }
    int32_t GetExpireTime() const { return m_nExpireTime; }
    const std::vector<sBUFF>& GetTamerBuffs() const { return m_kTamerBuffs; }
    const std::vector<sBUFF>& GetPartnerBuffs() const { return m_kPartnerBuffs; }

private:
    // The steps of BuildCharacters (cData_PostLoad_build.cpp).
    CTamerUser* BuildTamer();
    void RestoreTimedSkills(CTamerUser& kTamer);
    void RestoreQuickSlots();
    void RestoreCooldowns(CTamerUser& kTamer);
    CPelkoUser* BuildPartner(CTamerUser& kTamer);
    void RefreshQuestsAndMaps(uint32_t nMapID);
    void StartTutorial(CTamerUser& kTamer, uint32_t nMapID);
    void PlaceCamera(CTamerUser& kTamer, CPelkoUser& kPartner, uint32_t nMapID);
    void BindMoveControl(CTamerUser& kTamer, CPelkoUser& kPartner);
    void PutOnBuffs(CTamerUser& kTamer, CPelkoUser& kPartner);

    uint8_t m_nLoaded = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nPrevX = 0;
    int32_t m_nPrevY = 0;
    int32_t m_nSpawnValue = 0;
    int32_t m_nSecondSpawnValue = 0;
    sCHAR_INFO m_kTamer;
    sCHAR_INFO m_kPartner;
    int32_t m_nExpireTime = 0;
    std::vector<sBUFF> m_kTamerBuffs;
    std::vector<sBUFF> m_kPartnerBuffs;
};
