#pragma once
// The incubator view of the partner storage window (its second tab): one row per incubator slot of the
// archive content, each with a partner place (a stored partner dragged in from the storage grid), an
// item place (an incubation item dropped from the inventory) and a start/stop button that counts the
// remaining time down once a second while the slot incubates. Every check and request is the content's
// (its incubator operations); the view only tells it what the player pointed at.
// Files: CPelkoIncubatorViewer.cpp (life, mouse, row events), CPelkoIncubatorViewer_rows.cpp (rows and
// countdowns).

#include "client/ui/CUSTOMDATA.h"
#include "client/windows/character/PelkoArchiveSubViewer.h"

#include <string>

class cGridListBox;
class cGridListBoxItem;
class cText;
namespace UI {
class UIEventMng;
}

class CPelkoIncubatorViewer : public PelkoArchiveSubViewer
{
public:
    // The parts of a row, as their controls carry them.
    enum eKIND : int { KIND_PELKO = 0, KIND_ITEM = 1, KIND_BUTTON = 2 };

    static constexpr int kRowWidth = 300;
    static constexpr int kRowHeight = 110;
    static constexpr int kMaxTextChars = 32; // a countdown text, at most
    // The confirmations a closing window must not leave open (start, stop, take-out).
    static constexpr int kBoxes[] = {CPelkoArchiveContents::kMsgStartIncubation,
                                     CPelkoArchiveContents::kMsgStopIncubation,
                                     CPelkoArchiveContents::kMsgRemovePelko};

    // A row's user data: its row id (the incubator slot number).
    struct INCU_INFO : public CUSTOMDATA
    {
        explicit INCU_INFO(int nRowIn) : nRow(nRowIn) {}
        int nRow = 0;
    };
    // The user data of a control inside a row.
    struct BT_INFO : public CUSTOMDATA
    {
        BT_INFO(int nRowIn, int nKindIn) : nRow(nRowIn), nKind(nKindIn) {}
        int nRow = 0;
        int nKind = KIND_PELKO;
    };

    CPelkoIncubatorViewer(); // binds the content
    ~CPelkoIncubatorViewer() override;

    // --- cScriptUI ---
    // Closes the start, stop and take-out confirmations without their actions, then the controls.
    void DeleteScript() override;

    // --- PelkoArchiveSubViewer ---
    void DeleteView() override { DeleteScript(); }
    void ReleaseView() override { DeleteScript(); }
    void CreateView(cWindow* pParent, int nFlag) override;
    // Countdowns are refreshed once more than a second has gathered.
    void UpdateView(float fFrameTime) override;
    int UpdateView_ForMouse() override;
    void ResetDeviceView() override { ResetDeviceScript(); }
    void DeselectAll() override;
    void Refresh() override { BuildRows(); }

    bool BindContents();

    // One row per incubator slot in slot order (a slot whose partner has a record but no creature
    // record gets none).
    void BuildRows();
    // The text of every incubating row's button: its remaining time, or empty once it has run out.
    void RefreshCountdowns();
    // The remaining time of an incubator slot as the button shows it, through the dictionary.
    std::wstring FormatRemaining(int nSlot) const;
    // The same for r seconds left (r at 0 or below: "0 seconds").
    static std::wstring FormatSeconds(int nRemaining);
    // A stored partner dragged from a row's partner place: the first press arms the drag, a later one
    // puts the partner on the cursor and records the row as the pick-up.
    void PickRowPelko(int nRow);

    // --- for the window and tests ---
    cGridListBox* GetGrid() const { return m_pGrid; }
    cText* GetTitleText() const { return m_pTitleText; }
    cText* GetGuideText() const { return m_pGuideText; }
    float GetTimeAcc() const { return m_fTimeAcc; }

private:
    // The grid's events.
    void OnRowPress(UI::UIEventMng* pSender, void* pArgument);
    void OnRowRelease(UI::UIEventMng* pSender, void* pArgument);
    void OnRowRightClick(UI::UIEventMng* pSender, void* pArgument);
    void OnRowHover(UI::UIEventMng* pSender, void* pArgument);
    void OnRowButton(UI::UIEventMng* pSender, void* pArgument);
    // The row control under the cursor that carries a BT_INFO, or null.
    const BT_INFO* FindPartUnderCursor(const cGridListBoxItem* pRow) const;
    void AddRow(int nSlot);

    cGridListBox* m_pGrid = nullptr;
    cText* m_pTitleText = nullptr;
    cText* m_pGuideText = nullptr;
    float m_fTimeAcc = 0.0f;
};
