#include "BossSceneTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/sTCUnit.h"
#include "client/shell/sound/CSoundMgr.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace test {

CsMonsterMng::sINFO BossMonster(int32_t nID, int32_t nModelID, uint16_t nGrade)
{
    CsMonsterMng::sINFO kInfo;
    std::memset(&kInfo, 0, sizeof kInfo);
    kInfo.nID = nID;
    kInfo.nModelId = nModelID;
    kInfo.nGrade = nGrade;
    kInfo.fScale = 1.0f;
    kInfo.szName[0] = L'M';
    return kInfo;
}

BossWorldHooks::BossWorldHooks() : m_pPrevious(SetWorldHooks(this)) {}

BossWorldHooks::~BossWorldHooks()
{
    SetWorldHooks(m_pPrevious);
}

cCharImage* BossWorldHooks::GetPortrait(uint32_t nModelID)
{
    kPortraitModels.push_back(nModelID);
    return &m_kPortraits.emplace_back(nModelID);
}

void BossWorldHooks::ReleasePortrait(cCharImage* pImage)
{
    kReleased.push_back(pImage);
}

void BossWorldHooks::QueueLoaderUnit(sTCUnit* pUnit)
{
    kLoaded.push_back(pUnit->pOwner);
    kLoadPaths.emplace_back(pUnit->szPath);
    sTCUnit::Release(pUnit);
}

void BossWorldHooks::DeleteObject(CsC_AvObject* pObject)
{
    kDeleted.push_back(pObject);
    sWORLD_HOOKS::DeleteObject(pObject);
}

RegionMusicSeam::RegionMusicSeam() : m_pPrevious(SetCharacterSeam(this)) {}

RegionMusicSeam::~RegionMusicSeam()
{
    SetCharacterSeam(m_pPrevious);
}

BossSound::BossSound() : m_pRealSystem(g_AudioSystem), m_spFake(new FakeAudioSystem())
{
    m_pResist = std::make_unique<cResist>();
    sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
    kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = 1;
    kGlobal.fMusicVolume = 0.6f;
    kGlobal.fAmbientVolume = kGlobal.fEffectVolume = 1.0f;
    kGlobal.nBossNotice = 1;
    g_AudioSystem = m_spFake;
    CSoundMgr::Create();
}

BossSound::~BossSound()
{
    CSoundMgr::Destroy();
    g_AudioSystem = m_pRealSystem;
    m_pResist.reset();
}

std::string BossSound::Music() const
{
    const CSound* pMusic = g_pSoundMgr != nullptr ? g_pSoundMgr->GetMusic() : nullptr;
    if (pMusic == nullptr || pMusic->GetSource() == nullptr || pMusic->GetSource()->GetFilename() == nullptr)
        return {};
    return std::filesystem::path(pMusic->GetSource()->GetFilename()).filename().string();
}

int BossSound::Plays(const std::string& kEnding) const
{
    return static_cast<int>(std::count_if(m_spFake->played.begin(), m_spFake->played.end(), [&](const std::string& kFile) {
        return kFile.size() >= kEnding.size() && kFile.compare(kFile.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
    }));
}

float BossSound::MusicVolume() const
{
    return g_pSoundMgr != nullptr ? g_pSoundMgr->GetMusicVolume() : -1.0f;
}

} // namespace test
