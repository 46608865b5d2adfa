// cOptionSound: the rows, applying the switches and volumes, OK, cancel and the defaults.
#include "client/windows/system/option/cOptionSound.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

constexpr int kClicked = 4;
constexpr int kSliderStep = 5;
// The three switch arrays run in parallel: entry 0 is off (value 0, red) and entry 1 is on (value
// 1, grey). AddSwitch passes only the length of this one, so the other two need as many entries.
constexpr const wchar_t* kSwitchTexts[] = {L"사용 안함", L"사용"};
constexpr float kSwitchColours[][3] = {{240.0f / 255.0f, 0.0f, 51.0f / 255.0f},
                                       {cOptionBase::kGrey, cOptionBase::kGrey, cOptionBase::kGrey}};
constexpr int kSwitchValues[] = {0, 1};

// The settings the page edits, by item id.
struct sVOLUME
{
    // Finds the slider; the switch of the same sound has the same id but is looked up through
    // FindCombo.
    int nID;
    float sGLOBAL_OPTION::*pfVolume;
    void (CSoundMgr::*pfnApply)(float);
};
// One row ties a slider to its settings field and its sound manager setter, so applying,
// cancelling and resetting all loop over this table instead of naming each volume.
constexpr sVOLUME kVolumes[] = {
    {cOptionSound::ITEM_MUSIC, &sGLOBAL_OPTION::fMusicVolume, &CSoundMgr::SetMusicVolume},
    {cOptionSound::ITEM_AMBIENT, &sGLOBAL_OPTION::fAmbientVolume, &CSoundMgr::SetAmbientVolume},
    {cOptionSound::ITEM_EFFECT, &sGLOBAL_OPTION::fEffectVolume, &CSoundMgr::SetEffectVolume},
};

// Rounds to the nearest step rather than cutting off: a stored 0.375 gives 18.75 and so slider
// value 19, which ApplyVolumes then writes back as 0.38.
int SliderOf(float fVolume)
{
    return static_cast<int>(std::lround(fVolume * cOptionSound::kVolumeSteps));
}

} // namespace

void cOptionSound::Create(int nValue)
{
    if (!InitBase(TranslateKorToEng(L"사운드 설정"), nValue))
        return;
    // Added before the settings check, so without settings the page still opens with this button
    // but has no rows.
    m_pDefaults = AddButtonType(14, 556, 101, 31, 0, TranslateKorToEng(L"기본값"), kSilent);
    if (g_pResist == nullptr)
        return;
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    // All five switches share the same texts, colours and values; only the label, the current
    // setting and the id differ.
    const auto AddSwitch = [this](const wchar_t* szLabel, int nCurrent, int nID) {
        AddCombo(szLabel, static_cast<int>(std::size(kSwitchTexts)), kSwitchTexts, kSwitchColours, kSwitchValues,
                 nCurrent, nID);
    };
    const auto AddVolume = [this](float fVolume, int nID) {
        AddSlider(L"볼륨", 0, kVolumeSteps, kSliderStep, SliderOf(fVolume), L"작음", L"큼", nID);
    };
    AddTitle(L"배경음", 0);
    AddSwitch(L"소리", kGlobal.bMusic, ITEM_MUSIC);
    AddVolume(kGlobal.fMusicVolume, ITEM_MUSIC);
    AddTitle(L"환경음", 0);
    AddSwitch(L"소리", kGlobal.bAmbient, ITEM_AMBIENT);
    AddVolume(kGlobal.fAmbientVolume, ITEM_AMBIENT);
    AddTitle(L"효과음", 0);
    AddSwitch(L"소리", kGlobal.bEffect, ITEM_EFFECT);
    AddVolume(kGlobal.fEffectVolume, ITEM_EFFECT);
    AddTitle(L"기타사항", 0);
    AddSwitch(L"3D효과", static_cast<int>(kGlobal.n3DSound), ITEM_3D);
    AddSwitch(L"목소리", kGlobal.bVoice, ITEM_VOICE);
    SetScrollToItems();
}

// Sliders get through here only, since OnItemChanged ignores everything but combos.
void cOptionSound::Update(float* pfElapsed)
{
    cOptionBase::Update(pfElapsed);
    ApplyVolumes();
}

// Copies from the sliders to the settings, never the other way. Code that changes a volume setting
// must therefore move its slider too, or the next frame overwrites the change.
void cOptionSound::ApplyVolumes()
{
    if (g_pResist == nullptr)
        return;
    for (const sVOLUME& kVolume : kVolumes) {
        const sOP_SLIDER* pSlider = FindSlider(kVolume.nID);
        if (pSlider == nullptr)
            continue;
        // Undoes SliderOf: slider value 25 x 0.02 gives volume 0.5.
        const float fVolume = static_cast<float>(pSlider->GetValue()) * kVolumeStep;
        if (g_pSoundMgr != nullptr)
            (g_pSoundMgr->*kVolume.pfnApply)(fVolume);
        // The setting is stored even without a sound manager, and is held within 0 to 1.
        g_pResist->m_Global.*kVolume.pfVolume = std::clamp(fVolume, 0.0f, 1.0f);
    }
}

int cOptionSound::Update_ForMouse()
{
    // A click on the defaults button ends the pass here, so the base does not handle the mouse in
    // the same frame.
    if (m_pDefaults != nullptr && m_pDefaults->Update_ForMouse() == kClicked) {
        SetDefaults();
        return 1;
    }
    return cOptionBase::Update_ForMouse();
}

// Leaves music that is already there alone, and does nothing when the place has no file. It does
// not look at the music switch, so callers check that first.
void cOptionSound::StartMusicIfSilent()
{
    if (g_pSoundMgr == nullptr || g_pSoundMgr->GetMusic() != nullptr)
        return;
    if (const char* szFile = GetCurrentBgmFile())
        g_pSoundMgr->PlayMusic(szFile, CSoundMgr::kMusicFadeTime);
}

void cOptionSound::OnItemChanged(sOP_BASE* pItem)
{
    // The kind check must come before the cast to sOP_COMBO below.
    if (g_pResist == nullptr || pItem == nullptr || pItem->GetType() != KIND_COMBO)
        return;
    sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    const bool bOn = static_cast<sOP_COMBO*>(pItem)->GetValue() > 0;
    const uint8_t nOn = bOn ? 1 : 0;
    switch (pItem->nID) {
    case ITEM_MUSIC:
        kGlobal.bMusic = nOn;
        // Switching on needs no volume call here, because Update sends the volumes every frame.
        if (bOn) {
            StartMusicIfSilent();
            break;
        }
        ApplyVolumes();
        if (g_pSoundMgr != nullptr)
            g_pSoundMgr->StopMusic(true);
        break;
    // Switching ambient or effect sound off also stops what is playing; switching it on just
    // stores the setting.
    case ITEM_AMBIENT:
        kGlobal.bAmbient = nOn;
        if (!bOn && g_pSoundMgr != nullptr)
            g_pSoundMgr->StopAllSounds();
        break;
    case ITEM_EFFECT:
        kGlobal.bEffect = nOn;
        if (!bOn && g_pSoundMgr != nullptr)
            g_pSoundMgr->StopAllEffects();
        break;
    case ITEM_3D:
        kGlobal.n3DSound = nOn;
        break;
    case ITEM_VOICE:
        // The own characters read this byte for their voices (IsPlayVoice).
        kGlobal.bVoice = nOn;
        break;
    default:
        break;
    }
}

// Nothing is left to save: the switches and volumes were written to the settings as they changed.
void cOptionSound::OnOk()
{
    BackToMainOption();
}

void cOptionSound::OnCancel()
{
    if (g_pResist != nullptr) {
        sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
        // The value the switch opened with, or the current setting when the page has no such
        // combo, which leaves that setting as it is.
        const auto Initial = [this](int nID, int nNone) {
            const sOP_COMBO* pCombo = FindCombo(nID);
            return pCombo != nullptr ? pCombo->nInitial : nNone;
        };
        kGlobal.bMusic = Initial(ITEM_MUSIC, kGlobal.bMusic) > 0 ? 1 : 0;
        kGlobal.bAmbient = Initial(ITEM_AMBIENT, kGlobal.bAmbient) > 0 ? 1 : 0;
        kGlobal.bEffect = Initial(ITEM_EFFECT, kGlobal.bEffect) > 0 ? 1 : 0;
        kGlobal.n3DSound = Initial(ITEM_3D, static_cast<int>(kGlobal.n3DSound)) > 0 ? 1 : 0;
        kGlobal.bVoice = Initial(ITEM_VOICE, kGlobal.bVoice) > 0 ? 1 : 0;
        // The sliders go back before ApplyVolumes, which reads them to restore both the settings
        // and the sound manager.
        for (const sVOLUME& kVolume : kVolumes) {
            if (sOP_SLIDER* pSlider = FindSlider(kVolume.nID))
                pSlider->SetValue(pSlider->nInitial);
        }
        ApplyVolumes();
        // Uses the music switch restored above. If the page opened with music on and the player
        // turned it off, the music starts again; if it opened with music off, whatever was started
        // meanwhile stops.
        if (kGlobal.bMusic != 0)
            StartMusicIfSilent();
        else if (g_pSoundMgr != nullptr)
            g_pSoundMgr->StopMusic(true);
    }
    BackToMainOption();
}

// Resets settings first, then the controls that show them. The opening values in nInitial are not
// written here, so cancel can still go back to them.
void cOptionSound::SetDefaults()
{
    if (g_pResist == nullptr)
        return;
    g_pResist->SetSoundDefaults();
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    // The sliders must take the new defaults before ApplyVolumes runs, or their old positions
    // would be copied over the defaults just set.
    for (const sVOLUME& kVolume : kVolumes) {
        if (sOP_SLIDER* pSlider = FindSlider(kVolume.nID))
            pSlider->SetValue(SliderOf(kGlobal.*kVolume.pfVolume));
    }
    ApplyVolumes();
    const std::pair<int, int> kSwitches[] = {{ITEM_MUSIC, kGlobal.bMusic},
                                             {ITEM_AMBIENT, kGlobal.bAmbient},
                                             {ITEM_EFFECT, kGlobal.bEffect},
                                             {ITEM_3D, static_cast<int>(kGlobal.n3DSound)},
                                             {ITEM_VOICE, kGlobal.bVoice}};
    for (const auto& [nID, nValue] : kSwitches) {
        // Selects by data value, not by row; the data are the 0 and 1 of kSwitchValues.
        if (sOP_COMBO* pCombo = FindCombo(nID); pCombo != nullptr && pCombo->pCombo != nullptr)
            pCombo->pCombo->SetCurSelData(nValue);
    }
    if (kGlobal.bMusic != 0)
        StartMusicIfSilent();
}
