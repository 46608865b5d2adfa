#pragma once
// The evolution store's partner selection: an overlay inside the store window (cExtraEvolutionUI) that
// lists the kept partners qualifying for an item-tab exchange when more than one does. Shown by the store
// model's notification 3 {creature id, least level}, hidden and emptied by 4 (its close button, Esc or a
// pick). A pick calls the model's SelectCandidate. While shown it takes every mouse input of the store.
//
// Notification 4 can come from inside the grid's own selection event (a pick closes the selection), so
// the grid is emptied only after its input pass has returned.

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cScriptUI.h"

#include <cstdint>

class cButton;
class cEvolutionStoreContents;
class cGridListBox;
class cWindow;
namespace UI {
class UIEventMng;
}

class cOverlapPelkoSelectUI : public cScriptUI, public IUIContentObserver<cEvolutionStoreContents>
{
public:
    static constexpr int kCellSize = 32;
    static constexpr int kTooltipKind = 13;  // the partner slot
    static constexpr int kTooltipWidth = 140;

    // The user data of a candidate cell.
    struct sTactisData : public CUSTOMDATA
    {
        sTactisData(int32_t nIndex, int32_t nCreature) : nStoredIndex(nIndex), nCreatureID(nCreature) {}
        int32_t nStoredIndex = 0;
        int32_t nCreatureID = 0;
    };

    cOverlapPelkoSelectUI(); // binds the model at once
    ~cOverlapPelkoSelectUI() override;

    // The model of the registry (notifications 3 and 4); false without one.
    bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    // Builds the controls inside the store window's root control, hidden.
    void Create(cWindow* pParent);
    // Deletes the controls.
    void Destroy();
    void SetCandidates(int32_t nCreatureID, int32_t nLeastLevel);
    // False while hidden; true while shown (the store below gets no mouse input).
    bool Update_ForMouse();

    cGridListBox* GetGrid() const { return m_pGrid; }
    cButton* GetCloseButton() const { return m_pClose; }

private:
    void OnCandidateSelected(UI::UIEventMng*, void* pArgument);
    void OnCloseClick(UI::UIEventMng*, void*);
    void ClearCells();

    ContentsBinding<cEvolutionStoreContents> m_kContents; // the registry's
    cButton* m_pClose = nullptr;
    cGridListBox* m_pGrid = nullptr;
    bool m_bInGridInput = false;
    bool m_bClearAfterInput = false;
};
