#pragma once
// The player's tamer status window (type 52, "TamerStatus"): three tabs on one radio.
//   tab 0, the tamer: the model, name and guild, twelve equipment slots (positions 1000 + i) and the
//     device slot (5000), four stats (green with an equipment bonus) and the partner's friendship;
//   tab 1, the device: six stored-partner slots (10000 + i) with their portraits, five card frames and
//     twelve chip slots (4000 + i) around the device's model; a stored partner's menu leads to the
//     deletion dialog (cPartnerDeleteDialog), which the window owns and which makes it modal;
//   tab 2, the skills: eight basic, four active and four passive tamer skills, the active ones with a
//     delete button when the player may delete them.
// The window observes no content: it reads the player data, the player's tamer and the tables every
// frame. Every open builds it again at (100, 100) on the tamer tab; every close deletes its controls.
//
// Files: cTamerStatus.cpp (life, frame, dispatch), cTamerStatus_tamer.cpp, cTamerStatus_vokar.cpp,
// cTamerStatus_skill.cpp (the tabs).

#include "client/ui/cRenderTex.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/character/SlotMouseState.h"
#include "client/windows/character/cPartnerDeleteDialog.h"
#include "client/windows/character/cStatusTabWindow.h"

#include <array>
#include <memory>
#include <vector>

class cButton;
class cCharImage;
class cSprite;
class cText;
class CTamerUser;
struct cItemData;

class cTamerStatus : public cStatusTabWindow
{
public:
    static constexpr int kWindowType = WT_TAMER_STATUS;
    static constexpr CsPoint kDesignPos{100, 100};
    static constexpr int kWidth = 255;
    static constexpr int kHeight = 424;        // hit testing and moving
    static constexpr int kBackHeight = 446;    // the tab backgrounds
    static constexpr int kTitleHeight = 28;
    enum eTAB : int { TAB_TAMER = 0, TAB_VOKAR = 1, TAB_SKILL = 2, TAB_COUNT };

    static constexpr int kEquipCount = 12;
    static constexpr int kStatCount = 4;       // AT, DE, HP, DS
    static constexpr int kStatApply[kStatCount] = {5, 7, 3, 4};
    static constexpr int kPartnerSlots = 6;
    static constexpr int kCardSlots = 5;
    static constexpr int kChipSlots = 12;
    static constexpr int kBasicSkills = 8;
    static constexpr int kGroupSkills = 4;     // active and passive each

    // Positions of the slots' items.
    static constexpr int kEquipPos = 1000;
    static constexpr int kDevicePos = 5000;
    static constexpr int kChipPos = 4000;
    static constexpr int kPartnerPos = 10000;

    // Messages.
    static constexpr int kMsgWaiting = 10004;
    static constexpr int kMsgCannotEquip = 11014;
    static constexpr int kMsgFromWarehouse = 11018;
    static constexpr int kMsgCannotUseSkill = 30015;
    static constexpr int kMsgDeleteSkill = 30583;

    cTamerStatus() = default;
    ~cTamerStatus() override;  // the controls if still made, the dialog

    // --- cBaseWindow ---
    void OnMouseOutWindow() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void PlayOpenSound() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { CloseNoSound(); }
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;                          // closes with sound, the key used
    bool OnEnterKey() override { return IsModal(); }   // the modal query
    void ResetChildPosition() override;

    // --- cStatusTabWindow ---
    cRadioButton* GetTabRadio() const override { return m_pRadio; }

    // --- from outside ---
    // The guild of the player's tamer changed: the name again, the guild line the bare guild name.
    void RefreshNameAndGuild();
    // The deletion dialog (see cPartnerDeleteDialog).
    void OpenDeleteDialog(int nSlot);
    void CloseDeleteDialog();
    bool UpdateDeleteDialog();
    bool IsModal() const { return m_kDelete.IsOpen(); }

    // --- what the tests read ---
    cButton* GetCloseButton() const { return m_pClose; }
    cText* GetStatText(int nRow) const;
    cText* GetNameText() const { return m_pName; }
    cText* GetGuildText() const { return m_pGuild; }
    sSLOT_RECT* GetEquipSlot(int i);   // 0-11, then 12 the device slot
    sSLOT_RECT* GetPartnerSlot(int i);
    sSLOT_RECT* GetChipSlot(int i);
    sSLOT_RECT* GetBasicSlot(int i);
    sSLOT_RECT* GetActiveSlot(int i);
    sSLOT_RECT* GetPassiveSlot(int i);
    cButton* GetSkillDeleteButton(int i) const;
    const cPartnerDeleteDialog& GetDeleteDialog() const { return m_kDelete; }
    cCharImage* GetPortrait(int i) const;
    // Whether a basic skill slot shows the list's entry i.
    static bool IsShownBasicSkill(int32_t nSkillCode);

private:
    static void RenderLockMask(CsPoint kAt);
    void RequestTooltip(const sSLOT_RECT& kSlot, int nMinWidth, int nKind, int nMainId, int nValue1,
                        int nValue3, void* pData, CsPoint kArea = {32, 32});

    // --- the tamer tab (cTamerStatus_tamer.cpp) ---
    void CreateTamerTab();
    void RefreshStats();
    void RenderTamerTab();
    bool MouseTamerTab(int nCursor);
    void EquipButtonUp(int nButton, bool bInside, CsPoint kPoint);
    bool DropOnTamerTab(int nKind, int nPos);
    std::wstring GuildLineAtCreate() const;
    cItemData* EquipItem(int i) const;   // 0-11, 12 the device; null when empty

    // --- the device tab (cTamerStatus_vokar.cpp) ---
    void CreateVokarTab();
    void RenderVokarTab();
    bool MouseVokarTab(int nCursor);
    void PartnerButtonUp(int nButton, CsPoint kPoint);
    void ChipButtonUp(int nButton, bool bInside, CsPoint kPoint);
    bool DropOnVokarTab(int nKind, int nPos);
    void RefreshPortrait(int i, uint32_t nModel);
    void ReleasePortraits();
    int ShownPartnerSlots() const;
    int OpenedPartnerSlots() const;
    int ChipSlotCount() const;
    int CardSlotCount() const;

    // --- the skill tab (cTamerStatus_skill.cpp) ---
    void CreateSkillTab();
    void RenderSkillTab();
    bool MouseSkillTab(int nCursor);
    void SkillButtonUp(int nButton, bool bInside, CsPoint kPoint);
    int SkillIndexOf(const sSLOT_RECT* pSlot) const;  // the list index the slot shows, or -1
    void DeleteSkill(int nActive);

    cRadioButton* m_pRadio = nullptr;  // a script control
    cButton* m_pClose = nullptr;       // a script control

    // tamer tab
    cSprite* m_pTamerBack = nullptr;
    std::unique_ptr<cRenderTex> m_pTamerView;
    std::array<cText*, kStatCount> m_apStatValue{};
    std::array<CsRect, kStatCount> m_akStatRow{};
    std::vector<cText*> m_kTamerTexts;  // labels, name and guild
    cText* m_pName = nullptr;
    cText* m_pGuild = nullptr;
    CsRect m_kFriendship;
    std::array<sSLOT_RECT, kEquipCount + 1> m_akEquip{};  // the device slot last

    // device tab
    cSprite* m_pVokarBack = nullptr;
    cSprite* m_pOpenFrame = nullptr;
    cSprite* m_pLockedFrame = nullptr;
    cSprite* m_pCardFrame = nullptr;
    cSprite* m_pChipFrame = nullptr;
    std::unique_ptr<cRenderTex> m_pDeviceView;
    std::array<cCharImage*, kPartnerSlots> m_apPortrait{};
    std::array<uint32_t, kPartnerSlots> m_anPortraitModel{};
    std::vector<cText*> m_kVokarTexts;
    std::array<sSLOT_RECT, kPartnerSlots> m_akPartner{};
    std::array<sSLOT_RECT, kCardSlots> m_akCard{};
    std::array<sSLOT_RECT, kChipSlots> m_akChip{};

    // skill tab
    cSprite* m_pSkillBack = nullptr;
    std::array<cButton*, kGroupSkills> m_apSkillDelete{};
    std::vector<cText*> m_kSkillTexts;
    std::array<sSLOT_RECT, kBasicSkills> m_akBasic{};
    std::array<sSLOT_RECT, kGroupSkills> m_akActive{};
    std::array<sSLOT_RECT, kGroupSkills> m_akPassive{};

    cPartnerDeleteDialog m_kDelete;
};

// The player's own tamer (null without one or when it is not the player's tamer class).
CTamerUser* GetPlayerTamerUser();
