#pragma once
// The sound page (window 68, "OptionSound"): switches and volumes of music, ambient and effect sound, the
// 3D sound switch and the voice switch, all in the global settings (cResist::m_Global). Everything
// applies while the page is open (the volumes every frame, a switch when chosen); OK keeps it, cancel
// puts back what the page opened with; the defaults button writes the sound defaults.
//
// Files: cOptionSound.cpp (building, applying, OK, cancel, defaults), cOptionSound_music.cpp (the music
// for where the player is).

#include "client/network/port/WindowTypes.h"
#include "client/windows/system/option/cOptionBase.h"

class cOptionSound : public cOptionBase
{
public:
    static constexpr int kWindowType = WT_OPTION_SOUND;
    // The ids of the page's items (combos and sliders are looked up apart).
    enum eITEM : int { ITEM_MUSIC = 1, ITEM_AMBIENT = 2, ITEM_EFFECT = 3, ITEM_3D = 4, ITEM_VOICE = 5 };
    static constexpr int kVolumeSteps = 50;     // a slider's value is the volume x 50
    static constexpr float kVolumeStep = 0.02f;
    static constexpr char kEnchantMusic[] = "Enchant_Room.mp3";
    static constexpr int kEnchantScene = 3;

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;  // the three volumes from the sliders
    int Update_ForMouse() override;          // the defaults button, then the frame's pass
    void OnItemChanged(sOP_BASE* pItem) override;
    void OnOk() override;
    void OnCancel() override;

    void SetDefaults();
    // The music for where the player is: the enchant room's in its scene; none on a map the map list
    // lacks; else the music of the first of the map's regions the player's tamer stands in, or the map's
    // own (none when empty).
    static const char* GetCurrentBgmFile();

    cButton* GetDefaultsButton() const { return m_pDefaults; }

private:
    // The three volumes from the sliders, to the sound manager and into the settings.
    void ApplyVolumes();
    // The area's music starts when music is on and nothing plays.
    static void StartMusicIfSilent();

    cButton* m_pDefaults = nullptr;  // in the controls, which own it
};
