#pragma once
// What the boss scene's tests stand on: the monster table, the sound manager over the recording audio
// system with the settings it reads, the portraits the world hooks' fake hands out, and a close-up model
// handed over as the loader would. (The world hooks' and the character seam's fakes record the loader
// requests and deletions and answer the player's region music.)

#include "client/shell/cResist.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/world/characters/cCharImage.h"
#include "engine/audio/NiAudioSystem.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/object/NiPointer.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/RecordingAudioSystem.h"
#include "support/net/game/GameTables.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CsC_AvObject;
class CsC_Object;
class NiNode;

namespace test {

// A monster record of the id, model and grade.
CsMonsterMng::sINFO BossMonster(int32_t nID, int32_t nModelID, uint16_t nGrade);

// A model root: an upright square of the half size in the plane y = 0 around the origin, both windings,
// glowing in the colour, drawn with the depth test and write on.
NiPointer<NiNode> SquareModel(float fHalf, const NiColor& kGlow);
// Hands the object that model as the loader would and applies it: the object is fully loaded after.
void DeliverModel(CsC_AvObject& kObject, NiNode* pRoot);

// Portraits made per request for the world hooks' fake, as the scene's portraits (owned here; the fake
// counts the requests and releases).
class PortraitMaker
{
public:
    explicit PortraitMaker(test::FakeWorldHost& kHooks)
    {
        kHooks.kPortraitOf = [this](uint32_t nModelID) { return &m_kPortraits.emplace_back(nModelID); };
    }
    PortraitMaker(const PortraitMaker&) = delete;
    PortraitMaker& operator=(const PortraitMaker&) = delete;

private:
    std::deque<cCharImage> m_kPortraits;
};

// The sound manager over the recording audio system, and the settings (music on at 0.6, the boss
// warning option on).
class BossSound
{
public:
    BossSound();
    ~BossSound();
    cResist& Settings() { return *m_pResist; }
    std::string Music() const;           // the file the music plays; empty without music
    int Plays(const std::string& kEnding) const; // sounds played whose file ends so
    float MusicVolume() const;

private:
    NiAudioSystem* m_pRealSystem;
    NiPointer<FakeAudioSystem> m_spFake;
    std::unique_ptr<cResist> m_pResist;
};

} // namespace test
