#pragma once
// What the two creation windows (tamer and partner, CCharacterCreate and CPelkoCreate) share over the
// creation model: the binding to it, the main part (top text, title, Back, the name field, Create), the
// keys Enter and Esc, the voice line of the chosen character (the music stays low while it plays and
// fades back to the saved volume over 1.6 s when it ends), and the skill icons of a skill grid.
//
// Unbound (no creation model in the registry), a window draws nothing and ignores input.

#include "client/lobby/CharacterCreateContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cScriptUI.h"

#include <cstdint>
#include <string>

namespace App {
struct sAPP_MESSAGE;
}
namespace UI {
class UIEventMng;
}
class CSound;
class cButton;
class cEditBox;
class cGridListBox;
class cGridListBoxItem;

class CharacterCreateWindow : public cScriptUI, public IUIContentObserver<CharacterCreateContents>
{
public:
    static constexpr int kClickSound = 4;
    static constexpr int kButtonClicked = 4; // a button's mouse answer for a completed click
    static constexpr float kTextGrey = 0.98f;
    static constexpr float kVoiceMusicVolume = 0.07f;
    static constexpr int kSkillIconSize = 32;
    static constexpr int kSkillTooltipKind = 29;
    static constexpr int kTooltipWidth = 360;
    // The labels' gold.
    static constexpr float kGold[3] = {222.0f / 255.0f, 0.8f, 48.0f / 255.0f};

    // The icon set and index of a skill icon number: 50000-50002 set 14 with the number as index;
    // otherwise set 11 below 2000, 12 below 3000, 13 below 4000, 15 from 4000 on, index = number mod 1000.
    struct sSKILL_ICON
    {
        int nSet;
        int nIndex;
    };
    static sSKILL_ICON SkillIconOf(int nIconID);

    // The skill id a skill-grid item carries.
    struct sSkillInfo : public CUSTOMDATA
    {
        explicit sSkillInfo(int nID) : nSkillID(nID) {}
        int nSkillID;
    };

    // Bound to the creation model at once for the one notification the window draws.
    explicit CharacterCreateWindow(int nNotifyID);
    CharacterCreateWindow(const CharacterCreateWindow&) = delete;
    CharacterCreateWindow& operator=(const CharacterCreateWindow&) = delete;

    // Content 6 when it is a CharacterCreateContents, registered for the one notification. True when bound.
    bool BindContents();

    // Key down (not repeated): Enter gives an enabled Create its pressed look, Esc Back's. Key up: Enter
    // runs OnCreateButton on an enabled Create, Esc leaves through the model's Back.
    intptr_t OnKeyMessage(const App::sAPP_MESSAGE& kMessage);
    virtual void OnCreateButton(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr) = 0;
    void OnBack(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);

    // Stops the voice held, then plays the file (nothing for an empty name) at volume 1.
    void PlayVoice(const std::string& strFile);
    // While the voice plays the music is at 0.07; once it ended the music fades back and the voice goes.
    void UpdateVoice();

    // With the cursor over an item with a skill id, the skill tooltip with the flag (0 tamer, 1 partner).
    static void ShowSkillTooltip(cGridListBox& kGrid, int nSkillFlag);

    CharacterCreateContents* GetContents() const { return m_kContents; }
    cScriptUI& GetMainPart() { return m_kMain; }
    cButton* GetCreateButton() const { return m_pCreate; }
    cButton* GetBackButton() const { return m_pBack; }
    cEditBox* GetNameBox() const { return m_pNameBox; }
    CSound* GetVoice() const { return m_pVoice; }
    float GetSavedMusicVolume() const { return m_fSavedMusicVolume; }

protected:
    // The music volume of the settings becomes the one the music returns to.
    void SaveMusicVolume();
    // The full-screen background of the window's own script.
    void CreateBackground();
    // The main part with the title and the name field's empty text of the screen.
    void CreateMainControls(const char* szTitleKey, const char* szEmptyKey);
    // True when the button is shown and reports a completed click.
    static bool Clicked(cButton* pButton);
    // True when Create or Back reports a completed click.
    bool UpdateMainMouse();
    // A grid of the part (left to right, from the top-left corner) with its mouse-over picture and, when
    // asked, the same picture for the selection, drawn over the items.
    static cGridListBox* AddGrid(cScriptUI& kPart, int x, int y, int nWidth, int nHeight, int nGap, int nItemWidth,
                                 int nItemHeight, const char* szHighlight, bool bSelect);
    // The skills as 32 x 32 icons with their ids.
    static void FillSkillGrid(cGridListBox& kGrid, const CharacterCreateContents::SkillList& kSkills);
    // The voice stopped, the music back to the saved volume, the own script and the main part deleted.
    void ReleaseMainParts();

    ContentsBinding<CharacterCreateContents> m_kContents;
    cScriptUI m_kMain;
    cButton* m_pBack = nullptr;   // owned by the main part
    cButton* m_pCreate = nullptr;
    cEditBox* m_pNameBox = nullptr;
    CSound* m_pVoice = nullptr;   // the sound manager's
    float m_fSavedMusicVolume = 1.0f;
};
