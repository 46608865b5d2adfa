// The mail model: an event-item notice is answered and announced but never stored; a mail is stored,
// announced and shows the new-mail button once; confirming answers the server by the mail's type and
// forgets the mail; without a game connection nothing is sent and the mail is still forgotten.
#include "MailTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/windows/social/cMail.h"
#include "client/windows/social/cMailButton.h"
#include "client/windows/system/cAlime.h"

#include <utility>

namespace test {
namespace {

using MailContentsTest = MailTest;

// The real button's creator, counting the buttons it makes.
int s_nButtonsMade = 0;
// The creator that CountedButton passes on to. A plain function cannot capture it, so it must be
// set before the first button is made.
UI::WindowCreator s_pfnButton = nullptr;
cBaseWindow* CountedButton()
{
    ++s_nButtonsMade;
    return s_pfnButton();
}

TEST_F(MailContentsTest, AnEventItemNoticeIsAnsweredAndAnnouncedButNeverStored)
{
    // An ordinary mail is stored first, so that there is something the notice could wrongly
    // overwrite; the alarm count then goes from 1 to 2.
    Receive(L"Admin", 100, L"Hello", 0);
    ASSERT_EQ(AlarmCount(), 1);
    Receive(L"Event", 200, L"`1 gift", 1);
    m_kNet.ExpectNext(protocol::TypeCashStorage, {});
    ASSERT_EQ(AlarmCount(), 2);
    EXPECT_EQ(g_pAlime->GetAt(1)->nWidth, MailContents::kAlarmPlace);
    EXPECT_EQ(m_pModel->GetMail().strSender, L"Admin") << "the stored mail is unchanged";
    EXPECT_EQ(m_pModel->GetMail().strText, L"Hello");
    EXPECT_EQ(m_pModel->GetMail().nTime, 100u);
}

TEST_F(MailContentsTest, TheSecondOfTwoMailsIsKeptAndBothAreAnnounced)
{
    Receive(L"Ann", 10, L"first", 0);
    ASSERT_TRUE(Shown(WT_MAIL_BUTTON));
    // 0x10001 has a bit above the low 16; cut to 16 bits it is 1, which is what the stored type
    // must show.
    Receive(L"Bob", 20, L"second", 0x10001);
    EXPECT_EQ(AlarmCount(), 2);
    EXPECT_EQ(m_pModel->GetMail().strSender, L"Bob");
    EXPECT_EQ(m_pModel->GetMail().strText, L"second");
    EXPECT_EQ(m_pModel->GetMail().nTime, 20u);
    EXPECT_EQ(m_pModel->GetMail().nType, MailContents::TYPE_COMMAND_TEXT) << "the type's low 16 bits";
    EXPECT_TRUE(Shown(WT_MAIL_BUTTON));
    // Receiving two mails sends nothing, as the answer waits until a mail is confirmed.
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(MailContentsTest, TheNewMailButtonOpensOnceWhileItShows)
{
    s_nButtonsMade = 0;
    // Swapped in before the first mail, since the button is made when that mail arrives. Three
    // mails then give three alarms but one button.
    s_pfnButton = UI::RegisterWindowCreator(WT_MAIL_BUTTON, &CountedButton);
    Receive(L"Ann", 1, L"one", 0);
    Receive(L"Ann", 2, L"two", 0);
    Receive(L"Ann", 3, L"three", 0);
    // The real creator goes back before the checks, so later tests do not count through this one.
    UI::RegisterWindowCreator(WT_MAIL_BUTTON, s_pfnButton);
    EXPECT_EQ(s_nButtonsMade, 1);
    EXPECT_TRUE(Shown(WT_MAIL_BUTTON));
    EXPECT_EQ(AlarmCount(), 3);
}

TEST_F(MailContentsTest, ConfirmingAnswersByTheMailsTypeAndForgetsIt)
{
    // Type 0 is answered with the mail request and type 1 with the cash storage request, both with
    // an empty body. Each round ends with an empty mail, so the second case does not depend on the
    // first.
    const std::pair<uint32_t, uint16_t> kCases[] = {{0, protocol::TypeMailRequest}, {1, protocol::TypeCashStorage}};
    for (const auto& [nType, nPacket] : kCases) {
        SCOPED_TRACE(nType);
        Receive(L"Ann", 77, L"text", nType);
        m_pModel->DeleteMail();
        m_kNet.ExpectNext(nPacket, {});
        EXPECT_TRUE(m_pModel->GetMail().strSender.empty());
        EXPECT_TRUE(m_pModel->GetMail().strText.empty());
        EXPECT_EQ(m_pModel->GetMail().nTime, 0u);
        EXPECT_EQ(m_pModel->GetMail().nType, 0u);
    }
}

TEST_F(MailContentsTest, WithoutAGameConnectionTheMailIsForgottenAndNothingSent)
{
    Receive(L"Ann", 77, L"text", 1);
    // Confirming a mail and receiving a notice would each send an answer, so both are done while
    // the pointer is null. It is put back before the marker check, which uses the connection.
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    m_pModel->DeleteMail();
    Receive(L"Event", 5, L"`1 item", 1);
    net::g_pGame = pGame;
    EXPECT_TRUE(m_pModel->GetMail().strText.empty());
    // One alarm comes from the first mail and one from the notice; losing the connection stops the
    // answer, not the announcement.
    EXPECT_EQ(AlarmCount(), 2) << "the notice's alarm still shows";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(MailContentsTest, ThePresentsProductIsReadThroughTheCashShop)
{
    // Both outputs start filled with other values, which shows that a lookup replaces them instead
    // of adding to them.
    std::wstring strName = L"old";
    std::vector<std::pair<uint32_t, int32_t>> kItems = {{1, 1}};
    m_pModel->GetProductItems(kGiftProduct, strName, kItems);
    EXPECT_EQ(strName, L"Gift Set");
    EXPECT_EQ(kItems, kGiftItems);
    m_pModel->GetProductItems(4242, strName, kItems);
    EXPECT_TRUE(strName.empty()) << "an unknown product clears both";
    EXPECT_TRUE(kItems.empty());
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(MailContentsTest, TheServersMailShowsTheButtonAndOkOnTheLetterAnswersIt)
{
    // Covers the whole path, from the packet through the event, the button and the letter to the
    // answer, where the other tests hand the mail in through Receive.
    m_kNet.Deliver(protocol::TypeMailNotice, PayloadBuilder().Str(L"Ann").U32(0).Str(L"Hello"));
    ASSERT_TRUE(Shown(WT_MAIL_BUTTON)) << "message 75 reached the model as event 283";
    EXPECT_EQ(m_pModel->GetMail().strSender, L"Ann");
    EXPECT_EQ(AlarmCount(), 1);

    auto* pButton = Window<cMailButton>();
    ASSERT_NE(pButton, nullptr);
    const CsPoint kButton = pButton->GetRootClient();
    // Click points are offsets from the window's own corner, so the test holds wherever the window
    // opens.
    Click(*pButton, {kButton.x + 30, kButton.y + 20});
    auto* pLetter = Window<cMail>();
    ASSERT_NE(pLetter, nullptr);
    EXPECT_EQ(RowTexts(pLetter->GetRows()).back(), L"Hello");
    const CsPoint kLetter = pLetter->GetRootClient();
    // The OK button's place plus a step inside it: 133 + 39 is 172 across and 407 + 11 is 418
    // down.
    Click(*pLetter, {kLetter.x + 133 + 39, kLetter.y + 407 + 11});
    m_kNet.ExpectNext(protocol::TypeMailRequest, {});
    EXPECT_FALSE(Shown(WT_MAIL));
}

} // namespace
} // namespace test
