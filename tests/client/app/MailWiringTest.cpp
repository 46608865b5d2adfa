// The mail model and its windows as the running game wires them: the contents factory makes the model
// (content 9), which takes the mail event and binds the cash shop model (content 42), and the start-up
// registration makes the letter (100), the new-mail button (101), the event letter (102) and the
// megaphone (108).
#include "client/network/GamePayloads.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/social/MailContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Makes the mail model through the contents registry, binds it to the cash shop model and sends it
// a mail event, then makes the four mail windows by their type numbers. The fixture starts the
// engine before it installs the windows and takes both down in the opposite order. The model test
// needs the event manager first, then the program contents, then the registry, and the scopes
// release them in reverse.
class MailWiring : public testing::Test
{
protected:
    MailWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindows(); // registers the social windows
    }
    ~MailWiring() override
    {
        // The windows library is removed before the engine it was installed on shuts down.
        app_test::RemoveGameWindows();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(MailWiring, ContentNineIsTheMailModelBoundToTheCashShop)
{
    // Made before the model and destroyed after it. The model receives the event fired below
    // without the test subscribing it.
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_MAIL);
        auto* pModel = dynamic_cast<MailContents*>(kRegistry.GetContents(CONTENTS_MAIL));
        ASSERT_NE(pModel, nullptr);
        // Binding depends on what the registry holds at the time of the call. The mail model is
        // made first to show the refusal, and a failed try does not prevent a later one.
        EXPECT_FALSE(pModel->BindAdapter(&kRegistry)) << "no cash shop yet";
        kRegistry.CreateContents(CONTENTS_NEW_CASHSHOP);
        EXPECT_TRUE(pModel->BindAdapter(&kRegistry));

        // The event carries only the address of the notice, so the data must be of the type the
        // receiver of this event expects.
        sMAIL_NOTICE kNotice;
        kNotice.strSender = L"Ann";
        kNotice.nValue = 7;
        kNotice.strText = L"Hello";
        kEvents.FireEvent(MailContents::kEventMailReceived, &kNotice);
        EXPECT_EQ(pModel->GetMail().strSender, L"Ann") << "the model takes event 283";
        // The notice's nValue arrives as the mail's time.
        EXPECT_EQ(pModel->GetMail().nTime, 7u);
    }
    pProgramContents.reset();
}

TEST_F(MailWiring, TheMailLetterAndMegaphoneWindowsAreRegistered)
{
    const struct
    {
        int nType;
        const char* szName;
    } kWindows[] = {{100, "Mail"}, {101, "MailButton"}, {102, "Letter"}, {108, "Shout"}};
    // Each window is destroyed at the end of its round, before the next one is made.
    for (const auto& kWindow : kWindows) {
        std::unique_ptr<cBaseWindow> pWindow(CreateWindowByType(kWindow.nType, 0));
        // A missing type ends the test here, before the null pointer is used, and the message
        // gives its number.
        ASSERT_NE(pWindow, nullptr) << kWindow.nType;
        EXPECT_EQ(pWindow->GetWindowType(), kWindow.nType);
        EXPECT_EQ(pWindow->GetWindowName(), kWindow.szName);
    }
}

} // namespace
