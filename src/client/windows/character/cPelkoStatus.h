#pragma once
// The player's partner status window (type 53, "PelkoStatus"): four tabs on one radio.
//   tab 0, the partner: level, height, experience bar, the type icons with the ride mark and the
//     creature family's explanation with its scroll bar;
//   tab 1, the skills: the current form's skill mastery and points, up to six skills with their plus
//     buttons (a level bought with points, told to the server) and a memory skill's delete button;
//   tabs 2 and 3, the element and stats tabs, dispatched the same way once they are built.
// Beside the tabs: the partner's model (a pulsing view for the special evolution types), its name and
// rank image, the talk button (tabs 0 and 1) and the toggle that unfolds the evolution panel.
// The window observes no content: it reads the player's partner and the tables. Every open builds it
// again at (100, 100) on the partner tab with the panel folded; every close deletes its controls.
//
// Files: cPelkoStatus.cpp (life, frame, dispatch, the entry points the partner object calls),
// cPelkoStatus_info.cpp and cPelkoStatus_skill.cpp (the tabs).

#include "client/ui/cRenderTex.h"
#include "client/ui/cStringList.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/character/SlotMouseState.h"
#include "client/windows/character/cStatusTabWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cButton;
class cImage;
class cProgressBar;
class cScrollBar;
class cSkillList;
class cSprite;
class cText;
class CPelkoUser;
struct sEVOLUTION_SLOT;

class cPelkoStatus : public cStatusTabWindow
{
public:
    static constexpr int kWindowType = kPartnerStatusType;
    static constexpr CsPoint kDesignPos{100, 100};
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 303;
    static constexpr int kTitleHeight = 28;
    enum eTAB : int { TAB_PARTNER = 0, TAB_SKILL = 1, TAB_ELEMENT = 2, TAB_STATS = 3, TAB_COUNT };

    static constexpr int kTalkWindowType = 104;
    static constexpr int kSkillSlots = 6;
    static constexpr int kMasteryMax = 20;        // from here the level reads "Max"
    static constexpr uint32_t kGrowthBuff = 50108;  // the height text turns green under it
    static constexpr int kExplainVisible = 5;

    // Ride mark cells.
    enum eRIDE_CELL : int { RIDE_NONE = -1, RIDE_OPEN = 0, RIDE_CLOSED = 1, RIDE_OTHER_FORM = 2 };

    // Messages and requests.
    static constexpr int kMsgSkillUp = 30005;
    static constexpr int kMsgSkillWaiting = 30015;
    static constexpr int kMsgDeleteSkill = 30687;
    static constexpr int kRequestSkillDelete = 45;

    cPelkoStatus() = default;
    ~cPelkoStatus() override;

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
    void OnExtraClose() override { CloseNoSound(); }
    bool OnLButtonUp(CsPoint kPos) override;
    bool OnRButtonUp(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;
    void ResetChildPosition() override;

    // --- cStatusTabWindow ---
    cRadioButton* GetTabRadio() const override { return m_pRadio; }

    // --- the entry points the partner object and the protocol call ---
    // The player's partner was replaced: the partner, creature and family again; the rank image.
    void OnPartnerChanged();
    // The partner's form changed to the creature: its name, the partner tab's content, its skills and
    // rank image.
    void OnPartnerEvolved(uint32_t nCreatureId);
    void RefreshPartnerName();
    void RefreshPartnerHeight();
    void RefreshPartnerLevel();
    // Unfolds the evolution panel (an item that opens the window on its evolution page).
    void ShowEvolutionPanel();

    // --- the rules the tabs apply (tested alone) ---
    // The height text: "%d cm (%d%%)" of the centimetres and ratio x 100 + 0.0001, both truncated.
    static std::wstring HeightText(float fCentimetres, float fRatio);
    // The ride mark's cell for the partner's current form; RIDE_NONE when no form of its tree can ride.
    static int RideCell(const CPelkoUser& kPartner);
    // Whether the plus button of a skill shows (and answers).
    static bool ShowsPlusButton(int nPoints, int nCost, int nLevel, int nMaxLevel, bool bMemory, bool bUnlocked);

    // --- what the tests read ---
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetToggleButton() const { return m_pToggle; }
    cButton* GetExpandButton() const { return m_pExpand; }
    cButton* GetCollapseButton() const { return m_pCollapse; }
    cButton* GetTalkButton() const { return m_pTalk; }
    cImage* GetRankImage() const { return m_pRank; }
    cText* GetNameText() const { return m_pName; }
    bool IsExpanded() const { return m_bExpanded; }
    CPelkoUser* GetPartner() const { return m_pPartner; }
    uint32_t GetCreatureId() const { return m_nCreatureId; }
    uint32_t GetFamilyId() const { return m_nFamilyId; }
    cRenderTex* GetModelView() const { return m_pView.get(); }
    cRenderTex* GetSpecialView() const { return m_pSpecialView.get(); }
    // partner tab
    cText* GetLevelText() const { return m_pLevel; }
    cText* GetHeightText() const { return m_pHeight; }
    cProgressBar* GetExpBar() const { return m_pExpBar; }
    cScrollBar* GetExplainBar() const { return m_pExplainBar; }
    cStringList& GetTypeLines() { return m_kTypeLines; }
    cStringList& GetExplainLines() { return m_kExplainLines; }
    int GetRideCell() const { return m_nRideCell; }
    static constexpr CsRect kExpRect{183, 112, 342, 123};
    static constexpr CsPoint kTypeLinesAt{189, 133};
    // skill tab
    cProgressBar* GetMasteryBar() const { return m_pMasteryBar; }
    cText* GetPointsText() const { return m_pPoints; }
    cText* GetMasteryText() const { return m_pMastery; }
    cButton* GetPlusButton(int i) const;
    cButton* GetDeleteButton(int i) const;
    sSLOT_RECT* GetSkillSlot(int i);
    cSkillList* GetSkillList() const { return m_pSkills; }
    static constexpr CsRect kMasteryRect{183, 110, 342, 121};

private:
    // An experience amount as the bars take it: its low 32 bits.
    static int Low32(int64_t n) { return static_cast<int>(static_cast<uint32_t>(n)); }
    bool HasTalkButton() const { return GetTab() == TAB_PARTNER || GetTab() == TAB_SKILL; }
    void TakePartner();
    void RefreshRank();
    int WindowMouse();

    // --- the partner tab (cPelkoStatus_info.cpp) ---
    void CreateInfoTab();
    void RefreshInfoContent();
    void UpdateInfoTab();
    void RenderInfoTab();
    bool MouseInfoTab();
    void DestroyInfoTab();

    // --- the skill tab (cPelkoStatus_skill.cpp) ---
    void CreateSkillTab();
    void UpdateSkillTab();
    void RenderSkillTab();
    bool MouseSkillTab(int nCursor);
    void SkillButtonUp(int nButton, bool bInside, CsPoint kPoint);
    bool IsUnlocked(int nIndex) const;
    bool IsMemorySkill(int nIndex) const;
    bool PlusShown(int nIndex) const;
    void RaiseSkill(int nIndex);
    void DeleteSkill(int nIndex);

    cRadioButton* m_pRadio = nullptr;  // a script control
    cButton* m_pClose = nullptr;       // a script control
    cButton* m_pExpand = nullptr;
    cButton* m_pCollapse = nullptr;
    cButton* m_pToggle = nullptr;
    cButton* m_pTalk = nullptr;
    cImage* m_pRank = nullptr;
    cText* m_pName = nullptr;
    std::unique_ptr<cRenderTex> m_pView;
    std::unique_ptr<cRenderTex> m_pSpecialView;
    bool m_bExpanded = false;
    CPelkoUser* m_pPartner = nullptr;
    uint32_t m_nCreatureId = 0;
    uint32_t m_nFamilyId = 0;

    // partner tab
    cSprite* m_pInfoBack = nullptr;
    cText* m_pLevel = nullptr;
    cText* m_pHeight = nullptr;
    cProgressBar* m_pExpBar = nullptr;
    cScrollBar* m_pExplainBar = nullptr;
    cImage* m_pRide = nullptr;
    int m_nRideCell = RIDE_NONE;
    cStringList m_kTypeLines;
    cStringList m_kExplainLines;

    // skill tab
    cSprite* m_pSkillBack = nullptr;
    cProgressBar* m_pMasteryBar = nullptr;
    cText* m_pPoints = nullptr;
    cText* m_pMastery = nullptr;
    std::vector<cText*> m_kSkillLabels;
    std::array<cButton*, kSkillSlots> m_apPlus{};
    std::array<cButton*, kSkillSlots> m_apDelete{};
    std::array<sSLOT_RECT, kSkillSlots> m_akSkill{};
    cSkillList* m_pSkills = nullptr;
};

// The player's own partner (null without one or when it is not the player's partner class).
CPelkoUser* GetPlayerPelkoUser();
