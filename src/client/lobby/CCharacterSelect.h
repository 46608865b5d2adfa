#pragma once
// The character selection window: the slot list on the right (one item per slot record, six visible,
// arrows when there are more than five), the selected character's map name as the title, the buttons
// Back, Create, Delete and Start, the delete-confirmation popup, and the selected record's models (which
// the content owns) drawn before the parts.
//
// The selection flow creates it, binds it (notifications 0 to 3) and builds it only when the binding
// succeeded; per frame it calls UpdateMouse, Update, the window's own script, RenderModels and
// RenderParts, and OnKeyMessage for each key message. Unbound, it draws nothing and ignores input. Its
// destructor clears the content's slot records (their models go with it).
//
// The popup's box holds the typed confirmation; for the password kinds 2 and 3 it shows '*' for each
// character, and its text is emptied when the popup closes.
//
// Files: CCharacterSelect.cpp (life, notifications, frame, drawing, actions), CCharacterSelect_build.cpp
// (the layout and the slot items), CCharacterSelect_input.cpp (mouse and keys).

#include "client/lobby/CharacterSelectContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cString.h"

#include <cstdint>
#include <map>

namespace App {
struct sAPP_MESSAGE;
}
namespace UI {
class UIEventMng;
}
class cButton;
class cEditBox;
class cImage;
class cSprite;
class cText;

class CCharacterSelect : public cScriptUI, public IUIContentObserver<CharacterSelectContents>
{
public:
    static constexpr int kVisibleSlots = 6;
    static constexpr int kItemHeight = 84;
    static constexpr int kListWidth = 308;
    static constexpr int kListHeight = 634;
    static constexpr int kListFromRight = 340;
    static constexpr int kPopupWidth = 482;
    static constexpr int kPopupHeight = 288;
    static constexpr int kPopupY = 150;
    static constexpr int kBoxMaxLength = 64;
    static constexpr int kOkMinLength = 4; // the popup's OK needs more than three characters
    static constexpr int kMsgDeleteQuestion = 10041;

    // The controls of one slot item (owned by the item's line).
    struct sSlotWidgets
    {
        cButton* pBackground = nullptr;
        cString::sTEXT* pTamerLabel = nullptr;
        cString::sTEXT* pPelkoLabel = nullptr;
        cString::sTEXT* pMessageLabel = nullptr;
        cString::sIMAGE* pIcon = nullptr;
        cString::sSPRITE* pLock = nullptr;
        cString::sSPRITE* pPlus = nullptr;
    };

    CCharacterSelect() = default;
    // ClearSlots on the content, leaves its observers, then deletes every part's controls.
    ~CCharacterSelect() override;
    CCharacterSelect(const CCharacterSelect&) = delete;
    CCharacterSelect& operator=(const CCharacterSelect&) = delete;

    // Content 5 when it is a CharacterSelectContents; notifications 0 to 3. True when bound.
    bool BindContents();
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- layout (CCharacterSelect_build.cpp) ---
    void Create();
    void CreateMainControls();
    void CreateSlotList();
    void AddSlotItem(const CharacterSelectContents::sSlotInfo& kSlot);
    void UpdateSlotItem(int nSlot, const CharacterSelectContents::sSlotInfo& kSlot);
    void CreatePopup();

    // --- notifications and actions (CCharacterSelect.cpp) ---
    void RefreshSlotItem(int nSlot);
    void OnSelectionChanged(int nSlot);
    void ShowPopup(bool bShow);
    void OnBack(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnCreate(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnDelete(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnStart(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnArrowUp(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnArrowDown(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnListSelect(UI::UIEventMng* pSender, void* pArgument);      // UI event 3
    void OnListSelectSame(UI::UIEventMng* pSender, void* pArgument);  // UI event 4
    void OnPopupText(UI::UIEventMng* pSender, void* pArgument);       // the box's text changed
    void OnPopupCancel(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);
    void OnPopupOk(UI::UIEventMng* pSender = nullptr, void* pArgument = nullptr);

    // --- frame ---
    void Update(float fDeltaTime);
    void RenderModels();
    void RenderParts();

    // --- input (CCharacterSelect_input.cpp) ---
    int UpdateMouse();
    intptr_t OnKeyMessage(const App::sAPP_MESSAGE& kMessage);

    CharacterSelectContents* GetContents() const { return m_kContents; }
    cScriptUI& GetMainPart() { return m_kMain; }
    cScriptUI& GetListPart() { return m_kList; }
    cScriptUI& GetPopupPart() { return m_kPopup; }
    cButton* GetStartButton() const { return m_pStart; }
    cButton* GetBackButton() const { return m_pBack; }
    cButton* GetCreateButton() const { return m_pCreate; }
    cButton* GetDeleteButton() const { return m_pDelete; }
    cButton* GetArrowUp() const { return m_pArrowUp; }
    cButton* GetArrowDown() const { return m_pArrowDown; }
    cButton* GetPopupOk() const { return m_pPopupOk; }
    cButton* GetPopupCancel() const { return m_pPopupCancel; }
    cEditBox* GetPopupBox() const { return m_pPopupBox; }
    cText* GetTitleText() const { return m_pTitle; }
    cText* GetPopupTitle() const { return m_pPopupTitle; }
    cText* GetPopupMessage() const { return m_pPopupMessage; }
    cSprite* GetTopBanner() const { return m_pTopBanner; }
    cSprite* GetSmallBanner() const { return m_pSmallBanner; }
    cListBox* GetSlotList() const { return m_pSlotList; }
    const std::map<int, sSlotWidgets>& GetSlotWidgets() const { return m_kSlotWidgets; }

private:
    void SetSelectedLook(bool bCharacter, const std::wstring& strTitle);

    ContentsBinding<CharacterSelectContents> m_kContents{
        this,
        {CharacterSelectContents::NOTIFY_DELETE_QUESTION, CharacterSelectContents::NOTIFY_DELETED,
         CharacterSelectContents::NOTIFY_SELECTION, CharacterSelectContents::NOTIFY_ADDED}};
    cScriptUI m_kMain;
    cText* m_pTitle = nullptr;          // owned by the main part
    cSprite* m_pTopBanner = nullptr;
    cSprite* m_pSmallBanner = nullptr;
    cButton* m_pStart = nullptr;
    cButton* m_pBack = nullptr;
    cButton* m_pCreate = nullptr;
    cButton* m_pDelete = nullptr;
    cScriptUI m_kList;
    cButton* m_pArrowUp = nullptr;      // owned by the list part
    cButton* m_pArrowDown = nullptr;
    cListBox* m_pSlotList = nullptr;
    cScriptUI m_kPopup;
    cText* m_pPopupTitle = nullptr;     // owned by the popup part
    cText* m_pPopupMessage = nullptr;
    cEditBox* m_pPopupBox = nullptr;
    cButton* m_pPopupCancel = nullptr;
    cButton* m_pPopupOk = nullptr;
    std::map<int, sSlotWidgets> m_kSlotWidgets;
};
