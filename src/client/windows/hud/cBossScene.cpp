/*
 * Keeps the boss entries by monster id and turns boss events into warnings, music changes and a
 * close-up model. BossAppear and BossGate first try to update an existing entry and make one only
 * when that fails. They then set the warning state, timer, pulse and gate flag, which the
 * per-frame Update runs down before it restores the volume DuckMusic saved. Portraits and the
 * model belong to the world host's bookkeeping, so they are handed back to it and not deleted
 * here.
 */
#include "client/windows/hud/cBossScene.h"

#include "client/windows/common/BannerRecords.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sTCUnit.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <string>

cBossScene* g_pBossScene = nullptr;

namespace {

constexpr uint32_t kModelPropFlags = CsC_AvObject::PF_ANIMATION | CsC_AvObject::PF_EFFECT;
constexpr float kGateEffectScale = 0.7f;

bool IsWarningOptionOn()
{
    // Only the value 1 switches the warning on; without settings it counts as off.
    return g_pResist != nullptr && g_pResist->m_Global.nBossNotice == 1;
}

float MusicVolumeSetting()
{
    // Without settings the full volume is used, so DuckMusic still has a value to restore.
    return g_pResist != nullptr ? g_pResist->m_Global.fMusicVolume : 1.0f;
}

} // namespace

cBossScene::cBossScene() = default;

cBossScene::~cBossScene()
{
    // Portraits and the model go back through the world host, so the host must outlive the scene.
    ClearBossEntries();
    m_kRedLight.Delete();
    m_kWarning.Delete();
    m_kEmergency.Delete();
    m_kDark.Delete();
}

void cBossScene::Create()
{
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    m_kRedLight.Init(nullptr, 0, 0, W, H, "Boss\\RedBackLight.tga", false, 1.0f, 1.0f, 1.0f);
    m_kRedLight.SetAlpha(0.0f);
    // Centres both animations: a screen 1024 wide gives (1024 - 580) / 2 = 222.
    const int x = (W - kAniWidth) / 2;
    m_kWarning.Init(cSpriteAni::PLAY_LOOP, nullptr, x, kAniY, kAniWidth, kAniHeight, "Boss\\warning\\Warning_", "tga",
                    20, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_kWarning.SetFrameTime(0.05f);
    m_kEmergency.Init(cSpriteAni::PLAY_LOOP, nullptr, x, kAniY, kAniWidth, kAniHeight, "Boss\\Emergency\\Emergency_",
                      "tga", 20, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_kEmergency.SetFrameTime(0.05f);
    m_kDark.InitColor(nullptr, 0, 0, W, H, 0.0f, 0.0f, 0.0f, 0.0f, false);
}

// ---------------------------------------------------------------- entries

void cBossScene::SetCountText(sENTRY& kEntry)
{
    const std::wstring kText =
        kEntry.nCount == 0 ? std::wstring(TranslateKorToEng(L"출현")) : std::to_wstring(kEntry.nCount);
    // The first call makes the text object with its font and colour; later calls only swap the
    // string.
    if (kEntry.pCount == nullptr) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, 1.0f, 1.0f, 0.0f);
        kInfo.uAlign = cText::ALIGN_CENTER;
        kInfo.SetText(kText);
        kEntry.pCount = std::make_unique<cText>();
        kEntry.pCount->Init(nullptr, 0, 0, kInfo, false);
        return;
    }
    kEntry.pCount->SetText(kText.c_str());
}

cBossScene::sENTRY* cBossScene::SetBossCount(uint32_t nMonsterID, int nCount)
{
    const auto it = m_kEntries.find(nMonsterID);
    if (it == m_kEntries.end())
        return nullptr;
    sENTRY& kEntry = it->second;
    // The text is touched only on a change, so repeated messages with the same count cost nothing.
    if (kEntry.nCount != nCount) {
        kEntry.nCount = nCount;
        SetCountText(kEntry);
    }
    return &kEntry;
}

cBossScene::sENTRY* cBossScene::AddBossEntry(uint32_t nMonsterID, uint32_t nValue, int nCount)
{
    if (m_kEntries.count(nMonsterID) != 0)
        return SetBossCount(nMonsterID, nCount);
    banner::sMONSTER kMonster;
    // A monster missing from the table still gets an entry with a count, but it is not marked as a
    // boss and so cannot start the gate scene.
    const bool bFound = banner::FindMonster(nMonsterID, kMonster);
    sENTRY& kEntry = m_kEntries[nMonsterID];
    kEntry.pPortrait = GetWorldHost().GetPortrait(kMonster.nModelID);
    kEntry.nValue = nValue;
    kEntry.bBoss = bFound && banner::IsBossGrade(kMonster.nGrade);
    // The entry still holds its initial count of -1 here. This call makes the text object, and
    // SetBossCount then writes the real count over it.
    SetCountText(kEntry);
    return SetBossCount(nMonsterID, nCount);
}

void cBossScene::ReleaseEntry(sENTRY& kEntry)
{
    if (kEntry.pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(kEntry.pPortrait);
    // Clearing the pointer keeps a second release from returning the same reference twice.
    kEntry.pPortrait = nullptr;
    kEntry.pCount.reset();
}

void cBossScene::ClearBossEntries()
{
    for (auto& kPair : m_kEntries)
        ReleaseEntry(kPair.second);
    m_kEntries.clear();
    ReleaseBossModel();
}

void cBossScene::RemoveBossEntry(uint32_t nMonsterID)
{
    const auto it = m_kEntries.find(nMonsterID);
    if (it != m_kEntries.end()) {
        ReleaseEntry(it->second);
        m_kEntries.erase(it);
    }
    // Runs even when the id had no entry, so the region's music comes back either way.
    FadeToMusic(GetCharacters().GetRegionMusic());
}

bool cBossScene::HasAppearedBoss() const
{
    return std::any_of(m_kEntries.begin(), m_kEntries.end(),
                       [](const auto& kPair) { return kPair.second.nCount == 0; });
}

// ---------------------------------------------------------------- warnings

void cBossScene::DuckMusic()
{
    // The setting is saved, not the volume now playing. A second duck during a warning therefore
    // does not save the lowered value and leave the music quiet afterwards.
    m_fSavedVolume = MusicVolumeSetting();
    if (g_pSoundMgr == nullptr)
        return;
    // A setting of 0.8 drops to 0.1, while one of 0.05 stays at 0.05, so ducking never makes the
    // music louder.
    g_pSoundMgr->SetMusicVolume(std::min(m_fSavedVolume, kDuckedVolume));
    g_pSoundMgr->PlaySound(kWarningSound);
}

void cBossScene::BossAppear(uint32_t nMonsterID, uint32_t nValue, int nCount)
{
    if (SetBossCount(nMonsterID, nCount) == nullptr)
        AddBossEntry(nMonsterID, nValue, nCount);
    banner::sMONSTER kMonster;
    // The count has been stored by now; the option and the grade decide only about the warning.
    if (!IsWarningOptionOn() || !banner::FindMonster(nMonsterID, kMonster) || !banner::IsBossGrade(kMonster.nGrade))
        return;
    m_nWarningState = WARNING_ALARM;
    m_fWarningTime = 0.0f;
    m_fPulse = 0.0f;
    DuckMusic();
}

void cBossScene::StartWarning(float fMilliseconds)
{
    m_nWarningState = WARNING_ALARM;
    // The timer starts part of the way along so that the fixed six-second limit ends it on time:
    // 2000 ms starts it at 4 s, leaving 2 s. More than 6000 ms gives a negative start and a longer
    // warning.
    m_fWarningTime = kWarningTime - fMilliseconds / 1000.0f;
    m_fPulse = 0.0f;
    DuckMusic();
}

void cBossScene::BossGate(uint32_t nMonsterID, int /*nCount*/)
{
    // The gate means the boss is out, so the count becomes 0 whatever the caller passed.
    sENTRY* pEntry = SetBossCount(nMonsterID, 0);
    if (pEntry == nullptr)
        pEntry = AddBossEntry(nMonsterID, 0, 0);
    if (pEntry == nullptr || !pEntry->bBoss)
        return;
    DuckMusic();
    FadeToMusic(kBossMusic);
    // The old model must go first, because MakeBossModel overwrites the pointer and the earlier
    // object would be lost.
    ReleaseBossModel();
    if (IsWarningOptionOn())
        m_nWarningState = WARNING_EMERGENCY;
    m_fWarningTime = 0.0f;
    m_fPulse = 0.0f;
    m_bGate = true;
    // The close-up fades in from nothing, even if an earlier one was cut short.
    m_fModelFade = 0.0f;
    MakeBossModel(nMonsterID);
}

// Makes the model object at once and leaves its files to the loader. RenderCloseUp skips the model
// until it is loaded; an unknown monster leaves no model at all.
void cBossScene::MakeBossModel(uint32_t nMonsterID)
{
    banner::sMONSTER kMonster;
    if (!banner::FindMonster(nMonsterID, kMonster))
        return;
    CsC_AvObject* pModel = CsC_AvObjectPool().Take();
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kModelPropFlags, 0);
    pModel->Init(0, kMonster.nModelID, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    // The scale is set before the effects are added because they read it back: at scale 2 the gate
    // effect gets 0.7 * 2 = 1.4 and the finality effect 2.
    pModel->SetScale(kMonster.fScale, true);
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_KFM, 0);
    // The loader unit names the model as owner and repeats the flags given to Init, so both sides
    // load with the same options.
    pUnit->pOwner = pModel;
    pUnit->dwPropFlags = kCreate.dwPropFlags;
    pUnit->dwLoadOption = kCreate.dwLoadOption;
    pUnit->dwNodeOption = kCreate.dwNodeOption;
    pUnit->SetPath(CharacterModelPath(kMonster.nModelID));
    GetWorldHost().QueueLoaderUnit(pUnit);
    if (CsC_EffectProp* pEffects = pModel->GetEffectProp()) {
        pEffects->AddEffect(kGateEffect, kGateEffectScale * pModel->GetScale(), 0, false);
        pEffects->AddEffect(kFinalityEffect, pModel->GetScale(), 0, false);
    }
    m_pBossModel = pModel;
}

void cBossScene::ReleaseBossModel()
{
    if (m_pBossModel == nullptr)
        return;
    GetWorldHost().DeleteObject(m_pBossModel);
    m_pBossModel = nullptr;
}

void cBossScene::GetCloseUpPlace(float fRadius, float& fHeight, float& fDistance)
{
    struct sROW
    {
        float fBelow;
        float fHeight;
        float fDistance;
    };
    static constexpr sROW kRows[] = {{120.0f, 100.0f, 400.0f},  {250.0f, 150.0f, 800.0f},   {500.0f, 170.0f, 800.0f},
                                     {700.0f, 400.0f, 1500.0f}, {900.0f, 500.0f, 1800.0f},  {1800.0f, 600.0f, 2200.0f}};
    // The rows must stay in ascending order, since the first limit above the radius wins. A radius
    // of 300 gives height 170 and distance 800; exactly 120 falls to the second row, and 1800 or
    // more takes the values after the loop.
    for (const sROW& kRow : kRows) {
        if (fRadius < kRow.fBelow) {
            fHeight = kRow.fHeight;
            fDistance = kRow.fDistance;
            return;
        }
    }
    fHeight = 900.0f;
    fDistance = 2400.0f;
}
