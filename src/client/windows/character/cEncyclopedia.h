#pragma once
// The creature encyclopedia window (type 141, "Encyclopedia"). Along its left edge one tab per initial
// group lists the creature families whose display name falls in that group, as rows of their evolution
// forms (opened or not), their best-progress stars and a name button that claims the completion reward
// (box 30670, whose OK sends packet 3235 with GetClaimFamily). A last tab shows the decks. Hovering a
// family row shows a detail panel at the cursor once 0.4 s have passed. A button opens and closes the
// statistics window (142). It observes EncyclopediaContents (content 28): notification 0 rebuilds the
// shown tab, 1 the last built tab with the scroll position kept.
// Files: cEncyclopedia.cpp (frame, tabs, mouse, notifications), cEncyclopedia_rows.cpp (family rows),
// cEncyclopedia_detail.cpp (detail panel).

#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cListBox.h"
#include "client/windows/character/EncyclopediaContents.h"

#include <array>
#include <list>
#include <map>

class cButton;
class cRadioButton;
class cScrollBar;
class cSprite;
class cStringList;

class cEncyclopedia : public cBaseWindow, public IUIContentObserver<EncyclopediaContents>
{
public:
    static constexpr int kWindowType = EncyclopediaContents::kWindowType;
    static constexpr int kStatisticsWindow = 142;
    static constexpr int kWidth = 383;
    static constexpr int kHeight = 492;
    static constexpr int kMsgWait = 10019;
    static constexpr int kMsgInventoryFull = 11015;
    static constexpr int kMsgClaim = 30670;
    static constexpr float kDetailDelay = 0.4f;

    // The user data of a row and of its name button.
    struct sPELKO_ID : public CUSTOMDATA
    {
        sPELKO_ID(int32_t nIDIn, int32_t nRowIn) : nID(nIDIn), nRow(nRowIn) {}
        int32_t nID = 0;   // family id (deck id on deck rows)
        int32_t nRow = 0;  // row index (deck rows), 0 on family rows
    };

    cEncyclopedia() = default;
    ~cEncyclopedia() override;  // leaves the model's observers

    // --- cBaseWindow ---
    bool BindContents() override;  // notifications 0 and 1
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void CloseInternal() override;
    void Update(float*) override { UpdateMoveWindow(); }
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // Lists the tab's rows (a group tab's families without the exception sheet's, or the decks).
    void BuildTab(int nTab);
    // The family rows of the shown entries.
    void BuildPelkoRows();
    // The deck tab's rows: the list emptied here; the deck view fills it.
    void BuildDeckRows();
    // The detail panel of a family (0: the shown family, rebuilt).
    void RequestDetail(int32_t nFamilyID);
    // A name button was clicked: the reward of its family is asked for (11015 with a full inventory).
    void OnNameButton(int32_t nFamilyID);

    // The family box 30670 asks for; the deck boxes 30672 and 30673 ask for.
    int32_t GetClaimFamily() const { return m_nClaimFamily; }
    int32_t GetDeckChoice() const { return m_nDeckChoice; }

    // --- queries for the frame and tests ---
    EncyclopediaContents* GetContents() const { return m_pContents; }
    cRadioButton* GetTabs() const { return m_pTabs; }
    cListBox* GetList() const { return m_pList; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cButton* GetStatisticsButton() const { return m_pStatisticsButton; }
    const std::list<cButton*>& GetRowButtons() const { return m_kRowButtons; }
    const std::map<uint32_t, sBOOK_INFO>& GetShownEntries() const { return m_mapShown; }
    int GetLastTab() const { return m_nLastTab; }
    int GetGroupCount() const { return m_nGroupCount; }
    int32_t GetDetailFamily() const { return m_nDetailFamily; }
    bool IsDetailRequested() const { return m_bDetailRequest; }
    // The detail texts 1-5 (name, level, size, largest value, second value) as last built.
    const std::wstring& GetDetailText(int nIndex) const { return m_astrDetail[static_cast<size_t>(nIndex)]; }
    // The indexes (0 AT, 1 CT, 2 EV, 3 BL) of the largest and second largest detail value.
    int GetDetailTopIndex(int nSecond) const { return m_anTop[nSecond != 0 ? 1 : 0]; }
    // True when the panel is drawn by the next Render (request set, a group tab, the delay passed).
    bool IsDetailDue() const;

private:
    void CreateDetailPanel();
    void DeleteDetailPanel();
    void ResetDetailPanel();  // the panel's controls have no parent: the device reset reaches them here
    void RenderDetail(int x, int y);
    // The visible-row count of the scroll bar from the height units of the shown rows, last first.
    void SetScrollRange(const std::vector<int>& kUnits);
    bool IsGroupTab(int nTab) const { return nTab >= 0 && nTab < m_nGroupCount; }
    bool IsExcepted(int32_t nFamilyID) const;
    void ToggleStatistics();

    EncyclopediaContents* m_pContents = nullptr;  // the registry's
    cButton* m_pCloseButton = nullptr;
    cButton* m_pStatisticsButton = nullptr;
    cRadioButton* m_pTabs = nullptr;
    cScrollBar* m_pScrollBar = nullptr;  // owned by the list
    cListBox* m_pList = nullptr;
    int m_nLastTab = -1;
    int m_nGroupCount = 0;
    std::list<cButton*> m_kRowButtons;               // owned by their rows
    std::map<uint32_t, sBOOK_INFO> m_mapShown;       // name rank -> copy of the entry

    // The detail panel.
    cSprite* m_pDetailBack = nullptr;
    std::array<cText*, 5> m_apDetailText{};
    cStringList* m_pDetailDesc = nullptr;
    std::array<cSprite*, 4> m_apStatIcon{};          // AT, CT, EV, BL
    std::array<std::wstring, 5> m_astrDetail;
    std::array<int, 2> m_anTop{{0, 1}};
    std::array<int32_t, 4> m_anTopValue{};           // 0 AT, 1 CT, 2 EV, 3 BL
    double m_dDetailTime = -100000000.0;
    int32_t m_nDetailFamily = 0;
    bool m_bDetailRequest = false;

    int32_t m_nClaimFamily = 0;
    int32_t m_nDeckChoice = 0;
};
