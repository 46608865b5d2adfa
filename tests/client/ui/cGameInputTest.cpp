// The game input: key messages built here go through OnMessage and clicks through Update, with the real
// window manager over stub windows, the recording world and window-manager fakes and the default key
// bindings.
#include "GameInterfaceTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "support/client/FakeCursorHost.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"

#include <windows.h>

#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

// Feeds the game input synthetic key messages and cursor states, then checks what reaches the
// window manager, the event handler and the recording fakes. GameInputTest registers extra window
// creators, default bindings and global modes in SetUp and puts back what it replaced in TearDown.
// Send builds one message and passes it to OnMessage; Down, Up and Press rest on it. Bound keys
// such as C act on the key-up that follows their key-down, while Enter, Escape and movement act on
// the key-down, so tests choose Press or Down to match. GameInputClickTest adds pickable objects
// and runs each click through the cursor and one Update.
template <int N> cBaseWindow* MakeStub()
{
    // A creator takes no arguments, so the type number goes through a static that has to be set
    // before the new; the template gives each number a function of its own.
    StubWindow::s_nNextType = N;
    return new StubWindow;
}

// The window types the game input opens that the manager tests do not register.
const std::pair<int, UI::WindowCreator> kExtraCreators[] = {
    {14, &MakeStub<14>},  {51, &MakeStub<51>},  {53, &MakeStub<53>},   {61, &MakeStub<61>},
    {79, &MakeStub<79>},  {98, &MakeStub<98>},  {106, &MakeStub<106>}, {160, &MakeStub<160>},
};

constexpr int kTamerStatus = WT_TAMER_STATUS;

class GameInputTest : public GameInterfaceTest {
protected:
    // The base goes first, because the lines below write to the resist and event objects it
    // provides.
    void SetUp() override
    {
        GameInterfaceTest::SetUp();
        // RegisterWindowCreator returns the creator it replaces; the pair is kept so that TearDown
        // can put it back and later tests see the earlier table.
        for (const auto& kCreator : kExtraCreators)
            m_kSaved.emplace_back(kCreator.first, UI::RegisterWindowCreator(kCreator.first, kCreator.second));
        m_kBindings.SetDefaults();
        m_kInput.SetBindings(&m_kBindings);
        // Both movement switches start on, so a test that expects no movement has to turn one off
        // itself.
        m_pResist->m_Global.nMoveByKeyboard = 1;
        m_pResist->m_Global.nMoveByMouse = 1;
        m_nSavedPlayMode = g_nPlayMode;
        // Play mode 1 is the ordinary case here; the zone map test switches to 2 for battle.
        g_nPlayMode = 1;
        g_nSceneMode = 0;
        // One handler serves all four events, so m_kFired holds payload values in firing order,
        // not event numbers.
        for (int nEvent : {226, 140, 284, 39})
            m_pEvents->AddEvent(nEvent, this, &GameInputTest::OnEvent);
    }
    void TearDown() override
    {
        g_nSceneMode = 0;
        g_nPlayMode = m_nSavedPlayMode;
        g_dGameTime = 0.0;
        for (const auto& kSaved : m_kSaved)
            UI::RegisterWindowCreator(kSaved.first, kSaved.second);
        GameInterfaceTest::TearDown();
    }

    // A null payload is recorded as -1, which keeps it apart from the 0 recorded for a pointer
    // that is not read. A test must clear m_bIntPayload before pressing a key whose event carries
    // something other than an int.
    void OnEvent(void* pPayload)
    {
        // 226 carries a pointer to an int, 140 a pointer to a null pointer, the others nothing.
        m_kFired.push_back(pPayload == nullptr ? -1 : m_bIntPayload ? *static_cast<int*>(pPayload) : 0);
    }

    // Packs the lParam of a Windows key message: repeat count 1 in the low word, scan code from
    // bit 16, the extended flag in bit 24 and the key's previous state in bit 30. An extended
    // VK_LCONTROL has scan code 0x1D and so gives 0x011D0001.
    static intptr_t KeyData(uint32_t uKey, bool bExtended, bool bRepeat)
    {
        const uint32_t uScan = MapVirtualKeyW(uKey, MAPVK_VK_TO_VSC);
        return static_cast<intptr_t>((uScan << 16) | (bExtended ? 1u << 24 : 0u) | (bRepeat ? 1u << 30 : 0u) | 1u);
    }
    // Calls OnMessage directly, with no window or message queue between, so no WM_CHAR follows a
    // key-down sent here.
    void Send(uint32_t uMessage, uint32_t uKey, bool bExtended = false, bool bRepeat = false)
    {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = uMessage;
        kMessage.wParam = uKey;
        kMessage.lParam = KeyData(uKey, bExtended, bRepeat);
        m_kInput.OnMessage(kMessage);
    }
    void Down(uint32_t uKey, bool bExtended = false) { Send(WM_KEYDOWN, uKey, bExtended); }
    void Up(uint32_t uKey, bool bExtended = false) { Send(WM_KEYUP, uKey, bExtended); }
    // Both halves are needed for a bound key: the key-down sets its press flag and the key-up acts
    // on it.
    void Press(uint32_t uKey)
    {
        Down(uKey);
        Up(uKey);
    }
    bool Shown(int nType, int nSub = 0) const { return g_pGameIF->IsShowWindow(nType, nSub); }
    // How often the manager's Enter confirmed the money dialog.
    int MoneyConfirms() const
    {
        // Counts over the whole call log, so a test that loops over cases has to clear kCalls
        // before each one.
        int nConfirms = 0;
        for (const std::string& kCall : m_kWorld.kCalls)
            nConfirms += kCall == "confirm dialog 0" ? 1 : 0;
        return nConfirms;
    }

    cGameInput& m_kInput = m_kGameInput;
    // The input is given a pointer to these bindings, so they live as long as the fixture and not
    // just during SetUp.
    sMACRO_KEY m_kBindings{};
    FakeWorldView m_kView;
    FakeCameraView m_kCamera;
    FakeCursorHost m_kCursorHost;
    std::vector<int> m_kFired;
    bool m_bIntPayload = true;

private:
    std::vector<std::pair<int, UI::WindowCreator>> m_kSaved;
    int m_nSavedPlayMode = 1;
};

// ---- the modifier ----

struct sMODIFIER_CASE
{
    const char* pcName;
    uint32_t uMessage;
    uint32_t uKey;
    // Sets bit 24 of lParam, by which the right Ctrl and Alt differ from the left ones.
    bool bExtended;
    uint32_t uExpected;
};

// Each modifier key has a bit of its own: Ctrl 1 and 2, Alt 4 and 8, Shift 16 and 32, left before
// right. Ctrl and Alt rows pick the side by the extended flag, Shift rows by the key itself. Shift
// counts only when it comes as an ordinary key-down.
TEST_F(GameInputTest, ModifierIsTheLastModifierKeyPressed)
{
    const sMODIFIER_CASE akCases[] = {
        {"left Shift", WM_KEYDOWN, VK_LSHIFT, false, 16},
        {"right Shift", WM_KEYDOWN, VK_RSHIFT, false, 32},
        {"left Ctrl", WM_KEYDOWN, VK_LCONTROL, false, 1},
        {"right Ctrl (extended)", WM_KEYDOWN, VK_LCONTROL, true, 2},
        {"Alt by system key-down", WM_SYSKEYDOWN, VK_LMENU, false, 4},
        {"right Alt (extended)", WM_SYSKEYDOWN, VK_LMENU, true, 8},
        {"Shift by system key-down", WM_SYSKEYDOWN, VK_LSHIFT, false, 0},
        {"a letter", WM_KEYDOWN, 'C', false, 0},
    };
    for (const sMODIFIER_CASE& kCase : akCases) {
        // No row sends a key-up, so the modifier would carry over; the last two rows expect 0 and
        // would otherwise still read the 8 of right Alt.
        m_kInput.ResetModifier();
        Send(kCase.uMessage, kCase.uKey, kCase.bExtended);
        EXPECT_EQ(kCase.uExpected, m_kInput.GetModifier()) << kCase.pcName;
    }
}

TEST_F(GameInputTest, ReleasingAnyModifierClearsIt)
{
    // Ctrl replaces Shift instead of adding to it: the result is 1, not 17. Releasing Shift then
    // gives 0 although Ctrl was never released.
    Down(VK_LSHIFT);
    Down(VK_LCONTROL);
    EXPECT_EQ(1u, m_kInput.GetModifier()) << "the last one pressed wins";
    Up(VK_LSHIFT);
    EXPECT_EQ(0u, m_kInput.GetModifier());
}

TEST_F(GameInputTest, ScanCodes241And242ChangeNothing)
{
    // The lParam is built by hand, because KeyData would take the scan code from the keyboard
    // layout. Even with VK_SHIFT as the key, these two codes must not count as a modifier.
    for (uint32_t uScan : {241u, 242u}) {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = WM_KEYDOWN;
        kMessage.wParam = VK_SHIFT;
        kMessage.lParam = static_cast<intptr_t>(uScan << 16);
        m_kInput.OnMessage(kMessage);
        EXPECT_EQ(0u, m_kInput.GetModifier()) << uScan;
        EXPECT_FALSE(cGameInput::IsModifierKey(kMessage));
    }
}

TEST_F(GameInputTest, ShiftHeldKeepsTheStatusWindowClosed)
{
    // Shift stays down through the first press of C. A bound key needs the current modifier to
    // equal its own, so the same press works once the release has set it back to 0.
    Down(VK_LSHIFT);
    Press('C');
    EXPECT_FALSE(Shown(kTamerStatus)) << "modifier 16 against the binding's 0";
    EXPECT_TRUE(m_kInput.IsShiftDown());
    Up(VK_LSHIFT);
    Press('C');
    EXPECT_TRUE(Shown(kTamerStatus));
}

TEST_F(GameInputTest, OnlyTheLeftCtrlTogglesTheInterface)
{
    Down(VK_LCONTROL, true);
    Press('Z');
    EXPECT_TRUE(g_pGameIF->IsInterfaceShown()) << "right Ctrl (code 2)";
    Up(VK_LCONTROL, true);
    Down(VK_LCONTROL);
    Press('Z');
    EXPECT_FALSE(g_pGameIF->IsInterfaceShown());
}

// ---- hot keys ----

TEST_F(GameInputTest, StatusKeySwitchesTabThenCloses)
{
    g_pGameIF->OpenWindow(kTamerStatus);
    // Tab 1 is not the one the key asks for, so the first press only moves the open window to tab
    // 0; a press with tab 0 already showing closes it.
    m_kWorld.kTabs[kTamerStatus] = 1;
    Press('C');
    EXPECT_TRUE(Shown(kTamerStatus));
    EXPECT_EQ(0, m_kWorld.kTabs[kTamerStatus]);
    Press('C');
    EXPECT_FALSE(Shown(kTamerStatus));
}

TEST_F(GameInputTest, KeyUpWithoutItsKeyDownDoesNothing)
{
    Up('C');
    EXPECT_FALSE(Shown(kTamerStatus));
}

TEST_F(GameInputTest, ClearedPressFlagsLetNoKeyUpAct)
{
    Down('C');
    // Drops the flag that the key-down set, which leaves the key-up below as one without its
    // key-down.
    m_kInput.ClearPressed();
    Up('C');
    EXPECT_FALSE(Shown(kTamerStatus));
}

TEST_F(GameInputTest, InventoryKeyOpensAndClosesOneWindowPerBag)
{
    // Three bags mean windows with sub-numbers 0 to 2; the check on number 3 shows that opening
    // stops at the count.
    m_kWorld.nBagCount = 3;
    Press('I');
    for (int nBag = 0; nBag < 3; ++nBag) {
        EXPECT_TRUE(Shown(WT_INVENTORY, nBag)) << nBag;
        auto* pBag = dynamic_cast<StubWindow*>(g_pGameIF->GetWindow(WT_INVENTORY, nBag));
        ASSERT_NE(pBag, nullptr);
        EXPECT_EQ(pBag->m_nOpenValue, nBag) << "a bag opens with its index as open value";
    }
    EXPECT_FALSE(Shown(WT_INVENTORY, 3));
    Press('I');
    for (int nBag = 0; nBag < 3; ++nBag)
        EXPECT_FALSE(Shown(WT_INVENTORY, nBag)) << nBag;
}

TEST_F(GameInputTest, ZoneMapKeyClosesTheSmallMapFirstExceptInBattle)
{
    g_pGameIF->OpenWindow(WT_SMALL_MAP);
    Press('M');
    EXPECT_FALSE(Shown(WT_SMALL_MAP));
    EXPECT_TRUE(Shown(WT_ZONE_MAP));

    // Restores the starting state, small map open and zone map closed, so that only the play mode
    // differs in the second half.
    g_pGameIF->CloseWindow(WT_ZONE_MAP);
    g_pGameIF->OpenWindow(WT_SMALL_MAP);
    g_nPlayMode = 2;
    Press('M');
    EXPECT_TRUE(Shown(WT_SMALL_MAP));
    EXPECT_FALSE(Shown(WT_ZONE_MAP));
}

TEST_F(GameInputTest, EventKeysFireTheirEvents)
{
    // T carries a pointer to the int 3 and is pressed while payloads are still read as ints. After
    // the switch F records 0 for its unread pointer, and B and O record -1 for null.
    Press('T');
    m_bIntPayload = false;
    for (uint32_t uKey : {'F', 'B', 'O'})
        Press(uKey);
    EXPECT_EQ((std::vector<int>{3, 0, -1, -1}), m_kFired);
    EXPECT_EQ(1u, m_pEvents->GetHandlerCount(226));
}

TEST_F(GameInputTest, WithTheCashShopShownOnlyItsKeyWorks)
{
    // T and C must leave no trace; the single -1 at the end is the null payload of O.
    g_pGameIF->OpenWindow(WT_CASHSHOP);
    m_bIntPayload = false;
    Press('T');
    Press('C');
    EXPECT_TRUE(m_kFired.empty());
    EXPECT_FALSE(Shown(kTamerStatus));
    Press('O');
    EXPECT_EQ((std::vector<int>{-1}), m_kFired);
}

TEST_F(GameInputTest, HotKeyBlockSilencesEveryKey)
{
    m_pResist->SetHotKeyBlock(true);
    Press('T');
    Press('C');
    // A key-down is enough, since movement does not wait for the key-up. The empty log of move
    // bits shows that the view was told nothing, which a final value of 0 would not.
    Down('W');
    EXPECT_TRUE(m_kFired.empty());
    EXPECT_FALSE(Shown(kTamerStatus));
    EXPECT_TRUE(m_kView.kMoveBits.empty());
}

TEST_F(GameInputTest, EnterGoesToTheManagerOnceNotOnRepeat)
{
    m_kWorld.kDialogs[UI::DIALOG_MONEY] = true;
    Down(VK_RETURN);
    // Bit 30 is set, as Windows does while a key is held, so this message must not confirm a
    // second time.
    Send(WM_KEYDOWN, VK_RETURN, false, true);
    EXPECT_EQ(1, MoneyConfirms());
}

// Enter by who holds the keys: with no edit box focused, and with a game edit box focused (the input is
// diverted, yet its Enter key-down still reaches the manager: a dialog's confirm, the box's line break), the
// manager acts once on the key-down; a control with the Windows focus of its own (the chat's edit) sends its
// Enter by its own route, so the game input leaves it alone.
enum class eENTER_FOCUS { NONE, GAME_EDIT, GAME_EDIT_NEWLINE, OTHER_WINDOW };

struct sENTER_CASE
{
    const char* pcName;
    eENTER_FOCUS eFocus;
    bool bRepeat;
    int nConfirms;
    // The text expected in the input context after Enter; "typed\n" shows that the box took the
    // key as a line break and the dialog did not get it.
    const wchar_t* pcImeText;
};

TEST_F(GameInputTest, EnterReachesTheManagerWhereverTheGameHoldsTheKeys)
{
    const sENTER_CASE akCases[] = {
        {"no edit box focused", eENTER_FOCUS::NONE, false, 1, L""},
        {"a game edit box focused", eENTER_FOCUS::GAME_EDIT, false, 1, L"typed"},
        {"a game edit box focused, auto-repeat", eENTER_FOCUS::GAME_EDIT, true, 0, L"typed"},
        {"a game edit box that takes line breaks", eENTER_FOCUS::GAME_EDIT_NEWLINE, false, 0, L"typed\n"},
        {"another window holds the focus", eENTER_FOCUS::OTHER_WINDOW, false, 0, L""},
    };
    for (const sENTER_CASE& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Confirms are counted from the log and the dialog flag may have changed, so each row
        // starts both afresh.
        m_kWorld.kCalls.clear();
        m_kWorld.kDialogs[UI::DIALOG_MONEY] = true;
        cEditBox kBox;
        HWND hOther = nullptr;
        if (kCase.eFocus == eENTER_FOCUS::GAME_EDIT || kCase.eFocus == eENTER_FOCUS::GAME_EDIT_NEWLINE) {
            kBox.m_bNewLineOnEnter = kCase.eFocus == eENTER_FOCUS::GAME_EDIT_NEWLINE;
            kBox.SetFocus();
            // The context is global and is read back below; known text in it shows whether Enter
            // added a line break or left it alone.
            g_IMEContext.AppendText(L"typed", 5);
        } else if (kCase.eFocus == eENTER_FOCUS::OTHER_WINDOW) {
            // A real window is needed, because this case depends on which window has the Windows
            // focus; the assertion after SetFocus makes sure it was granted.
            hOther = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 64, 64,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            ASSERT_NE(nullptr, hOther);
            SetFocus(hOther);
            ASSERT_EQ(hOther, GetFocus());
        }

        Send(WM_KEYDOWN, VK_RETURN, false, kCase.bRepeat);
        Up(VK_RETURN);

        EXPECT_EQ(kCase.nConfirms, MoneyConfirms());
        std::wstring strText;
        g_IMEContext.GetText(strText);
        EXPECT_EQ(kCase.pcImeText, strText);

        // The box is destroyed at the end of this pass and the context outlives it, so focus and
        // text are given up before the next row.
        kBox.ReleaseFocus(true);
        g_IMEContext.Clear();
        if (hOther != nullptr)
            DestroyWindow(hOther);
    }
}

TEST_F(GameInputTest, EscapeShowsTheHiddenInterfaceElseOpensTheOptionHub)
{
    g_pGameIF->SetInterfaceShown(false);
    // The two key-downs have no key-up between them, yet both have the repeat flag clear and so
    // count as separate presses. The first is used up by showing the interface.
    Down(VK_ESCAPE);
    EXPECT_TRUE(g_pGameIF->IsInterfaceShown());
    EXPECT_FALSE(Shown(WT_MAIN_OPTION));
    Down(VK_ESCAPE);
    EXPECT_TRUE(Shown(WT_MAIN_OPTION)) << "nothing to close";
}

TEST_F(GameInputTest, SlashOpensTheChatInput)
{
    Press(VK_OEM_2);
    ASSERT_EQ(1u, m_kWorld.kChatInputs.size());
    EXPECT_EQ(L"/", m_kWorld.kChatInputs[0]);
}

// ---- movement ----

TEST_F(GameInputTest, MovementKeysSetTheirBits)
{
    const std::pair<uint32_t, uint32_t> akKeys[] = {{'W', 4}, {'A', 1}, {'S', 8}, {'D', 2}};
    for (const auto& [uKey, uBit] : akKeys) {
        // No key is released in this loop, so the bit of the key before is cleared by hand.
        m_kView.uMoveBits = 0;
        Down(uKey);
        EXPECT_EQ(uBit, m_kView.uMoveBits) << static_cast<char>(uKey);
    }
}

TEST_F(GameInputTest, MovementKeyUpClearsItsBitWhateverTheModifier)
{
    // W goes down with modifier 0 and up with modifier 16. If the release had to match the binding
    // as a hot key does, bit 4 would stay set and the movement would go on.
    Down('W');
    Down(VK_LSHIFT);
    Up('W');
    EXPECT_EQ(0u, m_kView.uMoveBits);
}

TEST_F(GameInputTest, NoKeyboardMovementWhenOffOrInAScene)
{
    // Each condition is tried alone: first the switch off outside a scene, then the switch on
    // inside one.
    m_pResist->m_Global.nMoveByKeyboard = 0;
    Down('W');
    m_pResist->m_Global.nMoveByKeyboard = 1;
    g_nSceneMode = 1;
    Down('W');
    EXPECT_TRUE(m_kView.kMoveBits.empty());
}

// ---- clicks in the world ----

class GameInputClickTest : public GameInputTest {
protected:
    void SetUp() override
    {
        GameInputTest::SetUp();
        // The view fake names objects by address, so plain ints serve as objects and the log reads
        // "target monster".
        m_kView.kNames = {{&m_nMonster, "monster"}, {&m_nPartner, "partner"}, {&m_nRider, "rider"},
                          {&m_nItem, "item"}};
    }
    // A left press on the object (null: the ground) at the game time.
    void ClickAt(double dTime, void* pObject, uint32_t uTypeKey)
    {
        g_dGameTime = dTime;
        m_kView.bHit = pObject != nullptr;
        m_kView.kPick = {pObject, uTypeKey};
        // Update reads the button state, so the time, the pick and the button all have to be set
        // before it runs.
        m_pCursor->SetButtonState(CCursor::PRIMARY_DOWN);
        m_kInput.Update(1);
    }
    // Adds up the logs of the view and the camera, so a test need not say which of the two took
    // the call.
    int Count(const char* pcCall) const
    {
        int n = 0;
        for (const std::string& kCall : m_kView.kCalls)
            n += kCall == pcCall ? 1 : 0;
        return n + m_kCamera.Count(pcCall);
    }

    // The keys used here hold a kind from bit 12 up and a number below it: 4 * 4096 + 7 = 16391.
    static constexpr uint32_t kMonsterKey = (4u << 12) | 7u;
    int m_nMonster = 0, m_nPartner = 0, m_nRider = 0, m_nItem = 0;
};

// The limit is strict: a gap of 0.9 s acts, a gap of exactly 1.0 s does not. Both clicks target
// the monster either way. The second row starts at 200, 99.1 s after the last click of the first,
// so the rows cannot pair up.
TEST_F(GameInputClickTest, SecondClickWithinASecondActsOnTheObject)
{
    // {first click, gap, double-click actions}
    const std::tuple<double, double, int> akCases[] = {{100.0, 0.9, 1}, {200.0, 1.0, 0}};
    for (const auto& [dFirst, dGap, nActs] : akCases) {
        m_kView.kCalls.clear();
        ClickAt(dFirst, &m_nMonster, kMonsterKey);
        ClickAt(dFirst + dGap, &m_nMonster, kMonsterKey);
        EXPECT_EQ(nActs, Count("act on monster")) << "gap " << dGap;
        EXPECT_EQ(2, Count("target monster"));
    }
}

TEST_F(GameInputClickTest, RiddenPartnerTargetsItsRider)
{
    // The click on the partner is stored under the rider's key, so the click on the rider 0.5 s
    // later counts as the second one on the same target.
    m_kView.kRiders[&m_nPartner] = {&m_nRider, (2u << 12) | 9u};
    ClickAt(5.0, &m_nPartner, (1u << 12) | 3u);
    EXPECT_EQ(1, Count("target rider"));
    EXPECT_EQ(0, Count("target partner"));
    ClickAt(5.5, &m_nRider, (2u << 12) | 9u);
    EXPECT_EQ(1, Count("act on rider")) << "the rider's id was the last clicked target";
}

TEST_F(GameInputClickTest, DroppedItemWhileRidingShowsAMessage)
{
    m_kView.bRiding = true;
    ClickAt(5.0, &m_nItem, 3u << 12);
    EXPECT_EQ((std::vector<int>{30014}), m_kMessages.kPrinted);
    EXPECT_EQ(0, Count("walk to item"));
    m_kView.bRiding = false;
    // Four seconds after the first click, so this is a fresh single click and not a double one.
    ClickAt(9.0, &m_nItem, 3u << 12);
    EXPECT_EQ(1, Count("walk to item"));
}

TEST_F(GameInputClickTest, GroundClickMovesUnlessAMovementKeyIsHeld)
{
    Down(VK_LSHIFT);
    ClickAt(5.0, nullptr, 0);
    EXPECT_EQ(1, Count("move to ground"));
    EXPECT_EQ(0u, m_kInput.GetModifier()) << "a world click clears the modifier";
    // Sets move bit 4; the next ground click clears it instead of moving, so the count stays at 1.
    Down('W');
    ClickAt(6.0, nullptr, 0);
    EXPECT_EQ(1, Count("move to ground"));
    EXPECT_EQ(0u, m_kView.uMoveBits) << "the click cleared the keyboard bits";
}

TEST_F(GameInputClickTest, ForgottenTargetIsNoDoubleClick)
{
    ClickAt(5.0, &m_nMonster, kMonsterKey);
    // The clicks are 0.5 s apart and would act on the monster if the stored target were still
    // there.
    m_kInput.ForgetTarget(kMonsterKey);
    ClickAt(5.5, &m_nMonster, kMonsterKey);
    EXPECT_EQ(0, Count("act on monster"));
}

TEST_F(GameInputClickTest, RightDragRotatesTheCameraAndWheelZoomsOnce)
{
    // The press point is kept for the drag. Moving to (112, 75) gives a turn of 12 and -5, and the
    // cursor is put back at (100, 80), so the next step is measured from there again.
    m_pCursor->SetPos({100, 80});
    m_pCursor->SetButtonState(CCursor::SECONDARY_DOWN);
    m_kInput.Update(2);
    EXPECT_TRUE(m_kInput.IsRotating());
    EXPECT_FALSE(m_pCursor->IsSystemCursorShown());

    m_pCursor->SetPos({112, 75});
    m_pCursor->SetButtonState(CCursor::SECONDARY_HELD);
    m_kInput.Update(2);
    EXPECT_EQ(1, Count("rotate 12 -5"));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 80}}), m_kCursorHost.kCursorPlaced);

    m_pCursor->SetButtonState(CCursor::SECONDARY_UP);
    m_kInput.Update(2);
    EXPECT_FALSE(m_kInput.IsRotating());
    EXPECT_TRUE(m_pCursor->IsSystemCursorShown());

    // The high word of wParam is the wheel movement, 120 for one notch; the camera receives it
    // with the sign turned. The second Update shows that the movement is used up by the first.
    m_pCursor->OnMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    m_pCursor->SetButtonState(CCursor::NONE);
    m_kInput.Update(2);
    m_kInput.Update(2);
    EXPECT_EQ(1, Count("zoom -120"));
}

// ---- key names ----

struct sNAME_CASE
{
    uint32_t uKey;
    uint32_t uModifier;
    bool bResult;
    const wchar_t* pcText;
};

// Three outcomes: a name after its modifier prefix; false with empty text for a key without a
// name, such as 13; and true with empty text for key 0. Key 0xE9 returns true with the prefix
// alone.
TEST(GameInputKeyName, NamesTable)
{
    const sNAME_CASE akCases[] = {
        {VK_F1, 16, true, L"Sft F1"}, {13, 0, false, L""},     {0, 0, true, L""},
        {145, 0, true, L"ScoLk"},     {222, 0, true, L"'"},    {'A', 2, true, L"RCtl A"},
        {100, 4, true, L"Alt Num4"},  {170, 0, false, L""},    {0xE9, 32, true, L"RSft "},
    };
    sMACRO_KEY kBindings{};
    for (const sNAME_CASE& kCase : akCases) {
        kBindings.aBinding[0].nKey = kCase.uKey;
        kBindings.aBinding[0].nModifier = kCase.uModifier;
        // Starts as "?" so that an empty result proves the function wrote the buffer even when it
        // returned false.
        wchar_t acText[32] = L"?";
        EXPECT_EQ(kCase.bResult, cGameInput::GetKeyName(&kBindings, 0, acText, 32)) << kCase.uKey;
        EXPECT_STREQ(kCase.pcText, acText) << kCase.uKey;
    }
}

TEST(GameInputScreenShot, NameFromTheLocalTime)
{
    // Each part is padded to two digits and the year loses its century: 2009, 7, 3 gives 090703.
    EXPECT_EQ(L"ScreenShot\\090703_120509.jpg", cGameInput::ScreenShotName(2009, 7, 3, 12, 5, 9));
}

} // namespace
} // namespace test
