#pragma once
// The creature encyclopedia window (type 141, "Encyclopedia"). Along its left edge one tab per initial
// group lists the creature families whose display name falls in that group, as rows of their evolution
// forms (opened or not), their best-progress stars and a name button that claims the completion reward
// (box 30670, whose OK sends packet 3235 with GetClaimFamily). A last tab shows the decks. Hovering a
// family row shows a detail panel at the cursor once 0.4 s have passed. The deck tab lists the decks:
// their distinct member creatures (obtained or not), a name button that switches the deck on or off after
// box 30672 or 30673 (whose OK sends 3236 with GetDeckChoice), the member tooltip and the deck's effect
// tooltip. A button opens and closes the statistics window (cEncyclopedia_Statistics, 142), which a
// refresh recomputes. It observes EncyclopediaContents (content 28): notification 0 rebuilds the shown
// tab, 1 the last built tab with the scroll position kept.
// Files: cEncyclopedia.cpp (frame, tabs, mouse, notifications), cEncyclopedia_rows.cpp (family rows and
// the row parts the deck rows share), cEncyclopedia_deck.cpp (deck tab), cEncyclopedia_detail.cpp
// (detail panel).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/windows/character/EncyclopediaContents.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cButton;
class cRadioButton;
class cScrollBar;

class cEncyclopedia : public cBaseWindow, public IUIContentObserver<EncyclopediaContents>
{
public:
    static constexpr int kWindowType = EncyclopediaContents::kWindowType;
    static constexpr int kWidth = 383;
    static constexpr int kHeight = 492;
    static constexpr int kMsgWait = 10019;
    static constexpr int kMsgInventoryFull = 11015;
    static constexpr int kMsgClaim = 30670;
    static constexpr int kMsgDeckOn = 30672;
    static constexpr int kMsgDeckOff = 30673;
    static constexpr int kIconFrameSize = 44;         // a form's icon frame in a row
    static constexpr int kTooltipOffset = 20;         // the deck tooltips stand off the cursor by this
    static constexpr int kMemberTooltipLength = 127;  // characters of a member tooltip at most
    static constexpr float kDetailDelay = 0.4f;

    // The user data of a row and of its name button.
    struct sPELKO_ID : public CUSTOMDATA
    {
        sPELKO_ID(int32_t nIDIn, int32_t nRowIn) : nID(nIDIn), nRow(nRowIn) {}
        int32_t nID = 0;   // family id (deck id on deck rows)
        int32_t nRow = 0;  // row index (deck rows), 0 on family rows
    };

    // A distinct member's icon on a deck row (rebuilt with the rows).
    struct sMEMBER_ICON
    {
        int32_t nRow = 0;
        cString::sSPRITE* pFrame = nullptr;  // the icon's frame, owned by its row
        int32_t nDeckID = 0;
        int32_t nFamilyID = 0;
        int32_t nCreatureID = 0;
    };

    cEncyclopedia() = default;
    ~cEncyclopedia() override;

    // Where the window opens: centred on the screen.
    static CsPoint OpeningPosition();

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
    // The decks' complete flags and their members' obtained flags, from the entries.
    void BuildDeckStates();
    // The deck rows: shade, background, distinct members, name button.
    void BuildDeckRows();
    // A deck's name button was clicked: box 30673 switches the deck in use off, 30672 another on.
    void OnDeckButton(int32_t nDeckID);
    // The member tooltip of a deck's member: its family, the other families of its creature in the deck,
    // the creature's name and evolution type; at most kMemberTooltipLength characters.
    std::wstring MemberTooltipText(int32_t nDeckID, int32_t nFamilyID, int32_t nCreatureID) const;
    // The detail panel of a family (0: the shown family, rebuilt).
    void RequestDetail(int32_t nFamilyID);
    // A name button was clicked: the reward of its family is asked for (11015 with a full inventory).
    void OnNameButton(int32_t nFamilyID);

    // The family box 30670 asks for; the deck boxes 30672 and 30673 ask for.
    int32_t GetClaimFamily() const { return m_nClaimFamily; }
    int32_t GetDeckChoice() const { return m_nDeckChoice; }

    // --- queries for the frame and tests ---
    EncyclopediaContents* GetContents() const { return m_kContents; }
    cRadioButton* GetTabs() const { return m_pTabs; }
    cListBox* GetList() const { return m_pList; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cButton* GetStatisticsButton() const { return m_pStatisticsButton; }
    const std::list<cButton*>& GetRowButtons() const { return m_kRowButtons; }
    const std::vector<sMEMBER_ICON>& GetMemberIcons() const { return m_kMemberIcons; }
    bool IsMemberHit() const { return m_bMemberHit; }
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
    void ToggleStatistics();
    // The hovered row's name button (only that row's: a button of a row scrolled away keeps its last
    // drawn place) takes the mouse; its user data when it reports a click, else null.
    const sPELKO_ID* ClickedRowButton(cListBoxItem& kRow);
    // The mouse over a deck row: its button, then the member tooltip or the deck's effect tooltip.
    void UpdateDeckRowMouse(cListBoxItem& kRow, const sPELKO_ID& kID);

    // --- the parts of a row (cEncyclopedia_rows.cpp); every element keeps no width of its own ---
    // The row background of a form count (1, 2 or 3 height units), the "_Close" form unless complete.
    static void AddRowBackground(cString& kLine, int nForms, bool bComplete);
    static int HeightUnitsOf(int nForms);
    // A sprite placed in the row; its element.
    static cString::sSPRITE* AddRowSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const char* pcTexture);
    // A form's icon at the place (x, y) of its row: the frame and the icon's cell 0 (opened) or 2; the
    // frame's element.
    static cString::sSPRITE* AddFormIcon(cString& kLine, int x, int y, const std::string& strIcon, int nCell);
    // The name button of a row (user data (id, 0)), appended to the row buttons.
    cButton* AddNameButton(cString& kLine, int32_t nID, const std::wstring& strName, bool bEnable);
    // Appends a built row with its user data.
    void AddRow(cString* pLine, int32_t nID, int32_t nRow);

    ContentsBinding<EncyclopediaContents> m_kContents{
        this, {EncyclopediaContents::NOTIFY_BOOK_CHANGED, EncyclopediaContents::NOTIFY_DECK_CHANGED}}; // the registry's
    cButton* m_pCloseButton = nullptr;
    cButton* m_pStatisticsButton = nullptr;
    cRadioButton* m_pTabs = nullptr;
    cScrollBar* m_pScrollBar = nullptr;  // owned by the list
    cListBox* m_pList = nullptr;
    int m_nLastTab = -1;
    int m_nGroupCount = 0;
    std::list<cButton*> m_kRowButtons;               // owned by their rows
    std::vector<sMEMBER_ICON> m_kMemberIcons;        // the deck rows' distinct members
    bool m_bMemberHit = false;                       // the last deck-row pass found a member under the cursor
    std::map<uint32_t, sBOOK_INFO> m_mapShown;       // name rank -> copy of the entry

    // The detail panel.
    std::unique_ptr<cSprite> m_pDetailBack;
    std::array<std::unique_ptr<cText>, 5> m_apDetailText;
    std::unique_ptr<cStringList> m_pDetailDesc;
    std::array<std::unique_ptr<cSprite>, 4> m_apStatIcon; // AT, CT, EV, BL
    std::array<std::wstring, 5> m_astrDetail;
    std::array<int, 2> m_anTop{{0, 1}};
    std::array<int32_t, 4> m_anTopValue{};           // 0 AT, 1 CT, 2 EV, 3 BL
    double m_dDetailTime = -100000000.0;
    int32_t m_nDetailFamily = 0;
    bool m_bDetailRequest = false;

    int32_t m_nClaimFamily = 0;
    int32_t m_nDeckChoice = 0;
};
