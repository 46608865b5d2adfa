/*
 * Supplies the boss scene tests with a model, a monster record and a sound system that need no
 * game files or audio device. A test can build a square model and hand it to an object as if the
 * loader had finished, then describe the boss with a monster record. While a BossSound lives, the
 * global audio system is a fake, and the music and played files can be read back from it. Because
 * it swaps globals, it must be destroyed before anything else needs the real system.
 */
#include "BossSceneTestSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/sLOAD_RESULT.h"
#include "client/object/sTCUnit.h"
#include "client/shell/sound/CSoundMgr.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <filesystem>

namespace test {

namespace {

// Copies the values into memory from the engine's allocator, for arrays that are handed to engine
// geometry. The memory is filled by assignment without constructing elements, so this suits only
// plain value types.
template <class T>
T* EngineCopy(std::initializer_list<T> kValues)
{
    auto* pArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    std::copy(kValues.begin(), kValues.end(), pArray);
    return pArray;
}

} // namespace

NiPointer<NiNode> SquareModel(float fHalf, const NiColor& kGlow)
{
    auto* pVertices = EngineCopy<NiPoint3>(
        {{-fHalf, 0.0f, -fHalf}, {fHalf, 0.0f, -fHalf}, {fHalf, 0.0f, fHalf}, {-fHalf, 0.0f, fHalf}});
    // Two triangles make the square, and the same two follow with reversed winding, so it is
    // visible from both sides: four triangles, twelve indices.
    auto* pIndices = EngineCopy<uint16_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    NiPointer<NiTriShape> spSquare = new NiTriShape(4, pVertices, nullptr, nullptr, nullptr, 0, 0, 4, pIndices);
    auto* pMaterial = new NiMaterialProperty();
    pMaterial->SetEmittance(kGlow);
    spSquare->AddProperty(pMaterial);
    auto* pDepth = new NiZBufferProperty();
    pDepth->SetZBufferTest(true);
    pDepth->SetZBufferWrite(true);
    pDepth->SetTestFunction(NiZBufferProperty::TEST_LESSEQUAL);
    spSquare->AddProperty(pDepth);
    NiPointer<NiNode> spRoot = new NiNode();
    spRoot->AttachChild(spSquare);
    // World transforms and property state are worked out only after the shape is attached, so both
    // calls come last.
    spRoot->Update(0.0f);
    spRoot->RefreshPropertyState();
    return spRoot;
}

// Plays the loader's part in order: the request is counted, a record from the free list carries
// the root, and completion and one update let the object take it.
void DeliverModel(CsC_AvObject& kObject, NiNode* pRoot)
{
    kObject.AddLoadRequest();
    sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
    pRecord->spRoot = pRoot;
    kObject.SetLoadResult(pRecord);
    kObject.LoadComplete(1, 1);
    kObject.Update(0.0f);
}

CsMonsterMng::sINFO BossMonster(int32_t nID, int32_t nModelID, uint16_t nGrade)
{
    CsMonsterMng::sINFO kInfo;
    std::memset(&kInfo, 0, sizeof kInfo);
    kInfo.nID = nID;
    kInfo.nModelId = nModelID;
    kInfo.nGrade = nGrade;
    kInfo.fScale = 1.0f;
    // The record was zeroed above, so the name is "M" with its terminator.
    kInfo.szName[0] = L'M';
    return kInfo;
}

BossSound::BossSound() : m_pRealSystem(g_AudioSystem), m_spFake(new FakeAudioSystem())
{
    m_pResist = std::make_unique<cResist>();
    sGLOBAL_OPTION& kGlobal = m_pResist->m_Global;
    kGlobal.bMusic = kGlobal.bAmbient = kGlobal.bEffect = 1;
    kGlobal.fMusicVolume = 0.6f;
    kGlobal.fAmbientVolume = kGlobal.fEffectVolume = 1.0f;
    kGlobal.nBossNotice = 1;
    // The fake must be in place before the sound manager is created, and the destructor undoes the
    // steps in reverse.
    g_AudioSystem = m_spFake;
    CSoundMgr::Create();
}

BossSound::~BossSound()
{
    CSoundMgr::Destroy();
    g_AudioSystem = m_pRealSystem;
    m_pResist.reset();
}

// Gives the bare file name without its folder, or an empty string when any link in the chain is
// missing.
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
        // The length test comes first because the unsigned subtraction would wrap for a name
        // shorter than the ending.
        return kFile.size() >= kEnding.size() && kFile.compare(kFile.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
    }));
}

float BossSound::MusicVolume() const
{
    // -1 marks a missing manager, which a real volume cannot be mistaken for.
    return g_pSoundMgr != nullptr ? g_pSoundMgr->GetMusicVolume() : -1.0f;
}

} // namespace test
