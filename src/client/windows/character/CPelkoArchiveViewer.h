#pragma once
// The partner storage window (type 83, "TacticsHouse"). It shows the storage slots of the archive
// content (content 39) as a grid of cells (the slots beyond the opened count locked), lets the player
// filter, order and search them, and hosts the information view (first tab) and the incubator view
// (second tab) in one area on the left. Partners move by dragging between the grid and the views: the
// window only records the pick-up and the drop in the content's pending-move selection and the content
// decides. A press arms the drag (the content's drag-armed flag) and swallows itself; the press the
// cursor reports when the mouse moves with the button held picks the partner up.
//
// The window stays open while the tamer stays within 500 of the NPC it was opened at, or within 1000 in
// x and y of the place a portable storage item opened it. It closes on observer event 7; every user
// path (Esc, the close button, walking away) asks the content to close the archive, which sends 7.
// Files: CPelkoArchiveViewer.cpp (life, notifications, frame, range, mouse, search, tabs),
// CPelkoArchiveViewer_grid.cpp (cells, layout and the grid's events).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/character/CPelkoArchiveContents.h"

#include <cstdint>
#include <string>

class CNpc;
class CPelkoIncubatorViewer;
class CPelkoInfoViewer;
class PelkoArchiveSubViewer;
class cButton;
class cComboBox;
class cEditBox;
class cGridListBox;
class cGridListBoxItem;
class cRadioButton;
class cText;
namespace UI {
class UIEventMng;
}

class CPelkoArchiveViewer : public cBaseWindow, public IUIContentObserver<CPelkoArchiveContents>
{
public:
    static constexpr int kWindowType = CPelkoArchiveContents::kWindowType;
    static constexpr const char* kWindowName = "TacticsHouse";
    static constexpr int kEventIncubationItem = 370; // int: the inventory position of an item of type 188
    static constexpr int kEventClose = CPelkoArchiveContents::EVENT_CLOSE;
    static constexpr int kDesignX = 24;
    static constexpr int kDesignY = 104;
    static constexpr int kWidth = 850;
    static constexpr int kHeight = 614;
    static constexpr int kCellSize = 54;
    static constexpr float kNpcRange = 500.0f;
    static constexpr float kItemRange = 1000.0f;
    static constexpr int kSearchChars = 20;
    enum eTAB : int { TAB_INFO = 0, TAB_INCUBATOR = 1 };

    // A cell's user data: the storage index it shows and whether its grid position is opened.
    struct SlotInfo : public CUSTOMDATA
    {
        SlotInfo(int nIndexIn, bool bOpenIn) : nIndex(nIndexIn), bOpen(bOpenIn ? 1 : 0) {}
        int nIndex = 0;
        uint8_t bOpen = 0;
    };
    // A tab button's user data.
    struct sTabType : public CUSTOMDATA
    {
        explicit sTabType(int nTabIn) : nTab(nTabIn) {}
        int nTab = TAB_INFO;
    };

    CPelkoArchiveViewer(); // takes game event 370
    // Leaves the content's observers, fires game event 374 with 0 and drops its game events.
    ~CPelkoArchiveViewer() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0, 3, 8, 2, 4, 5, 6, 7
    int GetWindowType() const override { return kWindowType; }
    // Closed: the incubator items staged but not started are released and the selection cleared.
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnLButtonDown(CsPoint kPos) override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The grade frame of a partner level: levels 1-19 "_01" ... 80-99 "_05"; none (null) for 0 and 100 on.
    static const char* GetGradeTexture(int nLevel);

    // --- the grid (CPelkoArchiveViewer_grid.cpp) ---
    // One cell per storage index, the stored partners drawn, the counters, the information view shown.
    void BuildGrid();
    // The cells laid out again for the content's filter, order and search, enabled cells first.
    void RefreshGrid();
    // Every cell reset and disabled, then the sorted view placed over the first count cells.
    void LayoutCells(int nCount);
    void DrawSlotPartner(cGridListBoxItem* pCell, int nIndex);

    // --- search ---
    void OnSearchTextChanged(const std::wstring& strText);
    void OnSearchClicked();
    void OnSearchCleared();
    // Tab 0: the content's information tab and the information view shown.
    void SelectInfoTab();

    // --- for tests ---
    CPelkoArchiveContents* GetContents() const { return m_kContents; }
    cGridListBox* GetGrid() const { return m_pGrid; }
    cRadioButton* GetTabs() const { return m_pTabButtons; }
    cComboBox* GetFilterList() const { return m_pFilterList; }
    cComboBox* GetSortList() const { return m_pSortList; }
    cEditBox* GetSearchEdit() const { return m_pSearchEdit; }
    cButton* GetSearchButton() const { return m_pSearchButton; }
    cButton* GetClearButton() const { return m_pClearButton; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cText* GetStoredText() const { return m_pStoredText; }
    cText* GetOpenedText() const { return m_pOpenedText; }
    PelkoArchiveSubViewer* GetCurrentView() const { return m_pCurView; }
    CPelkoInfoViewer* GetInfoView() const { return m_pInfoView; }
    CPelkoIncubatorViewer* GetIncubatorView() const { return m_pIncubatorView; }
    CNpc* GetBindNpc() const { return m_pBindNpc; }
    float GetBindX() const { return m_fBindX; }
    float GetBindY() const { return m_fBindY; }
    uint8_t GetSearchFlag() const;

private:
    // Closes the archive (through the content) when the tamer has left the place; false then.
    bool CheckRange();
    void ShowView(PelkoArchiveSubViewer* pView);
    void RefreshCounters();
    void SetSearchFlag(bool bSet);
    // Game event 370: an incubation item used while the incubator view is shown goes to a free slot.
    void OnIncubationItemUsed(void* pPayload);

    // UI events.
    void OnTabChanged(UI::UIEventMng* pSender, void* pArgument);
    void OnFilterChanged(UI::UIEventMng* pSender, void* pArgument);
    void OnSortChanged(UI::UIEventMng* pSender, void* pArgument);
    void OnSearchEdit(UI::UIEventMng* pSender, void* pArgument);
    void OnSearchButton(UI::UIEventMng* pSender, void* pArgument);
    void OnClearButton(UI::UIEventMng* pSender, void* pArgument);
    void OnGridClick(UI::UIEventMng* pSender, void* pArgument);
    void OnGridPress(UI::UIEventMng* pSender, void* pArgument);
    void OnGridRelease(UI::UIEventMng* pSender, void* pArgument);
    void OnGridHover(UI::UIEventMng* pSender, void* pArgument);
    void OnGridRightClick(UI::UIEventMng* pSender, void* pArgument);

    ContentsBinding<CPelkoArchiveContents> m_kContents{
        this,
        {CPelkoArchiveContents::NOTIFY_STORAGE_READY, CPelkoArchiveContents::NOTIFY_STORAGE,
         CPelkoArchiveContents::NOTIFY_SHOW_INFO, CPelkoArchiveContents::NOTIFY_INCUBATOR_READY,
         CPelkoArchiveContents::NOTIFY_INCUBATOR, CPelkoArchiveContents::NOTIFY_BY_ITEM,
         CPelkoArchiveContents::NOTIFY_BY_NPC, CPelkoArchiveContents::NOTIFY_CLOSE}};
    float m_fBindX = 0.0f;
    float m_fBindY = 0.0f;
    int m_nCellW = 0;
    int m_nCellH = 0;
    CNpc* m_pBindNpc = nullptr;
    PelkoArchiveSubViewer* m_pCurView = nullptr;
    CPelkoInfoViewer* m_pInfoView = nullptr;          // a child script of the window
    CPelkoIncubatorViewer* m_pIncubatorView = nullptr; // a child script of the window
    cComboBox* m_pFilterList = nullptr;
    cComboBox* m_pSortList = nullptr;
    cRadioButton* m_pTabButtons = nullptr;
    cGridListBox* m_pGrid = nullptr;
    cButton* m_pSearchButton = nullptr;
    cButton* m_pClearButton = nullptr;
    cButton* m_pCloseButton = nullptr;
    cEditBox* m_pSearchEdit = nullptr;
    cText* m_pStoredText = nullptr;
    cText* m_pOpenedText = nullptr;
    float m_fOpenedColor[3] = {0.0f, 0.7176f, 0.53f};
};
