#pragma once
// The partner speech editor (type 104, "PelkoTalk"), opened from the partner status window: the player
// rewrites the partner's line of every talk situation and gives it a chance of being spoken, for each
// species of the partner's evolution tree. The window keeps its own copy of the species' speech record
// (cResist's speech file "UserData\<account>\DT_<species>.arf"); selecting another row stores the edit
// into that copy, Save writes it to the file. Lines may hold the tokens [QUEST], [NPC], [PELKO] and
// [SKILL] the talk record allows (PelkoTalkSpeech.h).
//
// Three states: no row selected (Default, Save and Clear disabled, no edit box), editing (an invisible
// edit box with the keyboard focus, the row green) and edited without focus (another input took the
// focus: the box is dropped, the row stays green and Save still stores the edited text). Main thread only.
//
// Files: cPelkoTalk.cpp (building, drawing, keys), cPelkoTalk_edit.cpp (species, speech record, line
// selection, the frame), cPelkoTalk_mouse.cpp (the mouse pass, Save, the token buttons).

#include "client/network/port/WindowTypes.h"
#include "client/shell/cResist_records.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cButton;
class cCharImage;
class cComboBox;
class cEditBox;
class cScrollBar;
class cSprite;
class cString;
class cText;

class cPelkoTalk : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_PELKO_TALK;
    static constexpr const char* kWindowName = "PelkoTalk";
    static constexpr int kDesignX = 450, kDesignY = 165;
    static constexpr int kWidth = 325, kHeight = 423;
    static constexpr int kTextLimit = 120;     // the edit box's characters
    static constexpr int kTokenTextLimit = 110; // a token is appended only up to this length
    static constexpr int kRowsX = 0, kRowsY = 75; // where the mouse finds the rows
    static constexpr int kRowGap = 3;
    static constexpr int kRowBoxWidth = 300, kRowBoxHeight = 29;
    static constexpr int kMessageSaved = 30182;
    static constexpr int kNoRow = INT_MAX;
    enum eTOKEN : int { TOKEN_QUEST = 0, TOKEN_NPC, TOKEN_PELKO, TOKEN_SKILL, TOKEN_COUNT };
    // The row's values (cString::m_anTag).
    enum eROW_VALUE : int { ROW_TALK_ID = 0, ROW_INDEX = 1 };

    cPelkoTalk();
    ~cPelkoTalk() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;                          // closes with sound
    bool OnEnterKey() override { return m_pEdit != nullptr; } // Enter stays with the edit box
    void OnFlowChange() override { Close(false); }

    // Another species of the tree: its speech record read, no row selected.
    void SelectSpecies(int32_t nSpeciesID);
    // The window's record: the defaults, then the species' file over them.
    void LoadSpeech();
    // The row of the talk id becomes the edited one, with a new edit box holding its line (the record's,
    // else the talk table's) and the chance combo its chance.
    void SelectLine(int32_t nTalkID);
    // The edit box gets the talk table's line.
    void ResetLineText();
    // Token button i is enabled when bit i of the talk record's token flags is set.
    void EnableTokenButtons(int32_t nTalkID);
    // Stores the edited line into the window's record, writes the species' file and shows message 30182;
    // reloads the partner's speech when the species is the partner's. A failed write shows nothing and
    // keeps the edits in the window's record.
    void Save();
    // Appends the token to the edited text while that is at most 110 characters long.
    void AppendToken(int nToken);

    // --- for the owner's tests ---
    const cStringList& GetRows() const { return m_kRows; }
    const sPELKO_TALK& GetRecord() const { return m_kRecord; }
    const std::wstring& GetSpecies() const { return m_szSpecies; }
    int32_t GetSpeciesID() const { return m_nSpeciesID; }
    int32_t GetEditTalkID() const { return m_nEditTalkID; }
    const std::wstring& GetEditText() const { return m_szEditText; }
    cString* GetEditRow() const { return m_pEditRow; }
    cEditBox* GetEditBox() const { return m_pEdit.get(); }
    cComboBox* GetChanceCombo() const { return m_pChance.get(); }
    cComboBox* GetSpeciesCombo() const { return m_pSpecies.get(); }
    cButton* GetTokenButton(int nToken) const { return m_apToken[nToken]; }
    cButton* GetSaveButton() const { return m_pSave; }
    cButton* GetClearButton() const { return m_pClear; }
    cButton* GetDefaultButton() const { return m_pDefault; }
    cText* GetLengthText() const { return m_pLength; }
    cText* GetVoiceText() const { return m_pVoice; }
    // The screen top-left where the mouse finds the row (the scroll position counted).
    CsPoint GetRowPoint(int nRow) const;

private:
    // cPelkoTalk.cpp
    void BuildControls();
    void BuildCombos();
    void BuildRows();
    // cPelkoTalk_edit.cpp
    void DropEditBox();
    void StoreEditedLine();
    void RefreshPreview();
    int ChanceOfCombo() const;
    // cPelkoTalk_mouse.cpp: the rows under the mouse.
    void UpdateRowsMouse();

    cStringList m_kRows;
    cStringList m_kPreview;
    bool m_bHover = false;
    CsPoint m_ptHover;
    int m_nSelectedRow = kNoRow;
    int32_t m_nEditTalkID = 0;
    cString* m_pEditRow = nullptr; // a line of m_kRows
    std::unique_ptr<cEditBox> m_pEdit;
    std::wstring m_szEditText;
    std::wstring m_szSpecies;
    int32_t m_nSpeciesID = 0;
    std::unique_ptr<cComboBox> m_pSpecies;
    std::unique_ptr<cComboBox> m_pChance;
    cCharImage* m_pPortrait = nullptr; // a reference of the world marks' portrait cache
    sPELKO_TALK m_kRecord{};
    std::unique_ptr<cSprite> m_pSelect;

    cButton* m_pClose = nullptr; // the script's controls
    cScrollBar* m_pScrollBar = nullptr;
    cButton* m_pDefault = nullptr;
    cButton* m_pSave = nullptr;
    cButton* m_pClear = nullptr;
    std::array<cButton*, TOKEN_COUNT> m_apToken{};
    cText* m_pVoice = nullptr;
    cText* m_pLength = nullptr;
};
