// The deletion dialog's OK against the loopback game server: what packet 1042 carries by edition, the
// slots the request can name and the one deletion that may wait at a time.
#include "client/shell/CServiceConfig.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/InterfaceResources.h"
#include "client/windows/character/cPartnerDeleteDialog.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/ByteWriter.h"
#include "support/TempDir.h"
#include "support/engine/TestRenderer.h"
#include "support/net/game/GameConnection.h"

#include "base/StringConvert.h"
#include "support/client/FakeStringConverter.h"

#include <windows.h>

#include <memory>
#include <string>

namespace {

constexpr uint16_t kDeletePacket = 1042;

// Converts to the Korean code page in two calls, the first measuring and the second writing. Empty
// input leaves the output as it was.
void WideToCp949(const std::wstring& in, std::string& out)
{
    if (in.empty())
        return;
    // The source length is passed explicitly, so the measured size holds no terminator and the
    // string gets exactly the text's bytes.
    const int nLength = WideCharToMultiByte(949, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, nullptr, nullptr);
    out.assign(static_cast<size_t>(nLength), '\0');
    WideCharToMultiByte(949, 0, in.data(), static_cast<int>(in.size()), out.data(), nLength, nullptr, nullptr);
}

// Runs the dialog on a ready game connection with its own player data, renderer and an empty
// interface folder, and restores the globals afterwards.
class PartnerDeleteSend : public test::ReadyGameConnectionTest {
protected:
    std::unique_ptr<test::FakeStringConverter> m_pConverter;
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        m_strSavedPath = GetInterfacePath();
        SetInterfacePath(m_kFolder.Narrow().c_str());
        m_spRenderer = new test::TestRenderer();
        // The shared sprite properties are created once the renderer exists and deleted before it
        // is released.
        cSprite::CreateSharedProperties();
        m_pConverter = std::make_unique<test::FakeStringConverter>();
        m_pSavedData = std::exchange(g_pDataMng, &m_kData);
    }
    void TearDown() override
    {
        // The dialog closes first, while the player data, converter and renderer are still in
        // place.
        m_kDialog.Close();
        g_pDataMng = m_pSavedData;
        m_pConverter.reset();
        cSprite::DeleteSharedProperties();
        m_spRenderer = nullptr;
        SetInterfacePath(m_strSavedPath.c_str());
        ReadyGameConnectionTest::TearDown();
    }

    // Opens the dialog for the slot, types the text and confirms.
    void Confirm(int nSlot, const std::wstring& strText)
    {
        m_kDialog.Open(nSlot);
        // A failure here returns from Confirm only. The calling test goes on and then fails at the
        // packet it expects.
        ASSERT_NE(m_kDialog.GetEditBox(), nullptr);
        m_kDialog.GetEditBox()->SetText(strText.c_str());
        m_kDialog.Confirm();
        // Closed after each attempt, sent or refused, so that the next call opens the dialog
        // afresh for its own slot.
        m_kDialog.Close();
    }
    // True from the moment the request is sent until RecvServer reports its answer.
    bool Waiting() { return m_kData.GetServerSync().IsPending(cData_ServerSync::PARTNER_DELETE); }

    CServiceConfig m_kConfig;
    test::TempDir m_kFolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    std::string m_strSavedPath;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    cPartnerDeleteDialog m_kDialog;
};

TEST_F(PartnerDeleteSend, TheSecondPasswordTravelsAsItsDigestWithTheSlotPlusOne)
{
    m_kConfig.SetCountry(3);
    m_kConfig.SetServiceType(3);
    m_kConfig.SetPasswordKind(3);
    // Checks the precondition: without the digest the packet would carry the typed text, and the
    // comparison below would fail for the wrong reason.
    ASSERT_TRUE(m_kConfig.UsesPasswordDigest());
    Confirm(1, L"abcd");
    // Slot 1 travels as 2, and the four typed characters are replaced by a text of 32.
    ExpectNext(kDeletePacket, test::ByteWriter().U8(2).ShortText("e2fc714c4727ee9395f324cd2e7f331f").Data());
    EXPECT_TRUE(Waiting());
}

TEST_F(PartnerDeleteSend, TheWordAndALongKoreanEMailTravelWhole)
{
    m_kConfig.SetCountry(4);
    m_kConfig.SetServiceType(1);
    m_kConfig.SetPasswordKind(1);
    Confirm(0, L"Delete");
    ExpectNext(kDeletePacket, test::ByteWriter().U8(1).ShortText("Delete").Data());
    // Answers the first deletion; while it is pending the second Confirm would be refused.
    m_kData.GetServerSync().RecvServer(cData_ServerSync::PARTNER_DELETE, 0);

    // Only the country changes here; the service type and password kind stay at 1.
    m_kConfig.SetCountry(1);
    const std::wstring strKorean(64, L'\xAC00');
    std::string strBytes;
    WideToCp949(strKorean, strBytes);
    // Guards the test's own data: only a text of the full 128 bytes shows that nothing is cut on
    // the way.
    ASSERT_EQ(strBytes.size(), 128u) << "64 characters of two bytes";
    Confirm(2, strKorean);
    ExpectNext(kDeletePacket, test::ByteWriter().U8(3).ShortText(strBytes).Data());
}

TEST_F(PartnerDeleteSend, ASlotTheRequestCannotNameSendsNothing)
{
    m_kConfig.SetCountry(4);
    m_kConfig.SetPasswordKind(1);
    // Slots 0 to 2 go out as 1 to 3 in these tests. Slot 3 is refused silently, with no packet, no
    // pending request and no message.
    Confirm(3, L"Delete");
    ExpectNothingBeforeMarker();
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(PartnerDeleteSend, ASecondDeletionWaitsForTheFirstAnswer)
{
    m_kConfig.SetCountry(4);
    m_kConfig.SetPasswordKind(1);
    Confirm(0, L"Delete");
    ExpectNext(kDeletePacket, test::ByteWriter().U8(1).ShortText("Delete").Data());
    Confirm(1, L"Delete");
    ExpectNothingBeforeMarker();
    // The refusal is told to the player by one message, and the first request stays pending.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{10004});

    m_kData.GetServerSync().RecvServer(cData_ServerSync::PARTNER_DELETE, 0);  // the protocol's answer
    EXPECT_FALSE(Waiting());
    // The same call that was refused above now goes out, so the pending request was the only
    // obstacle.
    Confirm(1, L"Delete");
    ExpectNext(kDeletePacket, test::ByteWriter().U8(2).ShortText("Delete").Data());
}

} // namespace
