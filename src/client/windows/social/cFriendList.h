#pragma once
// The friend window (type 144, "FriendList"): the friend list or the block list of the friend model
// (content 23) as a list box of names and memos, chosen by two tabs above the window. Friends show in
// their status colour, and with the offline box cleared only those online are listed; blocked names
// show in red. A right-click on a row opens the friend (kind 9) or block (kind 10) pop-up menu with the
// row's list position stored in the model; the menus' memo dialogs (naming purposes 119 and 120) run
// inside this window. Opened and closed through the model's event 140 or its close button; closing hides
// both menus and resets the window, so each opening rebuilds its controls.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/shell/event/UIEventMng.h"

class cButton;
class cCheckBox;
class cFriendListContents;
class cListBox;
class cListBoxItem;
class cRadioButton;
class cString;
class cText;
struct sBLOCK_INFO;
struct sFRIEND_INFO;

class cFriendList : public cBaseWindow, public IUIContentObserver<cFriendListContents>
{
public:
    static constexpr int kWindowType = WT_FRIEND_LIST;
    static constexpr int kWidth = 413;
    static constexpr int kHeight = 252;
    static constexpr int kListX = 20;
    static constexpr int kListY = 60;
    static constexpr int kListWidth = 387;
    static constexpr int kListHeight = 180;
    static constexpr int kRowHeight = 15;
    static constexpr int kMemoOffset = 103;
    static constexpr int kDragBand = 67;  // a press on the window's top band moves it
    static constexpr int kMenuWidth = 130;
    static constexpr int kMenuOffsetX = 15;

    enum eTAB : int { TAB_FRIENDS = 0, TAB_BLOCKED = 1 };

    // What each list row carries: the entry's position in the model's list and the row's position in the
    // list box.
    struct sListBoxIndexInfo : public CUSTOMDATA
    {
        sListBoxIndexInfo(int nEntry, int nRow) : nEntryIndex(nEntry), nRowIndex(nRow) {}
        int nEntryIndex;
        int nRowIndex;
    };

    cFriendList();
    ~cFriendList() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0-4 of content 23
    int GetWindowType() const override { return kWindowType; }
    // Hides the friend and block menus, then resets the window.
    void CloseInternal() override;
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    int GetCurrentTab() const { return m_nTab; }
    // The rows of the current tab again, and the count text.
    void RebuildTab();

    cListBox* GetList() const { return m_pList; }
    cRadioButton* GetTabs() const { return m_pTabs; }
    cCheckBox* GetOfflineBox() const { return m_pOffline; }
    cButton* GetCloseButton() const { return m_pClose; }
    cText* GetCountText() const { return m_pCount; }

private:
    void OnTabClick(UI::UIEventMng* pSender, void* pArgument);
    void OnOfflineClick(UI::UIEventMng* pSender, void* pArgument);
    void OnItemChosen(UI::UIEventMng* pSender, void* pArgument);

    // The row of the entry, replaced in place when the list box holds one for it, else appended.
    void SetFriendRow(int nIndex);
    void SetBlockedRow(int nIndex);
    void PutRow(int nIndex, cString* pLine);
    cListBoxItem* FindRow(int nIndex) const;
    void SetCount();
    void SelectTab(int nTab);

    ContentsBinding<cFriendListContents> m_kContents; // the registry's
    int m_nTab = TAB_FRIENDS;
    cButton* m_pClose = nullptr;
    cCheckBox* m_pOffline = nullptr;
    cRadioButton* m_pTabs = nullptr;
    cText* m_pCount = nullptr;
    cListBox* m_pList = nullptr;
};
