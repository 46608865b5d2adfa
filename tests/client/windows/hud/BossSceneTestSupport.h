#pragma once
// What the boss scene's tests stand on: the monster table, the sound manager over the recording audio
// system with the settings it reads, the world marks' portraits and loader requests as the world hooks
// see them, the player's region music, and a close-up model handed over as the loader would.

#include "client/shell/cResist.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharImage.h"
#include "client/world/cCharacterSeam.h"
#include "engine/audio/NiAudioSystem.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/object/NiPointer.h"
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

// The world hooks of the scene: portraits made per request and counted, load requests kept (their
// units go back to the free list), deletions kept and carried out.
class BossWorldHooks : public sWORLD_HOOKS
{
public:
    BossWorldHooks();
    ~BossWorldHooks() override;
    cCharImage* GetPortrait(uint32_t nModelID) override;
    void ReleasePortrait(cCharImage* pImage) override;
    void QueueLoaderUnit(sTCUnit* pUnit) override;
    void DeleteObject(CsC_AvObject* pObject) override;

    std::vector<uint32_t> kPortraitModels;    // every portrait asked for, by model
    std::vector<cCharImage*> kReleased;       // every portrait released
    std::vector<CsC_Object*> kLoaded;         // the owners of the load requests
    std::vector<std::string> kLoadPaths;
    std::vector<CsC_AvObject*> kDeleted;

private:
    std::deque<cCharImage> m_kPortraits;
    sWORLD_HOOKS* m_pPrevious;
};

// The player's region music.
class RegionMusicSeam : public cCharacterSeam
{
public:
    RegionMusicSeam();
    ~RegionMusicSeam() override;
    const char* GetRegionMusic() override { return "Region.mp3"; }

private:
    cCharacterSeam* m_pPrevious;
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
