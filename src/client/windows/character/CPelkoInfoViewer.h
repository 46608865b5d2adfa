#pragma once
// The partner information view of the partner storage window (its first tab). Its top row shows the
// player's main partner and the party slots as icons; they are the party end of every drag between the
// party and the storage. Below them it shows the partner the archive content chose (observer event 8 of
// the window): a turning preview of a local-only copy of the partner, its name, level, size, hatch and
// enchant levels, creature type, rank and its attribute, family and element icons.
//
// While the view exists the portable storage items (item type 77, sub-type 3) are locked, as every
// window an item opened holds its own items; deleting the view unlocks them. Deleting it also sends the
// tamer skill kept under kind 1 of the tamer's keyed skills (packet 1329) and forgets it.
// Files: CPelkoInfoViewer.cpp (life, grids, party icons, drawing), CPelkoInfoViewer_fill.cpp (the shown
// partner's texts, icons and preview).

#include "client/ui/cImage.h"
#include "client/ui/cString.h"
#include "client/windows/character/PelkoArchiveSubViewer.h"

#include <memory>

class CPelko;
class cGridListBox;
class cGridListBoxItem;
class cRenderTex;
class cText;
namespace UI {
class UIEventMng;
}

class CPelkoInfoViewer : public PelkoArchiveSubViewer
{
public:
    static constexpr int kPortableStorageType = 77;
    static constexpr int kPortableStorageSubType = 3;
    static constexpr int32_t kKeyedSkillKind = 1; // the tamer's keyed skill the deletion sends
    static constexpr int kPartyCells = 3;
    static constexpr int kPreviewWidth = 243;
    static constexpr int kPreviewHeight = 144;
    static constexpr int kPreviewCamera = 5;
    static constexpr uint32_t kModelProps = 4097;
    static constexpr uint32_t kModelLoad = 256;
    static constexpr const wchar_t* kMaxEnchantLevel = L"60";

    CPelkoInfoViewer(); // binds the content
    ~CPelkoInfoViewer() override;

    // --- cScriptUI ---
    // The icon line and the preview go, the keyed tamer skill is sent, the portable storage items are
    // unlocked, the rank image goes, both grids lose their selection, then the controls.
    void DeleteScript() override;
    void ResetDeviceScript() override;

    // --- PelkoArchiveSubViewer ---
    void CreateView(cWindow* pParent, int nFlag) override;
    void UpdateView(float fFrameTime) override { AnimatePreview(fFrameTime); }
    int UpdateView_ForMouse() override;
    void RenderView() override;
    void Deselect(int nKind) override;
    void DeselectAll() override;
    // A partner with a base creature fills the view; anything else empties it.
    void ShowInfo(const sCHAR_INFO* pInfo) override;
    void Refresh() override { RefreshPartyIcons(); }

    bool BindContents();

    // The main cell's and the open party cells' icons (the cells beyond keep their lock).
    void RefreshPartyIcons();
    // Fills the view from a partner record (its creature and model records must exist).
    void FillInfo(const sCHAR_INFO& kInfo);
    void ClearInfo();
    // A party partner dragged from its cell: the first press arms the drag, a later one puts the partner
    // on the cursor and records the party slot as the pick-up.
    void PickPartyPelko(int nCell);

    // --- for the window and tests ---
    cGridListBox* GetMainGrid() const { return m_pMainGrid; }
    cGridListBox* GetPartyGrid() const { return m_pPartyGrid; }
    cText* GetLevelText() const { return m_pLevelText; }
    cText* GetNameText() const { return m_pNameText; }
    cText* GetSizeText() const { return m_pSizeText; }
    cText* GetTypeText() const { return m_pTypeText; }
    cText* GetEnchantText() const { return m_pEnchantText; }
    cImage* GetRankImage() const { return m_pRankImage.get(); }
    // The rank image's state while it is shown, -1 while hidden.
    int GetRankState() const { return m_nRankState; }
    CPelko* GetModel() const { return m_pModel; }
    cRenderTex* GetPreview() const { return m_pPreview.get(); }
    const cString& GetIconLine() const { return m_strIcons; }

private:
    // Grid events.
    void OnMainClick(UI::UIEventMng* pSender, void* pArgument);
    void OnMainRelease(UI::UIEventMng* pSender, void* pArgument);
    void OnMainHover(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyClick(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyPress(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyRelease(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyHover(UI::UIEventMng* pSender, void* pArgument);
    void OnPartyRightClick(UI::UIEventMng* pSender, void* pArgument);

    void AnimatePreview(float fFrameTime);
    // A cell shows a creature's small icon (nothing for a creature the table lacks), then, with a
    // level, the grade frame of that level.
    static void SetCellIcon(cGridListBoxItem* pCell, int nBaseID, int nLevel);
    // A party cell of a slot that is not open: its lock.
    static void SetCellLock(cGridListBoxItem* pCell);
    void DeleteModel();

    cText* m_pLevelText = nullptr;
    cText* m_pNameText = nullptr;
    cText* m_pSizeText = nullptr;
    cText* m_pTypeText = nullptr;
    cText* m_pEnchantText = nullptr;
    cText* m_pEnchantLabel = nullptr;
    cText* m_pTypeLabel = nullptr;
    cText* m_pSizeLabel = nullptr;
    std::unique_ptr<cImage> m_pRankImage; // owned here, not by the script: drawn at its own place
    CPelko* m_pModel = nullptr;      // the character manager's local-only partner
    std::unique_ptr<cRenderTex> m_pPreview;
    cGridListBox* m_pMainGrid = nullptr;
    cGridListBox* m_pPartyGrid = nullptr;
    cString m_strIcons;
    CsPoint m_ptPreview;
    CsPoint m_ptUnused;
    CsPoint m_ptIcons;
    CsPoint m_ptRank;
    bool m_bItemsLocked = false;
    int m_nRankState = -1;
};
