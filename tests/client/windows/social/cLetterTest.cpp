// The event letter: opening it closes the chat line and takes the keyboard focus; the typed text (at
// most 256 characters) is drawn wrapped with the newest row at the bottom; OK celebrates on the tamer
// even on an empty sheet and closes it; closing releases the focus with the text cleared.
#include "MailTestSupport.h"

#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_EffectTable.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/social/ChatContents.h"
#include "client/windows/social/cLetter.h"
#include "pack/PackPathHash.h"
#include "support/ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// Runs the letter against a private effect table and records the chat events it sends, so a test
// can check what the sheet does to the rest of the client. SetUp registers the event handler and
// swaps the global table for the fixture's own. TearDown removes the handler and puts the old
// table back, since both would otherwise point into a destroyed fixture. Typed text reaches the
// sheet through the focused edit box, and the rows follow at the next Update.
class cLetterTest : public MailTest
{
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        if (HasFatalFailure())
            return;
        g_pGameEventMng->AddEvent(kChatEvent, this, &cLetterTest::OnChatLine);
        // The effect table holding the celebration's record.
        ByteWriter kFile;
        kFile.I32(1);
        // The record is keyed by the hash of the effect's name, so the name the letter plays has
        // to be the one hashed here.
        kFile.I32(static_cast<int32_t>(PackPathHash(cLetter::kEffect)));
        kFile.FixedText("table\\event.nif", 260);
        kFile.I32(0).I32(0).F32(1.0f).U32(CsC_EffectObject::AT_FOLLOW);
        kFile.F32(0.0f).F32(0.0f).F32(0.0f);
        // Swapped before the load is asserted, so the old table is already saved for TearDown if
        // the load fails.
        m_pSavedEffects = std::exchange(g_pEffectTable, &m_kEffects);
        ASSERT_TRUE(m_kEffects.LoadFromBytes(kFile.Data()));
    }
    void TearDown() override
    {
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(this);
        MailTest::TearDown();
        // Restored only after the base has torn down, so the fixture's table stays in place
        // throughout that step.
        g_pEffectTable = m_pSavedEffects;
    }
    void OnChatLine(void* pPayload)
    {
        const auto* pLine = static_cast<const sCHAT_MSG*>(pPayload);
        kChatCodes.push_back(pLine->nCode);
        kChatFlags.push_back(pLine->nFlag);
    }
    static cLetter* Open() { return dynamic_cast<cLetter*>(g_pGameIF->OpenWindow(WT_LETTER, 0, 0, false)); }
    int TableEffects() const
    {
        const CsC_EffectProp* pEffects = m_kTamer.GetEffectProp();
        // -1 marks a tamer without effect properties, as distinct from one whose count is 0.
        return pEffects != nullptr ? pEffects->GetTableEffectCount() : -1;
    }

    static constexpr int kChatEvent = 35;
    std::vector<int> kChatCodes;
    std::vector<int> kChatFlags;
    CsC_EffectTable m_kEffects;
    CsC_EffectTable* m_pSavedEffects = nullptr;
};

TEST_F(cLetterTest, OpeningClosesTheChatLineAndTakesTheFocus)
{
    // A second edit box holds the focus and some text first, so that the letter has something to
    // take over.
    cEditBox kOther;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kOther.Init(nullptr, 0, 0, 100, 16, kInfo, false);
    kOther.SetFocus();
    Type(L"chat");
    cLetter* pLetter = Open();
    ASSERT_NE(pLetter, nullptr);
    EXPECT_EQ(kChatCodes, std::vector<int>{ChatContents::KIND_EDIT_ACTIVE});
    EXPECT_EQ(kChatFlags, std::vector<int>{0}) << "the chat line closes";
    EXPECT_EQ(g_pFocusEditBox, pLetter->GetEditBox());
    EXPECT_STREQ(kOther.GetText(), L"") << "the other box lost its text with the focus";
    // That is (357, 198) for the 310 x 372 sheet.
    EXPECT_EQ(pLetter->GetRootClient(), (CsPoint{(1024 - 310) / 2, (768 - 372) / 2}));
}

TEST_F(cLetterTest, TheTextKeeps256CharactersAndTheNewestRowShowsAtTheBottom)
{
    cLetter* pLetter = Open();
    ASSERT_NE(pLetter, nullptr);
    // 44 characters more than the sheet keeps.
    Type(std::wstring(300, L'가'));
    float fFrame = 0.0f;
    pLetter->Update(&fFrame);
    EXPECT_EQ(pLetter->GetEditBox()->GetFullText().size(), 256u);
    const int nRows = pLetter->GetRows().GetSize();
    ASSERT_GT(nRows, 12) << "more rows than one page";
    std::wstring strJoined;
    for (const std::wstring& strRow : RowTexts(pLetter->GetRows()))
        strJoined += strRow;
    // Joining the rows shows that wrapping neither lost nor repeated a character.
    EXPECT_EQ(strJoined, std::wstring(256, L'가'));
    EXPECT_EQ(pLetter->GetScrollBar()->GetRangeMax(), nRows);
    EXPECT_EQ(pLetter->GetScrollBar()->GetCurPos(), pLetter->GetScrollBar()->GetMaxPos()) << "the last row";

    Type(L"");
    // The pointer is compared, not the text: rebuilt rows could read the same but would normally
    // be new objects.
    const cString* pFirst = pLetter->GetRows().GetString(0);
    pLetter->Update(&fFrame);
    EXPECT_EQ(pLetter->GetRows().GetString(0), pFirst) << "an unchanged text keeps its rows";
}

TEST_F(cLetterTest, OkOnAnEmptySheetStillCelebratesAndCloses)
{
    cLetter* pLetter = Open();
    ASSERT_NE(pLetter, nullptr);
    const int nEffects = TableEffects();
    const CsPoint kRoot = pLetter->GetRootClient();
    // 116 + 39 = 155 is the middle of the 310-pixel sheet.
    Click(*pLetter, {kRoot.x + 116 + 39, kRoot.y + 340 + 11});
    EXPECT_EQ(m_kTamer.kAnimations, std::vector<int32_t>{cLetter::kCelebration});
    EXPECT_EQ(TableEffects(), nEffects + 1);
    EXPECT_FALSE(Shown(WT_LETTER));
    EXPECT_EQ(g_pFocusEditBox, nullptr) << "the focus went with the sheet";
    // Starts non-empty, so the check below passes only if GetText really overwrote it with
    // nothing.
    std::wstring strLeft = L"x";
    g_IMEContext.GetText(strLeft);
    EXPECT_TRUE(strLeft.empty()) << "and the text with it";
}

} // namespace
} // namespace test
