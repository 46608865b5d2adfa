#pragma once
// The server relocation's windows: the page CServerRelocatePage covers the screen, holds the background
// scene of its content (content 35) and shows one of its three sub-pages, the terms (CTermsAndConditionUI),
// what changes (CBeCautiousUI) and the request (CRequestPageUI). Each sub-page is a 1024 x 768 panel centred
// on the real screen with the title and a close button.
//
// The relocation flow creates the page, binds it, builds it when the binding succeeded, feeds it the mouse
// (when no message box is open) and the frame time, draws the scene in its 3D pass and the sub-page in the
// interface pass, and deletes it when it ends (which closes the relocation: CServerRelocateContents::Leave).
//
// Files: CServerRelocatePage.cpp (the page, the sub-pages' shared frame, terms and caution),
// CRequestPageUI.cpp (the request page).

#include "client/lobby/CServerRelocateContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cButton.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UI {
class UIEventMng;
}
class cCheckBox;
class cComboBox;
class cEditBox;

// The frame every sub-page shares: the panel picture, the title and the close button.
class CServerRelocateSubPage : public cScriptUI
{
public:
    static constexpr int kPanelWidth = 1024;
    static constexpr int kPanelHeight = 768;
    static constexpr int kButtonWidth = 128;
    static constexpr int kButtonHeight = 48;
    static constexpr int kButtonY = 711;

    // The controls in their input order; 1 when one of them used the mouse.
    int UpdateMouse();

protected:
    // The panel, its title and its close button.
    void BuildFrame(CServerRelocateContents* pContents);
    // A text of the UI text key at (x, y) inside the panel.
    cText* AddLabel(const char* szKey, int x, int y, float r = 0.98f, float g = 0.98f, float b = 0.98f, int nSize = 11);
    // A labelled 128 x 48 button at (x, 711) that runs the member.
    template <class T>
    cButton* AddPageButton(const char* szKey, int x, T* pOwner, void (T::*pfnMember)(UI::UIEventMng*, void*))
    {
        cButton* pButton = AddLabelledButton(szKey, x);
        pButton->AddEvent(1, pOwner, pfnMember);
        return pButton;
    }
    cButton* AddLabelledButton(const char* szKey, int x);
    void OnClose(UI::UIEventMng* pSender, void* pArgument);

    CServerRelocateContents* m_pContents = nullptr;
    cButton* m_pCloseButton = nullptr;
    // The controls' mouse passes, in input order; each answers whether the mouse was used.
    std::vector<std::function<bool()>> m_kInput;
};

class CTermsAndConditionUI : public CServerRelocateSubPage
{
public:
    void Build(CServerRelocateContents* pContents);
    cCheckBox* GetAgreeBox() const { return m_pAgree; }
    cButton* GetNextButton() const { return m_pNext; }

    void OnAgree(UI::UIEventMng* pSender, void* pArgument); // the next button follows the box
    void OnNext(UI::UIEventMng* pSender, void* pArgument);

private:
    cCheckBox* m_pAgree = nullptr;
    cButton* m_pNext = nullptr;
};

class CBeCautiousUI : public CServerRelocateSubPage
{
public:
    void Build(CServerRelocateContents* pContents);

    void OnBack(UI::UIEventMng* pSender, void* pArgument);
    void OnNext(UI::UIEventMng* pSender, void* pArgument);
};

class CRequestPageUI : public CServerRelocateSubPage, public IUIContentObserver<CServerRelocateContents>
{
public:
    static constexpr const char* kEnableKey = "TAMER_SERVER_RELOCATE_REGISTPAGE_CHANGE_ENABLE";
    static constexpr const char* kDisableKey = "TAMER_SERVER_RELOCATE_REGISTPAGE_CHANGE_DISABLE";

    CRequestPageUI() = default;
    CRequestPageUI(const CRequestPageUI&) = delete;
    CRequestPageUI& operator=(const CRequestPageUI&) = delete;

    void Build(CServerRelocateContents* pContents); // also registers for notifications 1 to 4
    // 1 the chosen server's slot and money, 2 the name answer, 3 the request answer, 4 the name typed.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The server list's servers (item values), in order.
    const std::vector<int>& GetListedServers() const { return m_kListed; }
    cComboBox* GetServerList() const { return m_pServers; }
    cEditBox* GetNameBox() const { return m_pNameBox; }
    cButton* GetCheckNameButton() const { return m_pCheckName; }
    cCheckBox* GetWarehouseBox() const { return m_pWarehouse; }
    cText* GetSlotStatus() const { return m_pSlotStatus; }
    cText* GetNameMessage() const { return m_pNameMessage; }
    // The chosen server's maximum money: a rich-text line holding one money element.
    cString* GetMoney() const { return m_pMoney.get(); }
    bool IsMoneyShown() const { return m_bMoneyShown; }
    cText* GetMoneyPlaceholder() const { return m_pMoneyPlaceholder; }
    // Whether the six controls a sent request locks are locked.
    bool IsLocked() const { return m_bLocked; }

    void RenderScript() override;  // the controls, then the money line

    void OnServerSelected(UI::UIEventMng* pSender, void* pArgument);
    void OnWarehouse(UI::UIEventMng* pSender, void* pArgument);
    void OnNameTyped(UI::UIEventMng* pSender, void* pArgument);
    void OnCheckName(UI::UIEventMng* pSender, void* pArgument);
    void OnBack(UI::UIEventMng* pSender, void* pArgument);
    void OnRequest(UI::UIEventMng* pSender, void* pArgument);

private:
    // A condition row: its strip, title and message; the status text when a key is given.
    cText* AddRow(int y, const char* szTitle, const char* szMessage, const char* szStatus = nullptr,
                  bool bEnabled = true);
    void SetLocked(bool bLocked);

    cComboBox* m_pServers = nullptr;
    cEditBox* m_pNameBox = nullptr;
    cButton* m_pCheckName = nullptr;
    cButton* m_pBack = nullptr;
    cButton* m_pRegister = nullptr;
    cCheckBox* m_pWarehouse = nullptr;
    cText* m_pSlotStatus = nullptr;
    cText* m_pNameMessage = nullptr;
    std::unique_ptr<cString> m_pMoney;
    bool m_bMoneyShown = false;
    cText* m_pMoneyPlaceholder = nullptr;
    std::vector<int> m_kListed;
    bool m_bLocked = false;
    // Notifications 1 to 4 of the content handed to Build.
    ContentsBinding<CServerRelocateContents> m_kNotifications{
        this, NotifyIDRange(CServerRelocateContents::NOTIFY_SERVER, CServerRelocateContents::NOTIFY_NAME_CHANGED)};
};

class CServerRelocatePage : public cScriptUI, public IUIContentObserver<CServerRelocateContents>
{
public:
    CServerRelocatePage() = default;
    // Closes the relocation (CServerRelocateContents::Leave), leaves the content's observers and deletes
    // every part.
    ~CServerRelocatePage() override;
    CServerRelocatePage(const CServerRelocatePage&) = delete;
    CServerRelocatePage& operator=(const CServerRelocatePage&) = delete;

    // Content 35 when it is a CServerRelocateContents; notification 0. True when bound.
    bool BindContents();
    // 0: only the sub-page of that number is shown.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The scene loaded and the camera taken, then the three sub-pages (the terms shown).
    void Build();
    void Update(float fFrameTime); // the scene's frame
    int UpdateMouse();             // the shown sub-page's controls
    void Render3D();               // the scene
    void Render();                 // the shown sub-page

    CServerRelocateContents* GetContents() const { return m_kContents; }
    int GetShownPage() const;
    CTermsAndConditionUI& GetTerms() { return m_kTerms; }
    CBeCautiousUI& GetCaution() { return m_kCaution; }
    CRequestPageUI& GetRequest() { return m_kRequest; }

private:
    void ShowPage(int nPage);

    ContentsBinding<CServerRelocateContents> m_kContents{this, {CServerRelocateContents::NOTIFY_PAGE}};
    CTermsAndConditionUI m_kTerms;
    CBeCautiousUI m_kCaution;
    CRequestPageUI m_kRequest;
};
