#pragma once
// The tamer skill window (type 103, "SkillForster"), opened by the NPC talk window at a skill-training
// NPC: the tamer skills the player's tamer could learn in two collapsible sections (active, passive), the
// details of a clicked skill (icon, name, required tamer level, cost, description) and the player's money.
// Learning is not offered: the learn button is made disabled and stays so, and the window sends nothing.
// It closes itself when the tamer is 500 units from the NPC; Esc leaves it open. Each opening builds it
// anew (both sections collapsed). Main thread only.
//
// Which skills are listed: tamer skills (ids 8000000-8999999) with a required tamer level; ids above
// 8100000 belong to one tamer model each (80001: 8100001-8199999, 80002: 8200000-8299999, ...) and are
// shown to the tamers of that model only (other models see them all). Kind 4 is passive, 0 neither.
//
// The skill record's fields it reads (HudRecords.h names them): the kind, the icon, the highest level
// (shown in the row), the tamer level that learns it and the points it costs (shown as money).
//
// Files: cSkillForster.cpp (building, drawing, the frame, the mouse), cSkillForster_rows.cpp (the filter,
// the sections and the details).

#include "client/network/port/WindowTypes.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <climits>
#include <cstdint>
#include <memory>

class CsC_AvObject;
class cButton;
class cImage;
class cMoneyIF;
class cScrollBar;
class cSprite;

class cSkillForster : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_SKILL_FORSTER;
    static constexpr const char* kWindowName = "SkillForster";
    static constexpr int kDesignX = 150, kDesignY = 165;
    static constexpr int kWidth = 302, kHeight = 481;
    static constexpr int kRowsX = 20, kRowsY = 75;
    static constexpr int kRowGap = 5;
    static constexpr int kRowBoxWidth = 250, kRowBoxHeight = 23;
    static constexpr float kLeaveRange = 500.0f;
    static constexpr int kPassiveKind = 4;
    static constexpr int kNone = INT_MAX;
    enum eSECTION : int { SECTION_NONE = 0, SECTION_ACTIVE, SECTION_PASSIVE };
    // The row's values (cString::m_anTag).
    enum eROW_VALUE : int { ROW_INDEX = 0, ROW_SKILL_ID = 1 };

    cSkillForster();
    ~cSkillForster() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }

    // The talk window hands over the training NPC right after opening the window.
    void SetTarget(CsC_AvObject* pNpc) { m_pNpc = pNpc; }
    CsC_AvObject* GetTarget() const { return m_pNpc; }

    // Whether a tamer of the model sees the skill, and in which section.
    static bool IsListed(const CsSkillMng::sINFO& kSkill, uint32_t nTamerModel);
    static int SectionOf(const CsSkillMng::sINFO& kSkill);

    // Both sections again; the scroll range follows the rows.
    void BuildSkillRows();
    // The details of the skill: icon and name, requirement, cost, description. The learn button stays off.
    void ShowSkillDetail(int32_t nSkillID);
    // A header's click: the section opens or closes, the rows are rebuilt and the details cleared.
    void ToggleSection(int nSection);

    // --- for the owner's tests ---
    const cStringList& GetRows() const { return m_kRows; }
    const cStringList& GetDetails() const { return m_kDetails; }
    bool IsExpanded(int nSection) const { return nSection == SECTION_ACTIVE ? m_bActiveOpen : m_bPassiveOpen; }
    cButton* GetLearnButton() const { return m_pLearn; }
    cMoneyIF* GetMoneyDisplay() const { return m_pMoney.get(); }
    // The screen top-left where the mouse finds the row (the scroll position counted).
    CsPoint GetRowPoint(int nRow) const;

private:
    // cSkillForster_rows.cpp
    void AddActiveSection();
    void AddPassiveSection();
    void AddHeader(const wchar_t* szCaption, bool bExpanded, int nRowIndex);
    void AddSkillRow(const CsSkillMng::sINFO& kSkill, int nRowIndex);
    void ClearDetails();
    // cSkillForster.cpp: the rows under the mouse.
    void UpdateRowsMouse();

    CsC_AvObject* m_pNpc = nullptr;
    bool m_bActiveOpen = false;
    bool m_bPassiveOpen = false;
    int m_nActiveCount = 0;
    int m_nPassiveCounter = 0;
    cStringList m_kRows;
    cStringList m_kDetails;
    int m_nHoverIndex = kNone;
    int m_nHoverSkill = kNone;
    bool m_bHover = false;
    CsPoint m_ptHover;
    std::unique_ptr<cSprite> m_pSelect;
    std::unique_ptr<cImage> m_pExpand;
    std::unique_ptr<cMoneyIF> m_pMoney;

    cButton* m_pClose = nullptr; // the script's controls
    cButton* m_pLearn = nullptr;
    cButton* m_pCloseText = nullptr;
    cScrollBar* m_pScrollBar = nullptr;
};
