#pragma once
// The naming dialog (window type 92, never made by the window factory): the one text-entry dialog that
// asks the player for a name, at most one at a time (g_pCreateName). Its owner key is its purpose and a
// sub id: the purpose decides the title, the length limit, the name rule and what OK does (partner and
// tamer names, guild founding, invitation and ranks, friend memos, the friend recommendation, the
// evolution store's partner name). Owners drive it through the owner-bound statics (cOwnerBoundDialog)
// with their key; the window manager confirms it with Enter, closes it with Esc and deletes it at its
// teardown (dialog UI::DIALOG_NAMING).
//
// A partner or tamer rename item's slot (the target value) stays locked while the dialog lives; closing
// the dialog without OK unlocks it (the hatching purpose locks nothing). A tamer rename keeps the dialog
// open after its request: the server's answer deletes it.

#include "client/network/port/WindowTypes.h"
#include "client/ui/IInterfaceHost.h"
#include "client/windows/system/cOwnerBoundDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class cButton;
class cEditBox;
struct sINTERFACE_DIALOG_HANDLERS;

class cCreateName : public cOwnerBoundDialog<cCreateName>
{
public:
    static constexpr int kWindowType = WT_CREATE_NAME;
    // RegisterWindow's role: the window manager's dialog (handlers in NamingWindows.cpp).
    static constexpr int kInterfaceDialog = UI::DIALOG_NAMING;
    static sINTERFACE_DIALOG_HANDLERS DialogHandlers();
    static constexpr int kWidth = 174;
    static constexpr int kHeight = 127;

    enum ePURPOSE : int {
        PURPOSE_HATCH = 64,          // the hatching window names its partner
        PURPOSE_PARTNER = 115,       // a partner rename item, or an item that gives a partner
        PURPOSE_TAMER = 116,         // a tamer rename item
        PURPOSE_GUILD = 117,         // guild founding at the NPC
        PURPOSE_INVITE = 118,        // guild invitation by name
        PURPOSE_FRIEND_MEMO = 119,
        PURPOSE_BLOCK_MEMO = 120,
        PURPOSE_RANK_NAME = 121,     // guild rank settings: a rank's name
        PURPOSE_RANK_DUTY = 122,     // guild rank settings: a rank's description
        PURPOSE_RECOMMEND = 125,     // the friend recommendation event
        PURPOSE_STORE_PARTNER = 146, // the evolution exchange store's partner
    };
    enum eCLICK : int { CLICK_NONE = 0, CLICK_OK = 1, CLICK_CLOSE = 2 };

    // Game events the OK actions fire.
    static constexpr int kEventFriendMemo = 133;      // {uint8 list flag, wide text}
    static constexpr int kEventGuildInvite = 238;     // std::wstring: the name
    static constexpr int kEventRankText = 242;        // {int32 rank, wide text, int32 purpose}
    static constexpr int kEventStorePartnerName = 413; // {int32 target, wide name}

    // The payloads of events 133, 242 and 413 (the texts live while the event fires).
    struct sMEMO
    {
        uint8_t bFriendList = 0;  // 1 the friend list, 0 the block list
        const wchar_t* szText = nullptr;
    };
    struct sRANK_TEXT
    {
        int32_t nRank = 0;
        const wchar_t* szText = nullptr;
        int32_t nPurpose = 0;
    };
    struct sSTORE_NAME
    {
        int32_t nTarget = 0;
        const wchar_t* szName = nullptr;
    };

    // What the naming dialog asks of the hatching window (type 64), which implements it beside its
    // window class; the base bodies answer "no hatching window".
    class cHatching
    {
    public:
        // Takes the name and starts hatching.
        virtual void StartHatching(const wchar_t* /*szName*/) {}
        // The item id of the registered backup disk, 0 when none is registered.
        virtual uint32_t GetBackupDisk() const { return 0; }
        // Forgets the registered disk (its button reads "Reg H.Backup" again).
        virtual void ResetBackupDisk() {}

    protected:
        ~cHatching() = default;
    };

    static cCreateName*& Global();

    cCreateName();
    ~cCreateName() override;  // resets the window

    // Null while the window of the key (type = purpose) is shown and disabled; otherwise any dialog is
    // replaced by a new one built by Init. The caller then sets the target value (and, for a partner an
    // item gives, the confirmation flag).
    static cCreateName* NewInstance(int nPurpose, int nSubID, int x, int y);
    // The owner-bound opening calls this with the key and the point.
    void Create(int nPurpose, int nSubID, int x, int y) { Init(nPurpose, nSubID, x, y); }
    using cOwnerBoundDialog<cCreateName>::Create;

    // Builds the dialog at the point: centred for (-1, -1); else 127 pixels above it (33 below when that
    // leaves the screen), and 174 pixels further left when it would pass the right edge.
    void Init(int nPurpose, int nSubID, int x, int y);
    static CsPoint Placement(int x, int y);

    // OK (the button or Enter): the purpose's action. Nothing while the OK button is disabled.
    void OnOk();

    // --- the name rules: each speaks its refusal ---
    static bool CheckPelkoName(const std::wstring& strName);
    static bool CheckTamerName(const std::wstring& strName);
    static bool CheckGuildName(const std::wstring& strName);
    static bool CheckInviteName(const std::wstring& strName);
    // The purpose's title (its dictionary key) and length limit; null and 0 for an unknown purpose.
    static const wchar_t* TitleKey(int nPurpose);
    static int LengthLimit(int nPurpose);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override { ResetWindow(); }
    // Releases the box; unlocks the target slot unless the purpose is hatching or OK was clicked.
    void Destroy() override;
    // While shown: closes (with its sound) once another box took the focus.
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    int GetPurpose() const { return GetOwnerType(); }
    void SetTarget(int nTarget) { m_nTarget = nTarget; }
    int GetTarget() const { return m_nTarget; }
    void SetFromConfirmation(bool bFrom) { m_bFromConfirmation = bFrom; }
    bool IsFromConfirmation() const { return m_bFromConfirmation; }
    int GetClickResult() const { return m_nClick; }
    int GetLengthLimit() const { return m_nLimit; }
    cEditBox* GetEditBox() const { return m_pEditBox.get(); }
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCloseButton() const { return m_pClose; }

private:
    void NamePartner(const std::wstring& strName);
    void RenamePartnerLocally(const std::wstring& strName);
    void RenameTamer(const std::wstring& strName);
    void FoundGuild(const std::wstring& strName);
    void HatchWith(const std::wstring& strName);
    void Recommend(const std::wstring& strName);

    cButton* m_pOk = nullptr;  // owned by the control list
    cButton* m_pClose = nullptr;
    std::unique_ptr<cEditBox> m_pEditBox;
    int m_nLimit = 0;
    int m_nTarget = 0;
    bool m_bFromConfirmation = false;
    int m_nClick = CLICK_NONE;
};

extern cCreateName* g_pCreateName;
