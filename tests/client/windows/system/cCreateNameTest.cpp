// The naming dialog without a game connection: its placement, the name rules by purpose, the OK actions
// that need no server, the owner key's lifecycle and the slot it keeps locked.
#include "NamingTestSupport.h"

#include "support/TableFileWriter.h"
#include "support/net/game/GameTables.h"

#include "client/table/CsCuidMng.h"

#include "client/shell/ime/CIMEContext.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// The inventory slot the dialogs get as their target. SetUp puts three rename items in it, so a
// test can tell whether one was used up.
constexpr int kSlot = 7;
constexpr uint32_t kRenameItem = 5101;

// The hatching window's stand-in (type 64): the name it was given and a registered backup disk.
class HatchingStub : public cBaseWindow, public cCreateName::cHatching
{
public:
    int GetWindowType() const override { return 64; }
    void Destroy() override {}
    void Create(int) override { BeginCreate(); }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
    void StartHatching(const wchar_t* szName) override { strName = szName; }
    uint32_t GetBackupDisk() const override { return nDisk; }
    void ResetBackupDisk() override { nDisk = 0; }

    // The results are static so that a test can read them without a pointer to the window. They
    // outlive the window for the same reason, and SetUp has to clear them before each test.
    static inline std::wstring strName;
    static inline uint32_t nDisk = 0;
};

class CreateNameTest : public NamingTest
{
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        // Registering returns the creator that was there before. TearDown puts it back, so later
        // tests do not get the stub for type 64.
        m_pfnSavedHatching = UI::RegisterWindowCreator(64, [] () -> cBaseWindow* { return new HatchingStub; });
        HatchingStub::strName.clear();
        HatchingStub::nDisk = 0;
        // The mercenary in place 2 supplies a second taken name besides the partner's, which the
        // duplicate checks must find.
        sCHAR_INFO kMercenary{};
        kMercenary.kType.SetTypeID(32005);
        std::wcscpy(kMercenary.szName, L"Gabumon");
        m_pData->GetTactics().SetRecord(2, kMercenary);
        m_pData->GetInven().SetOpenSlotCount(20);
        m_pData->GetInven().SetSlot(kSlot, Item(kRenameItem, 3));

        // The forbidden words: any name holding "evil".
        CsCuidMng::sNAME_PATTERN kEvil{};
        std::wcscpy(kEvil.szText, L"evil");
        kEvil.nMode = CsCuidMng::MATCH_CONTAINS;
        TableFileSet kFiles;
        kFiles.Add("Cuid\\Cuid.bin",
                   TableFileWriter().PlainSection(std::vector<CsCuidMng::sNAME_PATTERN>{kEvil}).Count(0).Str());
        kFiles.WriteLoose(m_kFolder.Path());
        ASSERT_TRUE(m_kCuid.Load((m_kFolder.Narrow() + "\\Cuid").c_str(), FT_FILE));
        // The global table pointer is swapped for this fixture's table and the old one is kept for
        // TearDown.
        m_pSavedCuid = std::exchange(g_pCuidMng, &m_kCuid);
    }
    void TearDown() override
    {
        // The global pointer is restored before the table is emptied, so it never points at a
        // deleted table's contents.
        g_pCuidMng = m_pSavedCuid;
        m_kCuid.Delete();
        UI::RegisterWindowCreator(64, m_pfnSavedHatching);
        NamingTest::TearDown();
    }

    // Opens the purpose's dialog at the screen's centre with the slot as target, locked as its opener
    // locks it.
    cCreateName* Open(int nPurpose, int nSubID = 0)
    {
        // Both coordinates -1 ask for the centred place. The slot is locked here because the
        // dialog only gives the lock back; taking it is the opener's part.
        cCreateName* pDialog = cCreateName::NewInstance(nPurpose, nSubID, -1, -1);
        EXPECT_NE(pDialog, nullptr);
        if (pDialog != nullptr) {
            pDialog->SetTarget(kSlot);
            m_pData->LockPos(kSlot);
        }
        // Codes printed while opening are thrown away, so a test's expected list holds only what
        // the confirmation printed.
        TakePrinted();
        return pDialog;
    }
    // Types the text into the focused box and confirms with Enter.
    void TypeAndEnter(const wchar_t* szText)
    {
        // The text is set through the input context and does not pass as single keys. That lets a
        // test confirm a name longer than the edit box's limit, such as the 15 letters tried for a
        // guild.
        g_IMEContext.SetInputMode(true, 64, szText);
        UI::GetInterfaceHost().ConfirmDialog(UI::DIALOG_NAMING);
    }
    // A closed dialog stays in memory until an update or a mouse pass deletes it, so the pointer
    // alone does not tell whether it is open.
    static bool IsOpen() { return g_pCreateName != nullptr && g_pCreateName->IsShowWindow(); }
    // The owner's frame: the dialog's update, which deletes a closed dialog.
    static void OwnerFrame(int nPurpose, int nSubID = 0) { cCreateName::UpdateInstance(nPurpose, nSubID); }
    // A primary click on a button of the dialog, as its owner's mouse pass sees it.
    void ClickButton(cButton* pButton, int nPurpose)
    {
        ASSERT_NE(pButton, nullptr);
        Click(Centre(*pButton), [nPurpose] { return cCreateName::UpdateInstanceMouse(nPurpose, 0); });
    }
    bool SlotLocked() const { return m_pData->IsLockedPos(kSlot); }

    UI::WindowCreator m_pfnSavedHatching = nullptr;
    CsCuidMng m_kCuid;
    CsCuidMng* m_pSavedCuid = nullptr;
};

TEST_F(CreateNameTest, TheDialogStandsAboveThePointOrBelowItAndInsideTheScreen)
{
    struct sCASE
    {
        int x, y;
        CsPoint kPlace;
    };
    const sCASE kCases[] = {
        {-1, -1, {425, 320}},  // centred: (1024 - 174) / 2, (768 - 127) / 2
        {10, 300, {10, 173}},
        {10, 100, {10, 133}},  // 100 - 127 leaves the screen: 33 below the point
        {924, 300, {750, 173}}, // 924 + 174 passes 1024: 174 further left
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.x << ", " << kCase.y);
        // The computed place and the place of a real dialog are both checked, so the two cannot
        // drift apart. Each new dialog in the loop replaces the one before it.
        EXPECT_EQ(cCreateName::Placement(kCase.x, kCase.y), kCase.kPlace);
        cCreateName* pDialog = cCreateName::NewInstance(cCreateName::PURPOSE_INVITE, 0, kCase.x, kCase.y);
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(pDialog->GetRootClient(), kCase.kPlace);
        EXPECT_EQ(pDialog->GetRootSize(), (CsPoint{cCreateName::kWidth, cCreateName::kHeight}));
    }
}

TEST_F(CreateNameTest, ItTakesTheFocusClosesTheChatInputAndLimitsTheNameByPurpose)
{
    // A second edit box plays the chat input: it has the focus and some text, and the dialog must
    // take the one and clear the other.
    cEditBox kChat;
    kChat.Init(nullptr, 0, 0, 100, 20, cText::sTEXTINFO(), false);
    kChat.SetFocus();
    kChat.SetText(L"typed");
    // Lines recorded during the setup are dropped, so the single line counted below comes from the
    // dialog's opening.
    m_pRecorder->kChatLines.clear();

    cCreateName* pDialog = Open(cCreateName::PURPOSE_GUILD);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(g_pFocusEditBox, pDialog->GetEditBox());
    EXPECT_STREQ(kChat.GetText(), L"") << "the box that had the focus lost its text";
    ASSERT_EQ(m_pRecorder->kChatLines.size(), 1u);
    EXPECT_EQ(m_pRecorder->kChatLines[0].nCode, 3345);
    EXPECT_EQ(m_pRecorder->kChatLines[0].nFlag, 0);
    EXPECT_EQ(g_IMEContext.m_bCloseCandidateWindow, 1);

    // The limits belong to the purposes: a guild name (117) may have 14 characters, memos (119 and
    // 120) 23, and the rank's longer text (122) 21. The raw numbers also hold the constants'
    // values in place.
    const struct
    {
        int nPurpose;
        int nLimit;
    } kLimits[] = {{64, 12}, {115, 12}, {116, 12}, {117, 14}, {118, 12}, {119, 23},
                   {120, 23}, {121, 12}, {122, 21}, {125, 12}, {146, 12}};
    for (const auto& kCase : kLimits) {
        SCOPED_TRACE(kCase.nPurpose);
        cCreateName* pNext = cCreateName::NewInstance(kCase.nPurpose, 0, -1, -1);
        ASSERT_NE(pNext, nullptr);
        EXPECT_EQ(pNext->GetEditBox()->m_nMaxLength, kCase.nLimit);
        EXPECT_EQ(pNext->GetTexts().size(), 1u) << "the title";
    }
    // Deleting the dialog must undo what opening did to the input context and leave no focus
    // pointer to the deleted edit box.
    cCreateName::DeleteInstance();
    EXPECT_EQ(g_IMEContext.m_bCloseCandidateWindow, 0);
    EXPECT_EQ(g_pFocusEditBox, nullptr);
}

// Each case opens a fresh dialog, confirms one name and compares the whole list of printed codes,
// so an extra or missing message fails as well as a wrong one.
TEST_F(CreateNameTest, EachPurposeRefusesTheNamesItsRuleRefuses)
{
    // Gives the tamer's label a guild text that the guild rule can find. The case "crest" is
    // refused although the label says "Crest", so letter case does not matter there.
    m_pSeam->kTamerLabel.SetGuildName(L"Crest");
    struct sCASE
    {
        int nPurpose;
        const wchar_t* szName;
        std::vector<int> kCodes;
        bool bOpen;
    };
    // One name can fare differently by purpose: "ab" prints 10021 for 115 and nothing for 116, yet
    // both dialogs stay open. A refused guild name prints its reason and then 10024. "Evil1" shows
    // that the forbidden pattern ignores letter case, and "devils" that it also counts inside a
    // word.
    const sCASE kCases[] = {
        {115, L"ab", {10021}, true},
        {115, L"ab!c", {10029}, true},
        {115, L"GABUMON", {10025}, true},       // a mercenary's name in other letter case
        {115, L"koromon", {10025}, true},       // the partner's own name
        {146, L"Koromon", {10025}, true},
        {64, L"Gabumon", {10025}, true},
        {116, L"TAICHI", {10022}, true},
        {116, L"ab", {}, true},                 // too short: refused without a word
        {116, L"a b c", {10029}, true},
        {117, L"abcdefghijklmno", {10021, 10024}, true},
        {117, L"crest", {30121, 10024}, true},  // the guild text on the tamer's label
        {117, L"가나다", {30154}, false},       // Hangul only passes the guild rule
        {118, L"Taichi", {11101}, true},
        {118, L"Yamato", {}, false},            // without a game connection nothing is sent
        {115, L"evilone", {10029}, true},       // a forbidden word
        {116, L"Evil1", {10029}, true},
        {117, L"devils", {10029, 10024}, true},
        {118, L"devil", {10029}, true},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.nPurpose << " " << testing::PrintToString(std::wstring(kCase.szName)));
        ASSERT_NE(Open(kCase.nPurpose), nullptr);
        TypeAndEnter(kCase.szName);
        // The printed list is taken even when it should be empty, so no code leaks into the next
        // case.
        EXPECT_EQ(TakePrinted(), kCase.kCodes);
        EXPECT_EQ(IsOpen(), kCase.bOpen);
        // Every case ends without a dialog, whether the name was refused or taken.
        cCreateName::DeleteInstance();
    }
    EXPECT_EQ(m_pEvents->Fired(), std::vector<int>{}) << "the invitation needs the game server";
}

TEST_F(CreateNameTest, TheGuildFoundingBoxKeepsTheNameForItsConfirmation)
{
    // Lets code 30154 put up its box, which the test then inspects. Without this there would be no
    // last box to read.
    m_kOpensBox = {30154};
    ASSERT_NE(Open(cCreateName::PURPOSE_GUILD), nullptr);
    TypeAndEnter(L"Wings");
    EXPECT_EQ(TakePrinted(), std::vector<int>{30154});
    EXPECT_EQ(m_kTextArguments, std::vector<std::wstring>{L"Wings"}) << "the name is the box's argument";
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    // The dialog is closed at this point, so the box has to hold its own copy of the name for the
    // later confirmation.
    EXPECT_STREQ(pBox->m_szCallerText, L"Wings");
    EXPECT_FALSE(IsOpen());
}

TEST_F(CreateNameTest, BusyPlayersNeitherRenameTheTamerNorFoundAGuild)
{
    // An open message box is enough to count as busy. The name itself would pass, so 30024 can
    // only come from that check, and the dialog stays open for another try.
    g_MessageBoxList.ShowBox(L"", L"", 1234, 1);
    for (int nPurpose : {116, 117}) {
        SCOPED_TRACE(nPurpose);
        ASSERT_NE(Open(nPurpose), nullptr);
        TypeAndEnter(L"Yamato");
        EXPECT_EQ(TakePrinted(), std::vector<int>{30024});
        EXPECT_TRUE(IsOpen());
    }
    // The boxes are closed first, so that the partner's battle is the only reason left for the
    // refusal.
    g_MessageBoxList.CloseAll(false);
    m_pSeam->kSeam.kInBattle[&m_pSeam->kPartner] = true;
    ASSERT_NE(Open(116), nullptr);
    TypeAndEnter(L"Yamato");
    EXPECT_EQ(TakePrinted(), std::vector<int>{30024});
    // A refused rename must not leave a pending item request behind.
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cData_ServerSync::QUEST_ITEM));
}

TEST_F(CreateNameTest, MemosRankTextsAndTheStoresPartnerNameAreHandedOnAsEvents)
{
    struct sSEEN
    {
        int nEvent;
        int nValue;
        std::wstring strText;
        int nPurpose;
    };
    std::vector<sSEEN> kSeen;
    // The payload's type depends on the event number, so each branch casts to its own struct. The
    // texts are copied into strings at once, because the payload need not live longer than the
    // event.
    m_pEvents->inspectors.push_back([&kSeen](int nEvent, void* pPayload) {
        if (nEvent == 133) {
            const auto* pMemo = static_cast<const cCreateName::sMEMO*>(pPayload);
            // The flag is stored as a number: 1 for the friend list, 0 for the block list.
            kSeen.push_back({nEvent, pMemo->bFriendList, pMemo->szText, 0});
        } else if (nEvent == 242) {
            const auto* pRank = static_cast<const cCreateName::sRANK_TEXT*>(pPayload);
            kSeen.push_back({nEvent, pRank->nRank, pRank->szText, pRank->nPurpose});
        } else if (nEvent == 413) {
            const auto* pName = static_cast<const cCreateName::sSTORE_NAME*>(pPayload);
            kSeen.push_back({nEvent, pName->nTarget, pName->szName, 0});
        }
    });
    // The order of the cases fixes the order in which the events are seen; the indexes below rely
    // on it.
    const struct
    {
        int nPurpose;
        const wchar_t* szText;
    } kCases[] = {{119, L"best pal"}, {120, L"pest"}, {121, L"Elder"}, {122, L"keeps watch"}, {146, L"Agumon"}};
    for (const auto& kCase : kCases) {
        ASSERT_NE(Open(kCase.nPurpose), nullptr);
        TypeAndEnter(kCase.szText);
        EXPECT_FALSE(IsOpen()) << kCase.nPurpose;
        cCreateName::DeleteInstance();
    }
    // A fatal check, because the lines after it read entries 0 to 4.
    ASSERT_EQ(kSeen.size(), 5u);
    EXPECT_EQ(kSeen[0].nEvent, 133);
    EXPECT_EQ(kSeen[0].nValue, 1) << "the friend list";
    EXPECT_EQ(kSeen[0].strText, L"best pal");
    EXPECT_EQ(kSeen[1].nValue, 0) << "the block list";
    EXPECT_EQ(kSeen[2].nEvent, 242);
    // Open gives every dialog the slot number 7 as its target, and the rank event carries that
    // number as the rank.
    EXPECT_EQ(kSeen[2].nValue, kSlot) << "the rank is the target value";
    EXPECT_EQ(kSeen[2].strText, L"Elder");
    EXPECT_EQ(kSeen[2].nPurpose, 121);
    EXPECT_EQ(kSeen[3].nPurpose, 122);
    EXPECT_EQ(kSeen[4].nEvent, 413);
    EXPECT_EQ(kSeen[4].nValue, kSlot);
    EXPECT_EQ(kSeen[4].strText, L"Agumon");
}

// An empty name does nothing and keeps the dialog open. The tamer's own name is refused with
// 30499, also without closing, which is why the test can type again into the same dialog. "taichi"
// passes, since this rule compares letter case, unlike the tamer rename that refuses "TAICHI".
TEST_F(CreateNameTest, TheRecommendationIgnoresAnEmptyNameAndRefusesTheOwnExactly)
{
    ASSERT_NE(Open(cCreateName::PURPOSE_RECOMMEND, 1), nullptr);
    TypeAndEnter(L"");
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_TRUE(IsOpen());
    TypeAndEnter(L"Taichi");
    EXPECT_EQ(TakePrinted(), std::vector<int>{30499});
    EXPECT_TRUE(IsOpen());
    TypeAndEnter(L"taichi");  // not the same name for this rule
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_FALSE(IsOpen());
}

TEST_F(CreateNameTest, TheHatchingWindowGetsTheNameAndARegisteredDiskComesBack)
{
    // The disk's item id has to be in the item table, as the dialog makes an inventory item from
    // the bare id the hatching window reports.
    GameTables kTables({{9101, 9001, L"Backup disk"}}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    // The hatching window must exist before the name is confirmed; type 64 gives the stub here.
    ASSERT_NE(g_pGameIF->OpenWindow(64), nullptr);
    HatchingStub::nDisk = 9101;
    ASSERT_NE(Open(cCreateName::PURPOSE_HATCH), nullptr);
    TypeAndEnter(L"Tsunomon");
    EXPECT_EQ(HatchingStub::strName, L"Tsunomon");
    EXPECT_EQ(HatchingStub::nDisk, 0u) << "the registration was reset";
    EXPECT_FALSE(IsOpen());
    // The slots are counted to the end instead of stopping at the first hit, so a disk given back
    // twice would be noticed.
    int nFound = 0;
    for (int i = 0; i < 20; ++i) {
        const cItemData* pSlot = m_pData->GetInven().GetSlot(i);
        if (pSlot != nullptr && pSlot->GetId() == 9101) {
            EXPECT_EQ(pSlot->GetCount(), 1u);
            ++nFound;
        }
    }
    EXPECT_EQ(nFound, 1);
    EXPECT_TRUE(SlotLocked()) << "the hatching purpose never unlocks the target";
}

// With no connection the dialog closes and frees the slot, but all else stays: the three items,
// the partner's old name and its animations.
TEST_F(CreateNameTest, WithoutAServerAPartnerRenameOnlyGivesTheSlotBack)
{
    ASSERT_NE(Open(cCreateName::PURPOSE_PARTNER, 50), nullptr);
    TypeAndEnter(L"Gomamon");
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(SlotLocked());
    EXPECT_EQ(m_pData->GetInven().GetSlot(kSlot)->GetCount(), 3u) << "nothing is used up";
    EXPECT_STREQ(m_pSeam->kPartner.GetName(), L"Koromon");
    EXPECT_TRUE(m_pSeam->kPartner.kAnimations.empty());
    // The close sound may or may not have been recorded, so both are accepted; a second sound
    // would mean that a rename effect was played.
    EXPECT_TRUE(m_kHost.kPlayed.empty() || m_kHost.kPlayed.size() == 1u) << "at most the close sound";
}

TEST_F(CreateNameTest, ClosingARenameWithoutOkUnlocksItsSlotButHatchingLocksNothing)
{
    // The close button.
    ASSERT_NE(Open(cCreateName::PURPOSE_PARTNER), nullptr);
    // One mouse pass handles the click, closes the dialog and deletes it, so the pointer is
    // already null afterwards.
    ClickButton(g_pCreateName->GetCloseButton(), cCreateName::PURPOSE_PARTNER);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(g_pCreateName, nullptr) << "the closed dialog was deleted";
    EXPECT_FALSE(SlotLocked());
    // Esc through the window manager.
    ASSERT_NE(Open(cCreateName::PURPOSE_TAMER), nullptr);
    EXPECT_TRUE(UI::GetInterfaceHost().DialogExists(UI::DIALOG_NAMING));
    // This way only the closed state and the free slot are checked, not the deletion, which is
    // left to the owner's update.
    UI::GetInterfaceHost().CloseDialog(UI::DIALOG_NAMING);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(SlotLocked());
    // Hatching.
    ASSERT_NE(Open(cCreateName::PURPOSE_HATCH), nullptr);
    UI::GetInterfaceHost().CloseDialog(UI::DIALOG_NAMING);
    // Hatching leaves the lock to its opener. An unlock by the dialog would free a slot that the
    // hatching window still counts on.
    EXPECT_TRUE(SlotLocked());
}

TEST_F(CreateNameTest, AnotherBoxTakingTheFocusClosesTheDialogAtItsNextUpdate)
{
    ASSERT_NE(Open(cCreateName::PURPOSE_INVITE), nullptr);
    // A first frame while the dialog has the focus must leave it alone; only then does the closing
    // below prove that the lost focus was the cause.
    OwnerFrame(cCreateName::PURPOSE_INVITE);
    ASSERT_NE(g_pCreateName, nullptr);
    cEditBox kOther;
    kOther.Init(nullptr, 0, 0, 100, 20, cText::sTEXTINFO(), false);
    // Taking the focus alone does not close the dialog. The loss is noticed at the next update,
    // which closes and deletes it in one go.
    kOther.SetFocus();
    EXPECT_TRUE(IsOpen());
    OwnerFrame(cCreateName::PURPOSE_INVITE);
    EXPECT_EQ(g_pCreateName, nullptr) << "closed and deleted by the owner's frame";
    // Deleting the dialog must clear the focus only if it is its own; the other box keeps what it
    // took.
    EXPECT_EQ(g_pFocusEditBox, &kOther);
}

TEST_F(CreateNameTest, OneDialogAtATimeAndNoneForAHeldOwner)
{
    ASSERT_NE(Open(cCreateName::PURPOSE_INVITE), nullptr);
    // A new dialog replaces the open one even for another purpose. Calls with the old owner's key
    // then find nothing: the deletion returns false and the mouse pass 0.
    cCreateName* pRank = cCreateName::NewInstance(cCreateName::PURPOSE_RANK_NAME, 0, -1, -1);
    ASSERT_NE(pRank, nullptr);
    EXPECT_EQ(g_pCreateName, pRank);
    EXPECT_FALSE(cCreateName::DeleteInstanceOf(cCreateName::PURPOSE_INVITE, 0)) << "the invitation is gone";
    EXPECT_EQ(cCreateName::UpdateInstanceMouse(cCreateName::PURPOSE_INVITE, 0), 0);

    // A stranger's mouse pass deletes a dialog that is closed.
    pRank->Close(false);
    EXPECT_EQ(cCreateName::UpdateInstanceMouse(cCreateName::PURPOSE_INVITE, 0), 0);
    EXPECT_EQ(g_pCreateName, nullptr);

    // The hatching window, shown but disabled, holds its key.
    cBaseWindow* pOwner = g_pGameIF->OpenWindow(cCreateName::PURPOSE_HATCH);
    ASSERT_NE(pOwner, nullptr);
    pOwner->SetEnableWindow(false);
    // The refusal needs the owner shown, disabled and asked for with sub id 0. Sub id 1 gets its
    // dialog meanwhile, and sub id 0 gets one again as soon as the window is enabled, so callers
    // have to expect null.
    EXPECT_EQ(cCreateName::NewInstance(cCreateName::PURPOSE_HATCH, 0, -1, -1), nullptr);
    EXPECT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_HATCH, 1, -1, -1), nullptr) << "another sub id";
    pOwner->SetEnableWindow(true);
    EXPECT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_HATCH, 0, -1, -1), nullptr);
    // The result tells whether there was a dialog to delete, so a second call is harmless and
    // returns false.
    EXPECT_TRUE(cCreateName::DeleteInstance());
    EXPECT_FALSE(cCreateName::DeleteInstance());
}

} // namespace
} // namespace test
