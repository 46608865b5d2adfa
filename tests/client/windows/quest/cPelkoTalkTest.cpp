// The partner speech editor: the species' speech file it writes and reads, the row being edited and
// what Save, the token buttons, the row clicks and the keys do.
#include "PelkoTalkTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/quest/cPelkoTalk.h"

#include "base/StringFormat.h"

#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace test {
namespace {

// A talk without flags, so none of the token buttons applies to it.
constexpr int32_t kTalk = 11012;
constexpr int32_t kNpcTalk = 11020; // may name an NPC (flag bit 1)

// The codes of the chat lines (game event 35) fired while it lives.
struct ChatLineProbe
{
    // Registers the probe by its own address, so it must stay in place while it lives. The
    // destructor removes it, or the manager would go on calling a dead object.
    ChatLineProbe() { g_pGameEventMng->AddEvent(GE_SYSTEM_MESSAGE, this, &ChatLineProbe::On); }
    ~ChatLineProbe() { g_pGameEventMng->RemoveOwnerEvents(this); }
    void On(void* pPayload) { kCodes.push_back(static_cast<const sCHAT_MSG*>(pPayload)->nCode); }
    std::vector<int32_t> kCodes;
};

// Starts with two talks of different flags and adds helpers for typing, for reading numbers out of
// a saved file and for planting a speech file before the editor opens.
class cPelkoTalkTest : public PelkoTalkTest {
protected:
    void SetUp() override
    {
        PelkoTalkTest::SetUp();
        LoadTalks({{kTalk, 0, L"Quest done", L"A quest is done"}, {kNpcTalk, 2, L"Hello [NPC]", L"Near an NPC"}});
    }
    // The editor's frame after the edit box's text changed.
    static void Type(cPelkoTalk& kEditor, const std::wstring& kText)
    {
        ASSERT_NE(kEditor.GetEditBox(), nullptr);
        kEditor.GetEditBox()->SetText(kText.c_str());
        // Setting the text alone is not enough: the editor picks up the change in its next frame,
        // and the elapsed time of zero keeps that frame from advancing anything.
        float fElapsed = 0.0f;
        kEditor.Update(&fElapsed);
    }
    static int32_t Read32(const std::string& kBytes, size_t nAt)
    {
        int32_t nValue = 0;
        // Copies the bytes because an offset into a string gives no promise of alignment for a
        // direct read.
        std::memcpy(&nValue, kBytes.data() + nAt, sizeof(nValue));
        return nValue;
    }
    void WriteSpeech(const wchar_t* szSpecies, const std::string& kBytes) const
    {
        // The folder has to exist before the stream can create the file. The stream is a temporary
        // and closes at the end of its statement, so the bytes are on hand for the next load;
        // binary mode keeps them unchanged.
        std::filesystem::create_directories(Home() / SpeechFile(szSpecies).parent_path());
        std::ofstream(Home() / SpeechFile(szSpecies), std::ios::binary) << kBytes;
    }
};

// Describes the editor before any row is chosen: no edit box, Save disabled, Enter left to the
// chat, and the chance at its default of 10 out of eleven choices.
TEST_F(cPelkoTalkTest, OpensOnThePartnersSpeciesWithOneRowPerTalk)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->GetWindowName(), "PelkoTalk");
    EXPECT_EQ(pEditor->GetSpeciesID(), static_cast<int32_t>(kSpecies));
    EXPECT_EQ(pEditor->GetSpecies(), L"Agu");
    ASSERT_EQ(pEditor->GetSpeciesCombo()->GetItemCount(), 2) << "every species of the partner's tree";
    ASSERT_EQ(pEditor->GetRows().GetSize(), 2);
    EXPECT_EQ(pEditor->GetRows().GetString(1)->m_anTag[cPelkoTalk::ROW_TALK_ID], kNpcTalk);
    EXPECT_EQ(pEditor->GetRows().GetString(1)->m_anTag[cPelkoTalk::ROW_INDEX], 1);
    EXPECT_EQ(pEditor->GetEditBox(), nullptr);
    EXPECT_FALSE(pEditor->OnEnterKey()) << "without an edit box Enter goes to the chat";
    float fElapsed = 0.0f;
    // The state of the Save button is settled in the frame update, so one frame runs before it is
    // checked.
    pEditor->Update(&fElapsed);
    EXPECT_FALSE(pEditor->GetSaveButton()->IsEnable());
    EXPECT_EQ(pEditor->GetChanceCombo()->GetItemCount(), 11);
    EXPECT_EQ(pEditor->GetChanceCombo()->GetCurSelData(), 10);
}

// The file is an 8 byte head, 256 and 26400, followed by 100 entries of 264 bytes, 26408 in all.
// An entry is a 4 byte id, 128 characters of 2 bytes and a 4 byte chance, so the first one has its
// id at 8, its text at 12 and its chance at 12 + 256 = 268.
TEST_F(cPelkoTalkTest, SaveWritesTheWholeSpeechFileAndReloadingShowsTheLine)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectLine(kTalk);
    EXPECT_EQ(std::wstring(pEditor->GetEditBox()->GetFullText()), L"Quest done") << "the table's line";
    EXPECT_TRUE(pEditor->OnEnterKey()) << "Enter stays with the edit box";
    Type(*pEditor, L"hi");
    std::wstring kLength;
    // The label is a translated format, so the expected text passes through the same translation
    // before the length 2 is filled in.
    FormatW(kLength, TranslateKorToEng(L"%d/120자"), 2);
    EXPECT_EQ(std::wstring(pEditor->GetLengthText()->GetInfo().GetText()), kLength);
    ASSERT_TRUE(pEditor->GetChanceCombo()->SetCurSelData(7));
    pEditor->Save();
    EXPECT_EQ(Printed(), std::vector<int>{cPelkoTalk::kMessageSaved});

    const std::string kBytes = SpeechBytes(L"Agu");
    // Fatal, because the reads below use fixed offsets and would run past the end of a shorter
    // file.
    ASSERT_EQ(kBytes.size(), 26408u);
    EXPECT_EQ(Read32(kBytes, 0), 256);
    EXPECT_EQ(Read32(kBytes, 4), 26400);
    EXPECT_EQ(Read32(kBytes, 8), kTalk);
    // The explicit length of 6 is needed since the text contains zero bytes: two characters and
    // the terminator, each 2 bytes wide.
    EXPECT_EQ(kBytes.substr(12, 6), std::string("h\0i\0\0\0", 6));
    EXPECT_EQ(Read32(kBytes, 268), 7);
    ASSERT_NE(m_pResist->FindTalkEntry(kTalk), nullptr) << "the partner's own species is loaded again";
    EXPECT_EQ(std::wstring(m_pResist->FindTalkEntry(kTalk)->szText), L"hi");

    // Leaving for the other species and coming back replaces the record each time, so the line and
    // the chance seen afterwards were read from the file and are not left over from the edit.
    pEditor->SelectSpecies(static_cast<int32_t>(kAdult));
    EXPECT_EQ(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    pEditor->SelectSpecies(static_cast<int32_t>(kSpecies));
    EXPECT_EQ(pEditor->GetEditRow(), nullptr) << "another species leaves no row selected";
    pEditor->SelectLine(kTalk);
    EXPECT_EQ(std::wstring(pEditor->GetEditBox()->GetFullText()), L"hi");
    EXPECT_EQ(pEditor->GetChanceCombo()->GetCurSelData(), 7);
}

// The two files differ in version number, text and chance but share one layout. With 255 the entry
// is ignored, with 256 it is taken.
TEST_F(cPelkoTalkTest, AFileOfAnotherVersionLoadsAsTheResetRecord)
{
    WriteSpeech(L"Agu", ByteWriter().U32(255).U32(26400).I32(kTalk).FixedWide(L"old", 128).I32(3).Zeros(99 * 264).Str());
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    // Tells the reset record from the file's content: the last entry in the file is zeros, so a
    // chance of 10 can only come from the reset.
    EXPECT_EQ(pEditor->GetRecord().aEntry[99].nChance, 10);

    WriteSpeech(L"Agu", ByteWriter().U32(256).U32(26400).I32(kTalk).FixedWide(L"new", 128).I32(3).Zeros(99 * 264).Str());
    // Reads the replaced file into the editor that is already open.
    pEditor->LoadSpeech();
    ASSERT_NE(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    EXPECT_EQ(pEditor->GetRecord().FindEntry(kTalk)->nChance, 3);
}

// A folder with the file's name makes opening the file for writing fail. The edit must survive in
// the record so that the player can try again, and the partner must keep the speech it had.
TEST_F(cPelkoTalkTest, AFailedWriteShowsNoSuccessAndKeepsTheEdit)
{
    std::filesystem::create_directories(Home() / SpeechFile(L"Agu")); // a folder where the file belongs
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectLine(kTalk);
    Type(*pEditor, L"kept");
    pEditor->Save();
    EXPECT_TRUE(Printed().empty()) << "no message 30182";
    ASSERT_NE(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    EXPECT_EQ(std::wstring(pEditor->GetRecord().FindEntry(kTalk)->szText), L"kept");
    EXPECT_EQ(m_pResist->FindTalkEntry(kTalk), nullptr) << "nothing was reloaded";
}

// Only a save for the partner's own species reloads its speech. The file of the other species is
// written in full, while the partner still knows no line for this talk.
TEST_F(cPelkoTalkTest, SavingAnotherSpeciesLeavesThePartnersSpeech)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectSpecies(static_cast<int32_t>(kAdult));
    pEditor->SelectLine(kTalk);
    Type(*pEditor, L"grown up");
    pEditor->Save();
    EXPECT_EQ(Printed(), std::vector<int>{cPelkoTalk::kMessageSaved});
    EXPECT_EQ(SpeechBytes(L"AguAdult").size(), 26408u);
    EXPECT_EQ(m_pResist->FindTalkEntry(kTalk), nullptr) << "until the partner is set up again";
}

// Fills the 100 entries with ids 1 to 99 and kNpcTalk in the last. kTalk finds neither an entry
// nor a free place, so its edit is dropped, while kNpcTalk is changed where it stands.
TEST_F(cPelkoTalkTest, AFullRecordTakesOnlyTheIdsItHolds)
{
    ByteWriter kFile;
    kFile.U32(256).U32(26400);
    for (int32_t nID = 1; nID <= 100; ++nID)
        kFile.I32(nID == 100 ? kNpcTalk : nID).FixedWide(L"x", 128).I32(10);
    WriteSpeech(L"Agu", kFile.Str());
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectLine(kTalk);
    Type(*pEditor, L"no room");
    pEditor->SelectLine(kNpcTalk);
    Type(*pEditor, L"held");
    pEditor->Save();
    EXPECT_EQ(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    const std::string kBytes = SpeechBytes(L"Agu");
    ASSERT_EQ(kBytes.size(), 26408u);
    // The last entry starts at 8 + 99 * 264 = 26144 and ends with the file at 26408, so the save
    // kept the entry in its place.
    EXPECT_EQ(Read32(kBytes, 8 + 99 * 264), kNpcTalk);
    EXPECT_EQ(kBytes.substr(12 + 99 * 264, 8), std::string("h\0e\0l\0d\0", 8));
}

// The limit is tested before the token is added: 110 characters still accept the five of [NPC] and
// become 115, 111 accept nothing. The buttons follow the flags of the selected talk, here bit 1
// alone.
TEST_F(cPelkoTalkTest, ATokenButtonAppendsItsTokenUpToOneHundredTenCharacters)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    {
        // Lives just for this block, so it records what selecting the line fires and nothing from
        // the typing that follows.
        ChatLineProbe kChat;
        pEditor->SelectLine(kNpcTalk);
        EXPECT_EQ(kChat.kCodes, std::vector<int32_t>{3345}) << "the chat closes its input line for the edit box";
    }
    EXPECT_FALSE(pEditor->GetTokenButton(cPelkoTalk::TOKEN_QUEST)->IsEnable());
    EXPECT_TRUE(pEditor->GetTokenButton(cPelkoTalk::TOKEN_NPC)->IsEnable()) << "the talk's flag bit 1";
    EXPECT_FALSE(pEditor->GetTokenButton(cPelkoTalk::TOKEN_PELKO)->IsEnable());
    EXPECT_FALSE(pEditor->GetTokenButton(cPelkoTalk::TOKEN_SKILL)->IsEnable());

    const std::wstring kText(110, L'a');
    Type(*pEditor, kText);
    pEditor->AppendToken(cPelkoTalk::TOKEN_NPC);
    EXPECT_EQ(std::wstring(pEditor->GetEditBox()->GetFullText()), kText + L"[NPC]");
    Type(*pEditor, kText + L"b");
    pEditor->AppendToken(cPelkoTalk::TOKEN_NPC);
    EXPECT_EQ(std::wstring(pEditor->GetEditBox()->GetFullText()), kText + L"b") << "past 110 characters nothing";
}

// Choosing another row moves the typed text into the record in memory. The file must not appear
// before Save.
TEST_F(cPelkoTalkTest, ClickingAnotherRowKeepsTheEditInTheWindowOnly)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectLine(kTalk);
    Type(*pEditor, L"first edit");
    // The rows are drawn 14 pixels below where the mouse boxes of 29 pixels start: a click on the drawn row.
    const CsPoint kRow = pEditor->GetRowPoint(1);
    // The y offset of 19 lies inside the first 29 pixels of row 1's mouse box, so the click counts
    // for the same row that is drawn there.
    Click(*pEditor, {kRow.x + 20, kRow.y + 14 + 5});
    EXPECT_EQ(pEditor->GetEditTalkID(), kNpcTalk);
    ASSERT_NE(pEditor->GetRecord().FindEntry(kTalk), nullptr);
    EXPECT_EQ(std::wstring(pEditor->GetRecord().FindEntry(kTalk)->szText), L"first edit");
    EXPECT_FALSE(std::filesystem::exists(Home() / SpeechFile(L"Agu"))) << "only Save writes the file";
}

// The edit box and the edited row end separately: losing the focus removes the box in the next
// frame, but row and text stay, so Save still works without a box.
TEST_F(cPelkoTalkTest, LosingTheFocusDropsTheBoxButKeepsTheEditedRow)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SelectLine(kTalk);
    Type(*pEditor, L"typed");
    pEditor->GetEditBox()->ReleaseFocus(false); // another input took the keyboard
    float fElapsed = 0.0f;
    pEditor->Update(&fElapsed);
    EXPECT_EQ(pEditor->GetEditBox(), nullptr);
    // With the box gone Enter goes back to the chat, although a row is still selected.
    EXPECT_FALSE(pEditor->OnEnterKey());
    EXPECT_NE(pEditor->GetEditRow(), nullptr);
    EXPECT_TRUE(pEditor->GetSaveButton()->IsEnable()) << "Save still stores the edited text";
    pEditor->Save();
    EXPECT_EQ(Printed(), std::vector<int>{cPelkoTalk::kMessageSaved});
    EXPECT_EQ(std::wstring(m_pResist->FindTalkEntry(kTalk)->szText), L"typed");
}

TEST_F(cPelkoTalkTest, EscapeClosesTheEditorAndAFlowChangeToo)
{
    cPelkoTalk* pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_TRUE(pEditor->OnEscape());
    EXPECT_FALSE(pEditor->IsShowWindow());
    // Closing only hides the window. It is deleted here so that the next open builds a new editor;
    // the old pointer is dead from this line until it is assigned again.
    g_pGameIF->DeleteClosedWindows();
    pEditor = OpenEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->OnFlowChange();
    EXPECT_FALSE(pEditor->IsShowWindow());
}

} // namespace
} // namespace test
