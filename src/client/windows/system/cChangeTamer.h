#pragma once
// The tamer change windows, opened by the confirmation of a tamer change item: cChangeTamer (window
// type 86, "ChangeTamer") lists the basic tamers (table ids 80001-80004) the player may become, all four
// for an adventure tamer (an id above 80004) and the three others for a basic tamer;
// cChangeAdventureTamer (129, "ChangeAdventureTamer") shows the one adventure tamer the item grants. Each
// row shows a tamer's portrait, name and affiliation; the chosen row also shows its description beside
// the window. OK checks the inventory room and asks for confirmation (box 30180, whose two values are the
// chosen tamer's id and the item position); that box sends the change. The item position stays locked
// while the window is open.

#include "client/network/port/WindowTypes.h"
#include "client/table/CsTamerMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <memory>
#include <span>

class cButton;
class cCharImage;

// What the two windows share: the frame's parts, the rows, the selection and the confirmation.
class cChangeTamerBase : public cBaseWindow
{
public:
    static constexpr int kMsgNoRoom = 30501;
    static constexpr int kMsgConfirm = 30180;
    static constexpr int kFirstBasicTamer = 80001;
    static constexpr int kLastBasicTamer = 80004;
    static constexpr int kRowTop = 29;    // rows are drawn from window y 29, 49 pixels apart
    static constexpr int kRowStep = 49;
    static constexpr int kRowLeft = 2;
    static constexpr CsPoint kDescriptionPos{217, 5};
    static constexpr int kTitleBand = 28;

    // One listed tamer, built and released by its window.
    struct sTAMER_INFO
    {
        static constexpr size_t kAffiliationLength = 63;  // "Member of: " included

        sTAMER_INFO() = default;
        ~sTAMER_INFO() { Release(); }
        sTAMER_INFO(const sTAMER_INFO&) = delete;
        sTAMER_INFO& operator=(const sTAMER_INFO&) = delete;

        // Takes the tamer's portrait and record and makes its texts; a previous portrait is released. An
        // id without a record shows the portrait with empty texts.
        void Build(int32_t nTamerID);
        void Release();
        // The selection bar (when given) at (x, y), the portrait, the name and the affiliation beside it.
        void RenderRow(int x, int y, cSprite* pSelectionBar);
        // The picture at (x, y), the title centred above, the description below.
        void RenderDescription(int x, int y);
        void ResetDevice();

        int32_t nTamerID = 0;
        cCharImage* pPortrait = nullptr;  // the world's, given back by Release
        std::unique_ptr<cText> pName;
        std::unique_ptr<cText> pAffiliation;
        std::unique_ptr<cSprite> pPicture;
        const CsTamerMng::sTAMER* pRecord = nullptr;  // null without a record
        std::unique_ptr<cText> pTitle;
        cStringList kDescription;
    };

    // The opener's item position (container x 1000 + index) and, for the adventure window, the item's
    // adventure number less one.
    void SetItem(int nItemPos, int nAdventureIndex = 0)
    {
        m_nItemPos = nItemPos;
        m_nAdventureIndex = nAdventureIndex;
    }
    int GetItemPos() const { return m_nItemPos; }
    int GetAdventureIndex() const { return m_nAdventureIndex; }

    // Too little room (30501): fewer empty inventory slots than occupied equipment slots.
    static bool CheckInventoryRoom();
    // The row a window y picks (-1 for none) among nRows rows.
    static int RowAt(int y, int nRows);
    // The player's tamer id (0 without the tamer).
    static int32_t PlayerTamerID();

    // --- cBaseWindow's operations ---
    void Destroy() override;  // unlocks the item position, releases the rows
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;

    // The rows in use, in order.
    virtual std::span<sTAMER_INFO> Entries() = 0;
    const sTAMER_INFO* GetSelected() const { return m_pSelected; }
    // Selects the row (out of range: nothing changes).
    void Select(int nRow);
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCloseButton() const { return m_pClose; }
    cSprite* GetSelectionBar() const { return m_pSelectionBar.get(); }

protected:
    // The frame's common parts: title, OK at (x, y) disabled, close, selection bar, description frame.
    void BuildParts(CsPoint kOk);
    void ResetParts();

private:
    int m_nItemPos = 0;
    int m_nAdventureIndex = 0;
    std::unique_ptr<cSprite> m_pSelectionBar; // owned
    sTAMER_INFO* m_pSelected = nullptr;
    std::unique_ptr<cSprite> m_pDescriptionFrame; // owned
    cButton* m_pClose = nullptr;  // owned by the control list
    cButton* m_pOk = nullptr;
};

class cChangeTamer : public cChangeTamerBase
{
public:
    static constexpr int kWindowType = WT_CHANGE_TAMER;
    static constexpr int kBasicRows = 3;
    static constexpr int kAdventureRows = 4;

    ~cChangeTamer() override;  // resets the window

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;  // the open value is not used
    // The four-row list while the player is an adventure tamer, else the three-row list.
    std::span<sTAMER_INFO> Entries() override;

private:
    sTAMER_INFO m_aBasic[kBasicRows];
    sTAMER_INFO m_aAdventure[kAdventureRows];
};

class cChangeAdventureTamer : public cChangeTamerBase
{
public:
    static constexpr int kWindowType = WT_CHANGE_ADVENTURE_TAMER;

    ~cChangeAdventureTamer() override;  // resets the window

    int GetWindowType() const override { return kWindowType; }
    void Create(int nTamerID) override;  // the granted tamer's id
    std::span<sTAMER_INFO> Entries() override;
    int32_t GetGrantedTamer() const { return m_nGranted; }

private:
    sTAMER_INFO m_kEntry;
    int32_t m_nGranted = 0;
};
