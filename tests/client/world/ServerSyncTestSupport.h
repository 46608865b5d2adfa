#pragma once
// Doubles for the tests of the pending-request table: a connected game client with the test's player
// data as g_pDataMng, the fakes of the character seam and the world hooks set up with the player's tamer
// and partner, and characters that record the effects, sounds and animations they are given.

#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include "CharMngTestSupport.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldHost.h"
#include "support/net/game/GameConnection.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sync_test {

// A character that records what the requests' answers show on it.
class ShowCharacter : public world_test::TestCharacter
{
public:
    using TestCharacter::TestCharacter;

    bool AddEffect(const char* szFile, float fScale, uint32_t dwAttachFlags, bool /*bUrgent*/) override
    {
        kEffects.push_back({szFile, fScale, dwAttachFlags});
        return true;
    }
    void* PlaySound(const char* szFile) override
    {
        kSounds.emplace_back(szFile);
        return nullptr;
    }
    void SetAnimation(int32_t nAniID, float /*fSpeed*/) override { kAnimations.push_back(nAniID); }

    struct sEFFECT
    {
        std::string kFile;
        float fScale;
        uint32_t nFlags;
    };
    std::vector<sEFFECT> kEffects;
    std::vector<std::string> kSounds;
    std::vector<int32_t> kAnimations;
    cBuffList kBuffs;
};

// The fixture: a ready game connection, the test's player data as g_pDataMng, the character seam's fake
// with the player's tamer at the origin and the partner beside it (the partner's buffs, evolution slot
// flags and live values, the start data's current-partner record), the world hooks' fake and the world.
class ServerSyncTest : public test::ReadyGameConnectionTest
{
protected:
    static constexpr uint32_t kPartnerClass = 1; // the type class of partners
    static constexpr uint32_t kTamerClass = 2;

    void SetUp() override;
    void TearDown() override;

    // Nothing reached the server and no message was shown.
    void ExpectSilent();

    CDataMng m_kData;
    cData_ServerSync& m_kSync = m_kData.GetServerSync();
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    ShowCharacter m_kTamer{14, kTamerClass, 3};
    ShowCharacter m_kPartner{11, kPartnerClass, 5};
    test::FakeCharacters m_kSeam;
    uint32_t m_anSlotFlags[sCHAR_INFO::kEvolutionSlots] = {}; // the partner's evolution slot flags
    sCHAR_INFO m_kStartRecord{};                               // the start data's current-partner record
    test::FakeWorldHost m_kHooks;
    test::FakeWorld m_kWorld;
    test::FakeCameraView m_kCamera;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace sync_test
