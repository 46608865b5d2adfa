#pragma once
// The player's partner status window (type 53, "PelkoStatus"): four tabs on one radio.
//   tab 0, the partner: level, height, experience bar, the type icons with the ride mark and the
//     creature family's explanation with its scroll bar;
//   tab 1, the skills: the current form's skill mastery and points, up to six skills with their plus
//     buttons (a level bought with points, told to the server) and a memory skill's delete button;
//   tab 2, the elements: the five attribute chips and eleven natural-element chips laid out by the creature
//     table, each with a gauge of its progress masked through the stencil; a complete chip of the partner's
//     own comes out after a confirmation;
//   tab 3, the stats: nine stats against their base values, the radar of six of them and their tooltips
//     with the parts of each value (the encyclopedia deck in use may raise them).
// Beside the tabs: the partner's model (a pulsing view for the special evolution types), its name and
// rank image, the talk button (tabs 0 and 1) and the toggle that unfolds the evolution panel.
// The window observes no content: it reads the player's partner and the tables. Every open builds it
// again at (100, 100) on the partner tab with the panel folded; every close deletes its controls.
//
// Files: cPelkoStatus.cpp (life, frame, dispatch, the entry points the partner object calls),
// cPelkoStatus_info.cpp, cPelkoStatus_skill.cpp, cPelkoStatus_element.cpp and cPelkoStatus_stats.cpp (the
// tabs).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsPelkoMng.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cStringList.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/character/SlotMouseState.h"
#include "client/windows/character/cStatusTabWindow.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/scene/NiStencilProperty.h"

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
namespace GameFormula {
struct sPELKO_KEY;
}

class cPelkoStatus : public cStatusTabWindow
{
public:
    static constexpr int kWindowType = WT_PARTNER_STATUS;
    static constexpr CsPoint kDesignPos{100, 100};
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 303;
    static constexpr int kTitleHeight = 28;
    enum eTAB : int { TAB_PARTNER = 0, TAB_SKILL = 1, TAB_ELEMENT = 2, TAB_STATS = 3, TAB_COUNT };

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

    // element tab
    static constexpr int kAttributeTypes = 5;   // attribute types 1-5
    static constexpr int kElementSlots = 11;    // natural elements: slot j is element 16 + j
    static constexpr int kFirstElement = 16;
    static constexpr int32_t kCompleteValue = 10000;
    static constexpr uint32_t kAttributeStencil = 1;
    static constexpr uint32_t kElementStencil = 2;
    static constexpr int kMsgInventoryFull = 11015;
    static constexpr int kMsgTakeOutChip = 30520;
    // What a slot draws this frame (the position update decides, the render follows).
    enum eCHIP_DRAW : uint32_t {
        DRAW_BUTTON = 0x1, DRAW_FRAME = 0x2, DRAW_GAUGE = 0x4, DRAW_ICON = 0x8, DRAW_GOLD = 0x10, DRAW_LENS = 0x20,
    };
    // One chip slot: an attribute's (icon button, gold frame, gauge, lens) or a natural element's (button,
    // gold button, slot frame, icon, gauge, lens), each gauge with its invisible stencil mask.
    struct sCHIP_SLOT
    {
        bool bBuilt = false;  // its layout record exists
        cButton* pButton = nullptr;
        cSprite* pGold = nullptr;
        cSprite* pFrame = nullptr;
        cSprite* pIcon = nullptr;
        cSprite* pMask = nullptr;
        cSprite* pGauge = nullptr;
        cSprite* pLens = nullptr;
        CsPoint kSlot;
        CsPoint kGauge;
        float fAngle = 0.0f;  // radians
        CsRect kHover;
        int32_t nValue = 0;   // this frame's progress
        uint32_t nDraw = 0;   // eCHIP_DRAW bits of this frame
    };
    // 10000 (any value up to 19999) is a complete chip.
    static bool IsCompleteValue(int32_t nValue) { return nValue >= kCompleteValue && nValue < 2 * kCompleteValue; }
    // Where a gauge's mask is drawn so that the value's share of the gauge shows: the left share of a
    // horizontal gauge, the lower share of a vertical one (never more than the whole gauge).
    static CsPoint GaugeMaskAt(int32_t nValue, int nWidth, int nHeight, bool bVertical, CsPoint kGauge);

    // stats tab
    static constexpr int kStatRows = 9;
    static constexpr int kRadarAxes = 6;
    static constexpr int kRadarVertices = 8;   // the centre, six axes, the first axis again
    static constexpr int kRadarTriangles = 6;
    static constexpr int kDeckEffects = 3;
    static constexpr int kDeckTimedCondition = 3;  // counts while the tamer carries the effect
    static constexpr int kDeckRaiseHP = 5;
    static constexpr int kDeckQuickerAttack = 6;
    // One row: its apply type, the raw stat word, its base, and the parts its tooltip shows.
    struct sSTAT_ROW
    {
        int nApply = 0;
        int32_t nValue = 0;
        int32_t nBase = 0;
        int32_t nTypeBonus = 0;  // the evolution type's share
        int32_t nChipset = 0;
        int32_t nShare = 0;      // the tamer's
    };
    // The radar's six stats as raw words, the attack speed in seconds.
    struct sRADAR
    {
        int32_t nAttack = 0;
        float fAttackSpeed = 0.0f;
        int32_t nBlock = 0;
        int32_t nDefence = 0;
        int32_t nEvasion = 0;
        int32_t nCritical = 0;
    };
    using RadarVertices = std::array<NiPoint2, kRadarVertices>;
    // Green when the value beats the base: a shorter attack time, any block at all, else a larger value.
    static bool IsBetterThanBase(const sSTAT_ROW& kRow);
    static std::wstring StatText(const sSTAT_ROW& kRow);
    // The white (base) and red (current) polygons in screen fractions, for a window at the place.
    static void RadarPolygons(CsPoint kWindow, int nScreenWidth, int nScreenHeight, const sRADAR& kBase,
                              const sRADAR& kCurrent, RadarVertices& akBase, RadarVertices& akCurrent);
    // The row's numbers for the player's partner now (zeros without one).
    sSTAT_ROW StatRow(int nRow) const;
    // The encyclopedia deck in use (asked through its query events) raises the HP row's base, evolution
    // share and tamer's share, or shortens the attack speed row's base, by its effects' percents.
    static void ApplyDeckEffects(sSTAT_ROW& kRow);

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
    // element tab
    cButton* GetAttributeButton(int nType) const;
    cButton* GetElementButton(int nSlot) const;
    const sCHIP_SLOT* GetAttributeSlot(int nType) const;
    const sCHIP_SLOT* GetElementSlot(int nSlot) const;
    // stats tab
    cText* GetStatText(int nRow) const { return nRow >= 0 && nRow < kStatRows ? m_apStatValue[static_cast<size_t>(nRow)] : nullptr; }
    const RadarVertices& GetRadarBase() const { return m_akRadarBase; }
    const RadarVertices& GetRadarCurrent() const { return m_akRadarCurrent; }
    NiScreenElements* GetRadar() const { return m_spRadar; }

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

    // --- the element tab (cPelkoStatus_element.cpp) ---
    void CreateElementTab();
    void UpdateElementTab();  // the position update
    void RenderElementTab();
    bool MouseElementTab();
    void DestroyElementTab();
    void RenderChipSlot(const sCHIP_SLOT& kSlot);
    void ChipTooltip(const sCHIP_SLOT& kSlot, int32_t nValue, int32_t nOwnAttribute);
    // The confirmation of taking out the chip of map kind 0 (attributes) or 1 (natural elements).
    void TakeOutChip(int nKind, int nIndex);
    cSprite* NewStencilSprite(int nWidth, int nHeight, const char* pcTexture, NiStencilProperty* pStencil);
    const CsPelkoMng::sINFO* CurrentCreature() const;
    int32_t OwnAttribute() const;
    bool IsOwnElement(int nSlot) const;
    int32_t AttributeValue(int nType) const;
    int32_t ElementValue(int nSlot) const;

    // --- the stats tab (cPelkoStatus_stats.cpp) ---
    void CreateRadar();
    void CreateStatsTab();
    void UpdateStatsTab();  // the value update
    void RenderStatsTab();
    bool MouseStatsTab();
    void DestroyStatsTab();
    void DrawRadarPolygon(const RadarVertices& akVertices, const NiColorRGBA& kColour);
    static int32_t ChipsetBonus(const GameFormula::sPELKO_KEY& kKey, int nApply);
    static int32_t TamerShare(int nApply, int32_t nFriendship);
    static int High32(int64_t n);  // of a tooltip's 64-bit value, beside Low32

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

    // element tab
    cSprite* m_pElementBack = nullptr;
    std::array<sCHIP_SLOT, kAttributeTypes> m_akAttribute{};
    std::array<sCHIP_SLOT, kElementSlots> m_akElement{};
    NiStencilPropertyPtr m_spAttributeMask;
    NiStencilPropertyPtr m_spAttributeGauge;
    NiStencilPropertyPtr m_spElementMask;
    NiStencilPropertyPtr m_spElementGauge;

    // stats tab
    cSprite* m_pStatsBack = nullptr;
    std::array<cText*, kStatRows> m_apStatValue{};
    std::array<CsRect, kStatRows> m_akStatRow{};
    NiScreenElementsPtr m_spRadar;  // built at Create, one polygon drawn twice a frame
    RadarVertices m_akRadarBase{};
    RadarVertices m_akRadarCurrent{};
};

// The player's own partner (null without one or when it is not the player's partner class).
CPelkoUser* GetPlayerPelkoUser();
