#pragma once
// The base of the two views that share the left area of the partner storage window (type 83): the
// partner information view (first tab) and the incubator view (second tab). The storage window builds
// both, keeps one current and calls these operations on it; the views never observe the archive content
// themselves (the window tells them what changed). Every body here does nothing; a view that takes no
// mouse of its own lets the window go on (UpdateView_ForMouse answers 1 only when the view took it).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cScriptUI.h"
#include "client/windows/character/CPelkoArchiveContents.h"

class cWindow;
struct sCHAR_INFO;

class PelkoArchiveSubViewer : public cScriptUI, public IUIContentObserver<CPelkoArchiveContents>
{
public:
    // --- the operations the storage window calls, in slot order ---
    virtual void DeleteView() {}
    virtual void ReleaseView() {}
    // Builds the view's controls with the window's background as parent.
    virtual void CreateView(cWindow* /*pParent*/, int /*nFlag*/) {}
    virtual void UpdateView(float /*fFrameTime*/) {}
    // 1 when the view took the mouse.
    virtual int UpdateView_ForMouse() { return 1; }
    virtual void RenderView() {}
    virtual void ResetDeviceView() {}
    // 0: the party cells lose their selection, 1: the main partner's cell.
    virtual void Deselect(int /*nKind*/) {}
    virtual void DeselectAll() {}
    // The partner the content decided to show (null: none).
    virtual void ShowInfo(const sCHAR_INFO* /*pInfo*/) {}
    virtual void Refresh() {}

    // The views are told by the window, not by the content.
    void Notify(const int& /*nNotifyID*/, ContentsStream& /*kStream*/) override {}

protected:
    // The archive content of the registry (content 39), null when there is none; bound for reading only.
    ContentsBinding<CPelkoArchiveContents> m_kContents{this, {}};
};

// The start of a partner's drag, shared by the storage grid and both views. A press while the content's
// drag flag is clear arms it and is swallowed (true: the press is used up); the press the cursor reports
// when the mouse moves with the button held finds the flag set (false: go on).
bool ArmArchiveDrag(CPelkoArchiveContents& kContents);
// The pick-up: the portrait of the model must exist; the cursor then holds the partner (icon kind 10,
// count 1, the id) and the content's selection is the pick-up alone.
void HoldArchivePelko(CPelkoArchiveContents& kContents, uint32_t nModelID, int nIconId, int nSelectKind,
                      int nSelectValue);
