/*
 * Moves the settings record into the dialog's controls and back again. The constructor loads the
 * record and derives the radio indices before a window exists; opening the dialog then fills the
 * resolution box and sliders from it. Radio clicks update m_aRadio at once, while the sliders and
 * the resolution box are read only on Save. Save copies them all into m_kSettings, writes the file
 * and ends the dialog, so a cancelled edit does not reach the record.
 */
#include "launcher/COption.h"

#include "launcher/LauncherResources.h"

#include <commctrl.h>

namespace {

// Each radio group's first button and its number of buttons.
struct sRADIO_GROUP
{
    int nFirstId;
    int nCount;
};
// Indexed by eRADIO_GROUP, so the rows must keep that enum's order. The buttons of a group need
// consecutive ids, because clicks and display both work with first id plus index.
constexpr sRADIO_GROUP kRadioGroups[COption::RADIO_GROUP_COUNT] = {
    {LauncherRes::kOptFullScreen, 2},   {LauncherRes::kOptMusicOn, 2}, {LauncherRes::kOptGameSoundOn, 2},
    {LauncherRes::kOptEffectOn, 2},     {LauncherRes::kOptSpecLow, 3}, {LauncherRes::kOptVoiceOn, 2},
    {LauncherRes::kOptBrightnessOn, 2}, {LauncherRes::kOpt3DOn, 2},
};

constexpr int kVolumeSliderUpper = 100;
constexpr int kBrightnessSliderUpper = 200;

// A stored fraction as a slider position (x 100, truncated), kept within the slider's range: the value
// comes from a file.
int SliderPosition(float value, int upper)
{
    // The range is tested before the cast, since converting a float that does not fit an int is
    // undefined. With upper 200, 0.5 gives 50 and 2.5 gives 250, cut to 200.
    const float scaled = value * 100.0f;
    if (!(scaled >= 0.0f))
        return 0; // negative, or not a number
    return scaled >= static_cast<float>(upper) ? upper : static_cast<int>(scaled);
}

// Reverses the index made on loading: the first button, index 0, is stored as 1 and any other as
// 0. A loaded switch of 5 shows as index 0 and is therefore saved as 1.
uint8_t IsFirst(int radioIndex)
{
    return radioIndex == 0 ? 1 : 0;
}

} // namespace

COption::COption(const std::string& folder, HWND owner)
    : CFrameDialog(LauncherRes::kOptionDialog, owner), m_strPath(folder + kGlobalOptionFileName)
{
    LoadSettings();
}

BOOL COption::OnInitDialog()
{
    CFrameDialog::OnInitDialog();
    if (!m_bInitialized) {
        FillResolutionList();
        int selected = -1; // none when the stored size is not offered
        for (size_t i = 0; i < m_vecResolutions.size(); ++i) {
            if (static_cast<uint32_t>(m_vecResolutions[i].nWidth) == m_kSettings.nScreenWidth &&
                static_cast<uint32_t>(m_vecResolutions[i].nHeight) == m_kSettings.nScreenHeight)
                selected = static_cast<int>(i);
        }
        // A selection of -1 leaves the box empty; Save then reads a negative index and keeps the
        // stored size.
        SendDlgItemMessageW(GetSafeHwnd(), LauncherRes::kOptResolution, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);

        InitSlider(LauncherRes::kOptMusicVolume, kVolumeSliderUpper,
                   SliderPosition(m_kSettings.fMusicVolume, kVolumeSliderUpper));
        InitSlider(LauncherRes::kOptGameSoundVolume, kVolumeSliderUpper,
                   SliderPosition(m_kSettings.fAmbientVolume, kVolumeSliderUpper));
        InitSlider(LauncherRes::kOptEffectVolume, kVolumeSliderUpper,
                   SliderPosition(m_kSettings.fEffectVolume, kVolumeSliderUpper));
        InitSlider(LauncherRes::kOptBrightnessSlider, kBrightnessSliderUpper,
                   SliderPosition(m_kSettings.fBrightness, kBrightnessSliderUpper));
        m_bInitialized = true;
    }
    ShowRadioIndices();
    EnableWindow(GetDlgItem(GetSafeHwnd(), LauncherRes::kOptBrightnessSlider), m_aRadio[RADIO_BRIGHTNESS] == 0);
    return TRUE;
}

void COption::OnOK()
{
    OnSave();
}

bool COption::OnCommand(WORD id, WORD code, HWND /*control*/)
{
    if (code != BN_CLICKED)
        return false;
    for (int group = 0; group < RADIO_GROUP_COUNT; ++group) {
        const sRADIO_GROUP& radio = kRadioGroups[group];
        if (id < radio.nFirstId || id >= radio.nFirstId + radio.nCount)
            continue;
        // Recorded here because Save reads m_aRadio and not the buttons; a group's third button,
        // for example, gives 2.
        m_aRadio[group] = id - radio.nFirstId;
        if (group == RADIO_BRIGHTNESS)
            EnableWindow(GetDlgItem(GetSafeHwnd(), LauncherRes::kOptBrightnessSlider), m_aRadio[group] == 0);
        return true;
    }
    return false;
}

void COption::OnSave()
{
    const LRESULT selected = SendDlgItemMessageW(GetSafeHwnd(), LauncherRes::kOptResolution, CB_GETCURSEL, 0, 0);
    // The box index is used directly as the list index, so both must stay in the same order.
    if (selected >= 0 && static_cast<size_t>(selected) < m_vecResolutions.size()) {
        m_kSettings.nScreenWidth = static_cast<uint32_t>(m_vecResolutions[static_cast<size_t>(selected)].nWidth);
        m_kSettings.nScreenHeight = static_cast<uint32_t>(m_vecResolutions[static_cast<size_t>(selected)].nHeight);
    }

    m_kSettings.bFullScreen = IsFirst(m_aRadio[RADIO_MODE]);
    m_kSettings.bMusic = IsFirst(m_aRadio[RADIO_MUSIC]);
    m_kSettings.bAmbient = IsFirst(m_aRadio[RADIO_GAME_SOUND]);
    m_kSettings.bEffect = IsFirst(m_aRadio[RADIO_SOUND_EFFECT]);
    m_kSettings.nCustomBrightness = IsFirst(m_aRadio[RADIO_BRIGHTNESS]);
    m_kSettings.n3DSound = IsFirst(m_aRadio[RADIO_3D_EFFECT]);
    m_kSettings.bVoice = IsFirst(m_aRadio[RADIO_VOICE]);
    m_kSettings.fMusicVolume = static_cast<float>(SliderPos(LauncherRes::kOptMusicVolume)) * 0.01f;
    m_kSettings.fAmbientVolume = static_cast<float>(SliderPos(LauncherRes::kOptGameSoundVolume)) * 0.01f;
    m_kSettings.fEffectVolume = static_cast<float>(SliderPos(LauncherRes::kOptEffectVolume)) * 0.01f;
    m_kSettings.fBrightness = static_cast<float>(SliderPos(LauncherRes::kOptBrightnessSlider)) * 0.01f;

    // With no preset chosen (a stored level the dialog does not know), the stored level stays.
    const int preset = m_aRadio[RADIO_QUALITY_PRESET];
    if (preset >= 0 && preset <= 2) {
        // A record with level -1 was shown as General, so saving it stores 1 and writes that
        // preset's values.
        m_kSettings.nGraphicPreset = preset;
        ApplyQualityPreset(m_kSettings, preset);
    }

    SaveSettings();
    EndModal(IDOK);
}

void COption::ShowRadioIndices()
{
    for (int group = 0; group < RADIO_GROUP_COUNT; ++group) {
        const sRADIO_GROUP& radio = kRadioGroups[group];
        for (int i = 0; i < radio.nCount; ++i) {
            // An index of -1 matches no button, which leaves the whole group unchecked.
            CheckDlgButton(GetSafeHwnd(), radio.nFirstId + i, i == m_aRadio[group] ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

int COption::SliderPos(int controlId) const
{
    return static_cast<int>(SendDlgItemMessageW(GetSafeHwnd(), controlId, TBM_GETPOS, 0, 0));
}

void COption::InitSlider(int controlId, int upper, int position)
{
    // The range goes first because a trackbar cuts a position to its current range: a brightness
    // of 150 would stop at the default upper limit of 100.
    SendDlgItemMessageW(GetSafeHwnd(), controlId, TBM_SETRANGE, FALSE, MAKELPARAM(0, upper));
    SendDlgItemMessageW(GetSafeHwnd(), controlId, TBM_SETPOS, TRUE, position);
}
