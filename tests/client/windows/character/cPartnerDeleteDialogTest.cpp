// The stored partner's deletion dialog of the tamer status window: its form by country code, the OK rule,
// its closing and the message box that opens it.
#include "TamerStatusTestSupport.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/common/cMessageBox.h"
#include "support/windows/WindowsTestSupport.h"

#include "base/StringConvert.h"
#include "support/client/FakeStringConverter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

std::wstring LineText(const cStringList& kLines, int n)
{
    const cString* pLine = kLines.GetString(n);
    if (pLine == nullptr)
        return L"<none>";
    std::wstring strText;
    for (const cString::sELEMENT* pElement : pLine->GetElements())
        if (pElement->GetType() == cString::TEXT)
            strText += static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
    return strText;
}

class PartnerDeleteDialogTest : public TamerStatusTest {
protected:
    std::unique_ptr<test::FakeStringConverter> m_pConverter;
    void SetUp() override
    {
        // The converter and the configuration stand before Open() builds the window. TearDown
        // releases them in the reverse order and leaves the base class for last.
        TamerStatusTest::SetUp();
        m_pConverter = std::make_unique<test::FakeStringConverter>();
        m_pConfig = std::make_unique<CServiceConfig>();
        Open();
    }
    void TearDown() override
    {
        m_pConfig.reset();
        m_pConverter.reset();
        TamerStatusTest::TearDown();
    }

    // Reads through m_pWindow, so it may be called only while the window exists. The controls it
    // leads to can be null even when the dialog is open.
    const cPartnerDeleteDialog& Dialog() const { return m_pWindow->GetDeleteDialog(); }
    // The text typed, then the dialog's frame step; whether OK is then enabled.
    bool OkAfterTyping(const wchar_t* szText)
    {
        // Setting the text is not enough: the OK button's state is read after a frame step, which
        // is where the text's length is judged.
        Dialog().GetEditBox()->SetText(szText);
        EXPECT_TRUE(m_pWindow->UpdateDeleteDialog());
        return Dialog().GetOkButton()->IsEnable();
    }

    std::unique_ptr<CServiceConfig> m_pConfig;
    // There is no message key for the password form. Its second line is therefore expected to
    // repeat the title, as the case for country 2 shows.
    UITextTable m_kTexts{{
        {"TAMERVOKAR_PELKO_DELETE_EMAIL_INPUT_TITLE", L"E-mail"},
        {"TAMERVOKAR_PELKO_DELETE_EMAIL_INPUT_MSG", L"Type the e-mail"},
        {"TAMERVOKAR_PELKO_DELETE_PASSWORD_INPUT_TITLE", L"Password"},
        {"TAMERVOKAR_PELKO_DELETE_2nd_PASSWORD_INPUT_TITLE", L"Second password"},
        {"TAMERVOKAR_PELKO_DELETE_2nd_PASSWORD_INPUT_MSG", L"Type the second password"},
        {"TAMERVOKAR_PELKO_DELETE_WORD_INPUT_TITLE", L"Word"},
        {"TAMERVOKAR_PELKO_DELETE_WORD_INPUT_MSG", L"Type #Value# to delete #Value#"},
    }};
};

TEST_F(PartnerDeleteDialogTest, TheCountryCodeShapesTheDialog)
{
    struct sCASE
    {
        int nCountry;
        int nWidth;
        int nMaxLength;
        bool bMasked;
        const wchar_t* szTitle;
        const wchar_t* szMessage;
    };
    // The first form alone is wide and takes 64 characters, while the two password forms are the
    // masked ones. In the word form both #Value# marks are replaced, not just the first.
    const sCASE kCases[] = {
        {1, 383, 64, false, L"E-mail", L"Type the e-mail"},
        {2, 283, 20, true, L"Password", L"Password"},
        {3, 283, 20, true, L"Second password", L"Type the second password"},
        {4, 283, 20, false, L"Word", L"Type Delete to delete Delete"},
    };
    for (const sCASE& kCase : kCases) {
        m_pConfig->SetCountry(kCase.nCountry);
        // Set before each opening, so that the 0 found afterwards must come from the opening
        // itself.
        g_IMEContext.m_bNumbersOnly = 1;
        m_pWindow->OpenDeleteDialog(1);
        const cPartnerDeleteDialog& kDialog = Dialog();
        ASSERT_NE(kDialog.GetBackground(), nullptr) << "country " << kCase.nCountry;
        // Centred across a 1024 pixel screen with integer division: a width of 383 gives x 320,
        // and 283 gives x 370.
        EXPECT_EQ(kDialog.GetPos(), (CsPoint{(1024 - kCase.nWidth) / 2, 150})) << "country " << kCase.nCountry;
        EXPECT_EQ(kDialog.GetBackground()->GetSize(), (CsPoint{kCase.nWidth, 159}));
        ASSERT_NE(kDialog.GetEditBox(), nullptr);
        EXPECT_EQ(kDialog.GetEditBox()->m_nMaxLength, kCase.nMaxLength);
        EXPECT_EQ(kDialog.GetEditBox()->GetInputLabel()->IsMask(), kCase.bMasked);
        EXPECT_EQ(kDialog.GetEditBox()->GetCaret() != nullptr, kCase.nCountry == 1) << "the e-mail field's caret";
        ASSERT_NE(kDialog.GetOkButton(), nullptr);
        EXPECT_FALSE(kDialog.GetOkButton()->IsEnable()) << "OK starts disabled";
        EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 0) << "the numbers-only input mode is cleared";
        EXPECT_EQ(LineText(kDialog.GetLines(), 0), kCase.szTitle);
        EXPECT_EQ(LineText(kDialog.GetLines(), 1), kCase.szMessage);
        EXPECT_TRUE(m_pWindow->IsModal());
        EXPECT_TRUE(m_pWindow->OnEnterKey()) << "the modal query";
        // Needed before the next round, because opening while a dialog is open keeps the old one,
        // and the next country's form would not be built.
        m_pWindow->CloseDeleteDialog();
    }

    // An unknown code still opens the dialog, so IsOpen() is no promise that there are controls.
    // Code that uses the getters has to expect null.
    m_pConfig->SetCountry(5);
    m_pWindow->OpenDeleteDialog(1);
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().GetBackground(), nullptr) << "no controls outside codes 1-4";
    EXPECT_EQ(Dialog().GetOkButton(), nullptr);
    EXPECT_EQ(Dialog().GetLines().GetSize(), 0);
}

TEST_F(PartnerDeleteDialogTest, OkNeedsMoreThanThreeBytesOfCodePage949)
{
    m_pConfig->SetCountry(2);
    m_pWindow->OpenDeleteDialog(0);
    // The limit is on bytes, not characters: three Latin letters fail and four pass, while two
    // Korean characters make four bytes and pass as well.
    EXPECT_FALSE(OkAfterTyping(L"abc"));
    EXPECT_TRUE(OkAfterTyping(L"abcd"));
    // The literal is split because "a" is a hexadecimal digit. Written in one piece, it would be
    // read as part of the \x escape.
    EXPECT_FALSE(OkAfterTyping(L"\xAC00" L"a")) << "a Korean character counts two bytes: 3 in all";
    EXPECT_TRUE(OkAfterTyping(L"\xAC00\xB098"));
    EXPECT_FALSE(OkAfterTyping(L""));
}

TEST_F(PartnerDeleteDialogTest, ASecondOpeningKeepsTheFirstDialogAndItsSlot)
{
    m_pConfig->SetCountry(1);
    m_pWindow->OpenDeleteDialog(1);
    // The second call is ignored rather than queued, so the slot stays 1. To change the slot, the
    // dialog must be closed first.
    m_pWindow->OpenDeleteDialog(2);
    EXPECT_EQ(Dialog().GetSlot(), 1);
}

TEST_F(PartnerDeleteDialogTest, TheCloseButtonClosesItAndTheWindowCapturesTheMouseMeanwhile)
{
    m_pConfig->SetCountry(4);
    m_pWindow->OpenDeleteDialog(0);
    // The point lies far to the left of the dialog, which starts at x 370, so the capture does not
    // depend on the pointer being over it.
    EXPECT_EQ(Mouse({5, 200}, CCursor::NONE), 2) << "the window takes the mouse while the dialog is open";

    cButton* pClose = Dialog().GetCloseButton();
    ASSERT_NE(pClose, nullptr);
    const CsPoint kAt{pClose->GetClient().x + 4, pClose->GetClient().y + 4};
    m_pCursor->SetPos(kAt);
    g_IMEContext.m_bNumbersOnly = 1;
    // A click takes three frame steps: the pointer over the button, the press and the release.
    // Each state needs its own update, or the button would not see the change.
    for (int nState : {int{CCursor::NONE}, int{CCursor::PRIMARY_DOWN}, int{CCursor::PRIMARY_UP}}) {
        m_pCursor->SetButtonState(nState);
        m_pWindow->UpdateDeleteDialog();
    }
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().GetBackground(), nullptr);
    EXPECT_EQ(Dialog().GetLines().GetSize(), 0);
    EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 0);
    EXPECT_FALSE(m_pWindow->OnEnterKey());
}

TEST_F(PartnerDeleteDialogTest, OkWithoutAConnectionOnlyClosesTheDialog)
{
    m_pConfig->SetCountry(2);
    m_pWindow->OpenDeleteDialog(0);
    Dialog().GetEditBox()->SetText(L"abcd");
    // This step enables OK for the four bytes typed. Without it the click below would meet a
    // disabled button.
    m_pWindow->UpdateDeleteDialog();
    // Taken before the click and not to be used after the loop, since closing the dialog drops its
    // controls.
    cButton* pOk = Dialog().GetOkButton();
    m_pCursor->SetPos({pOk->GetClient().x + 10, pOk->GetClient().y + 10});
    for (int nState : {int{CCursor::NONE}, int{CCursor::PRIMARY_DOWN}, int{CCursor::PRIMARY_UP}}) {
        m_pCursor->SetButtonState(nState);
        m_pWindow->UpdateDeleteDialog();
    }
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cData_ServerSync::PARTNER_DELETE))
        << "nothing would ever answer a request no one sent";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(PartnerDeleteDialogTest, BoxTwentyThousandSeventeenOpensTheDialogForItsSlot)
{
    m_pConfig->SetCountry(3);
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", 20017, 2);
    ASSERT_NE(pBox, nullptr);
    // The box carries the partner's slot in this value, and accepting the box opens the dialog for
    // that slot.
    pBox->m_nValue1 = 2;
    pBox->OnOk(true);
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().GetSlot(), 2);
    g_MessageBoxList.CloseAll(false);

    m_pWindow->CloseDeleteDialog();
    m_pWindow->Close(false);
    // Close() and this call together take the window out of the interface. From here on neither
    // m_pWindow nor Dialog() may be used.
    g_pGameIF->DeleteClosedWindows();
    pBox = g_MessageBoxList.ShowBox(L"title", L"text", 20017, 2);
    ASSERT_NE(pBox, nullptr);
    pBox->m_nValue1 = 1;
    // The same box can be accepted when its window is gone. The handler must cope with that and
    // must not create the window.
    pBox->OnOk(true);  // window 52 absent: nothing
    EXPECT_EQ(g_pGameIF->GetWindow(52), nullptr);
    g_MessageBoxList.CloseAll(false);
}

} // namespace
} // namespace test
