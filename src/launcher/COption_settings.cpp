// The option dialog's record: loading and saving the settings file, the radio indices it shows, the
// quality presets and the offered resolutions.
#include "launcher/COption.h"

#include "launcher/CsAssert.h"
#include "launcher/LauncherResources.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// What a quality preset writes, by preset index 0 (Low), 1 (General), 2 (Advanced). The launcher's Low
// leaves the blur setting alone (the game's own Low page also switches blur off).
struct sQUALITY_PRESET
{
    uint32_t nTextureDetail;
    uint32_t nShadow;
    uint32_t nAntiAlias;
    uint8_t bCartoonSyncGrass; // cartoon rendering, vertical sync and grass alike
    float fViewDistance;
    uint32_t nWeather;
};
constexpr sQUALITY_PRESET kQualityPresets[] = {
    {5, 0, 0, 0, 0.7f, 0},
    {4, 1, 0x10000, 1, 0.91f, 1},
    {2, 1, 0x30000, 1, 1.0f, 2},
};

int OnOffIndex(uint32_t value)
{
    return value != 0 ? 0 : 1;
}

} // namespace

void COption::LoadSettings()
{
    int desktopWidth = 0;
    int desktopHeight = 0;
    GetDesktopSize(desktopWidth, desktopHeight);
    sGLOBAL_OPTION defaults;
    SetGlobalOptionDefaults(defaults, desktopWidth, desktopHeight);
    defaults.nMoveByMouse = 0; // the launcher's own default differs from the game's here
    ReadGlobalOptionFile(m_strPath.c_str(), defaults, m_kSettings);
    DeriveRadioIndices();
}

bool COption::SaveSettings()
{
    if (m_kSettings.bRememberUserId == 0)
        std::memset(m_kSettings.szUserId, 0, sizeof(m_kSettings.szUserId));
    return WriteGlobalOptionFile(m_strPath.c_str(), m_kSettings);
}

void COption::DeriveRadioIndices()
{
    m_aRadio[RADIO_MODE] = OnOffIndex(m_kSettings.bFullScreen);
    m_aRadio[RADIO_MUSIC] = OnOffIndex(m_kSettings.bMusic);
    m_aRadio[RADIO_GAME_SOUND] = OnOffIndex(m_kSettings.bAmbient);
    m_aRadio[RADIO_SOUND_EFFECT] = OnOffIndex(m_kSettings.bEffect);
    m_aRadio[RADIO_VOICE] = OnOffIndex(m_kSettings.bVoice);
    m_aRadio[RADIO_BRIGHTNESS] = OnOffIndex(m_kSettings.nCustomBrightness);
    m_aRadio[RADIO_3D_EFFECT] = OnOffIndex(m_kSettings.n3DSound);
    switch (m_kSettings.nGraphicPreset) {
    case 0:
        m_aRadio[RADIO_QUALITY_PRESET] = 0;
        break;
    case 2:
        m_aRadio[RADIO_QUALITY_PRESET] = 2;
        break;
    case 1:
    case -1: // never chosen: shown as General
        m_aRadio[RADIO_QUALITY_PRESET] = 1;
        break;
    default:
        CsAssert(".\\Option", 89, "false");
        m_aRadio[RADIO_QUALITY_PRESET] = -1;
        break;
    }
}

void COption::ApplyQualityPreset(sGLOBAL_OPTION& settings, int preset)
{
    if (preset < 0 || preset >= static_cast<int>(std::size(kQualityPresets)))
        return;
    const sQUALITY_PRESET& values = kQualityPresets[preset];
    settings.nTextureDetail = values.nTextureDetail;
    settings.nShadow = values.nShadow;
    settings.nAntiAlias = values.nAntiAlias;
    settings.bCartoon = settings.bVSync = settings.bGrass = values.bCartoonSyncGrass;
    settings.fViewDistance = values.fViewDistance;
    settings.nWeather = values.nWeather;
}

void COption::FillResolutionList()
{
    const HWND list = GetDlgItem(GetSafeHwnd(), LauncherRes::kOptResolution);
    m_vecResolutions.clear();
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    for (unsigned long index = 0; GetDisplayMode(index, width, height, bitsPerPixel); ++index) {
        // 32 bits, at least 1024 x 768, no taller than 3:4 (height * 4 <= width * 3 is height / width <= 0.75).
        if (bitsPerPixel != 32 || width < 1024 || height < 768 ||
            static_cast<long long>(height) * 4 > static_cast<long long>(width) * 3)
            continue;
        bool known = false;
        for (const sRESOLUTION& offered : m_vecResolutions)
            known = known || (offered.nWidth == width && offered.nHeight == height);
        if (known)
            continue;
        m_vecResolutions.push_back({width, height});
        wchar_t text[32];
        std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%d x %d", width, height);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

bool COption::GetDisplayMode(unsigned long index, int& width, int& height, int& bitsPerPixel) const
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsW(nullptr, index, &mode))
        return false;
    width = static_cast<int>(mode.dmPelsWidth);
    height = static_cast<int>(mode.dmPelsHeight);
    bitsPerPixel = static_cast<int>(mode.dmBitsPerPel);
    return true;
}
