#pragma once
// The damage meter window (type 147, "DamageMeter"): one ranking of the damage meter's model at a time
// (damage done, damage per second, damage taken), a row per tamer with its rank, name and value, the
// player's own row in yellow. Tab buttons step through the rankings, the reset button empties them,
// the close button and Esc switch counting off and close it; a press elsewhere in it drags it.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"

#include <map>

class DamageMeterContents;
class cButton;
class cListBox;

class cDamageMeter : public cBaseWindow, public IUIContentObserver<DamageMeterContents>
{
public:
    static constexpr int kWindowType = WT_DAMAGE_METER;
    static constexpr int kWidth = 301;
    static constexpr int kHeight = 156;
    static constexpr int kRightMargin = 301;  // from the screen's right edge
    static constexpr int kBottomMargin = 312; // from the screen's bottom edge
    static constexpr int kLineHeight = 16;
    static constexpr int kListHeight = 70;
    static constexpr int kRankX = 5;
    static constexpr int kNameX = 34;
    static constexpr int kValueX = 137;

    // A row's texts.
    struct sROW
    {
        cString::sTEXT* pName = nullptr;
        cString::sTEXT* pValue = nullptr;
    };

    cDamageMeter();
    ~cDamageMeter() override;

    // --- cBaseWindow ---
    bool BindContents() override; // notifications 0, 1 and 2 of the damage meter's model
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override { UpdateMoveWindow(); }
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnEscape() override; // as the close button; the key is used

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The tab-name key of a tab.
    static const char* TabNameKey(int nTab);

    cListBox* GetList() const { return m_pList; }
    const std::map<int, sROW>& GetRows() const { return m_kRows; }
    cText* GetTabName() const { return m_pTabName; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetResetButton() const { return m_pReset; }
    cButton* GetPreviousButton() const { return m_pPrevious; }
    cButton* GetNextButton() const { return m_pNext; }

private:
    void CloseByUser();
    void SetTabName(int nTab);
    void FillRows(int nTab);
    void AddRow(int nIndex);
    void DeleteRows();

    ContentsBinding<DamageMeterContents> m_kContents; // the registry's
    cButton* m_pClose = nullptr;
    cButton* m_pReset = nullptr;
    cButton* m_pPrevious = nullptr;
    cButton* m_pNext = nullptr;
    cListBox* m_pList = nullptr;
    cText* m_pTabName = nullptr;
    std::map<int, sROW> m_kRows;
};
