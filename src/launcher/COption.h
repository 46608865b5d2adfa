#pragma once
// The launcher's option dialog (template 156, "Option"): display mode and resolution, the three sound
// switches and volumes, voice, 3D sound, screen brightness and a graphics quality preset, edited in the
// game's global settings file "UserData\Global.grf" under the launcher folder before the game starts.
// The file belongs to the game client: the dialog reads the whole record, changes only these fields and
// writes the whole record back ("Save"); "Cancel" writes nothing.
//
// Files: COption.cpp (dialog, controls, Save), COption_settings.cpp (the file, radio indices, presets,
// resolution list).

#include "platform/mfc/CFrameDialog.h"
#include "shared/GlobalSettingsFile.h"

#include <cstdint>
#include <string>
#include <vector>

class COption : public CFrameDialog
{
public:
    // The radio groups; each index is 0 for the group's first button ("On", "Full Screen", "Low").
    enum eRADIO_GROUP {
        RADIO_MODE,       // Full Screen / Window
        RADIO_MUSIC,      // B/G Music
        RADIO_GAME_SOUND, // ambient sound
        RADIO_SOUND_EFFECT,
        RADIO_QUALITY_PRESET, // "Specifications": Low / General / Advanced; -1 when none is chosen
        RADIO_VOICE,
        RADIO_BRIGHTNESS, // Brightness Display; "On" enables the brightness slider
        RADIO_3D_EFFECT,
        RADIO_GROUP_COUNT
    };
    struct sRESOLUTION
    {
        int nWidth;
        int nHeight;
    };

    // `folder` is the launcher folder in code page 949, ending with a separator. Loads the settings.
    explicit COption(const std::string& folder, HWND owner = nullptr);

    // The record with the launcher's defaults (the game's, but movement by mouse off), then the file
    // over them when it has the current version; derives the radio indices.
    void LoadSettings();
    // Clears the remembered user id unless it is to be remembered, then writes the file (creating its
    // folder). False when it could not be written; the old file then stays as it was.
    bool SaveSettings();
    // The primary display's 32-bit modes of at least 1024 x 768 and at most 3:4 height to width, each
    // size once, in enumeration order, into the list and the resolution box.
    void FillResolutionList();

    // Writes the values of quality preset 0 (Low), 1 (General) or 2 (Advanced); other indices do nothing.
    static void ApplyQualityPreset(sGLOBAL_OPTION& settings, int preset);

    const std::string& GetPath() const { return m_strPath; }
    const sGLOBAL_OPTION& GetSettings() const { return m_kSettings; }
    const std::vector<sRESOLUTION>& GetResolutions() const { return m_vecResolutions; }
    int GetRadioIndex(eRADIO_GROUP group) const { return m_aRadio[group]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override; // "Save"
    bool OnCommand(WORD id, WORD code, HWND control) override;

    // Display mode `index` of the primary display; false past the last one.
    virtual bool GetDisplayMode(unsigned long index, int& width, int& height, int& bitsPerPixel) const;

private:
    void OnSave();
    void DeriveRadioIndices();
    void ShowRadioIndices();
    int SliderPos(int controlId) const;
    void InitSlider(int controlId, int upper, int position);

    std::string m_strPath; // folder + "UserData\Global.grf"
    sGLOBAL_OPTION m_kSettings{};
    std::vector<sRESOLUTION> m_vecResolutions; // in the resolution box's order
    int m_aRadio[RADIO_GROUP_COUNT] = {};
    bool m_bInitialized = false; // the list and sliders are filled once
};
