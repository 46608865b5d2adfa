// Error reports of the Direct3D 10 library: the stored code, the composed text and the renderers'
// shared error text.
#include "engine/d3d10/NiD3D10Error.h"

#include "engine/main/render/NiRendererErrorText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The shared error text is global. It is cleared on both sides of a test so that text from one
// report cannot satisfy or disturb another test.
class NiD3D10ErrorTest : public testing::Test {
protected:
    void SetUp() override { ClearRendererErrorText(); }
    void TearDown() override { ClearRendererErrorText(); }
};

} // namespace

TEST_F(NiD3D10ErrorTest, AnErrorStoresItsCodeAndWritesItsTextWithTheMessage)
{
    NiD3D10Error::ReportError(15, "Error HRESULT = 0x%08X.", 0x80070057u);

    // The text is the prefix, the text for code 15, the formatted message and a newline. Nothing
    // is put between the code's text and the message, hence "object.Error".
    const char* expected = "NiD3D10Renderer ERROR: Error creating input layout object.Error HRESULT = 0x80070057.\n";
    ASSERT_NE(NiD3D10Error::GetInstance(), nullptr);
    EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 15u);
    EXPECT_STREQ(NiD3D10Error::GetInstance()->GetLastErrorMessage(), expected);
    EXPECT_STREQ(GetRendererErrorText(), expected) << "the renderers' shared error text";
}

TEST_F(NiD3D10ErrorTest, AMessageEndingInANewlineGetsNoSecondOne)
{
    // The message already ends in a newline, and the composed text must still end in exactly one.
    NiD3D10Error::ReportError(8, "size %d\n", 12);

    EXPECT_STREQ(GetRendererErrorText(), "NiD3D10Renderer ERROR: Error creating buffer resource.size 12\n");
}

TEST_F(NiD3D10ErrorTest, AnOverlongMessageIsCutToTheBuffersAndEndsInANewline)
{
    const std::string message(3000, 'x');

    NiD3D10Error::ReportError(4, "%s", message.c_str());

    const std::string text = NiD3D10Error::GetInstance()->GetLastErrorMessage();
    // The record's text holds 2047 characters plus the terminator, with the last character given
    // over to the newline. The shared text holds 255, so it is a plain prefix and loses that
    // newline.
    EXPECT_EQ(text.size(), 2047u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::strlen(GetRendererErrorText()), 255u);
    EXPECT_EQ(std::string(GetRendererErrorText()), text.substr(0, 255));
}

TEST_F(NiD3D10ErrorTest, TheCodeTextsEndWithTheMissingText)
{
    EXPECT_STREQ(NiD3D10Error::GetErrorText(0), "No error.");
    EXPECT_STREQ(NiD3D10Error::GetErrorText(17), "Error obtaining buffer from swap chain.");
    // 17 is the last code with its own text. 18 falls past the table and gets the fallback, which
    // ReportError uses too.
    EXPECT_STREQ(NiD3D10Error::GetErrorText(18), "Missing error text.");

    NiD3D10Error::ReportError(18, "%s", "");
    EXPECT_STREQ(GetRendererErrorText(), "NiD3D10Renderer ERROR: Missing error text.\n");
}

TEST_F(NiD3D10ErrorTest, WithoutTheRecordAnErrorStoresNothing)
{
    NiD3D10Error::ReportError(3, "first");
    // Without the record the next report is dropped entirely: it leaves the shared text alone as
    // well, so the text of the first report is still there below.
    NiD3D10Error::Destroy();

    NiD3D10Error::ReportError(15, "second");

    EXPECT_STREQ(GetRendererErrorText(), "NiD3D10Renderer ERROR: Error loading DXGI library.first\n");
    // Puts the record back, since later tests read it through GetInstance.
    NiD3D10Error::Create();
    EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 0u) << "a new record starts with no error";
}

TEST_F(NiD3D10ErrorTest, AWarningChangesNoState)
{
    NiD3D10Error::ReportError(9, "kept");
    const std::string before = GetRendererErrorText();

    // The warning is long as well as harmless: 2000 characters must pass through without touching
    // the stored code or the shared text.
    NiD3D10Error::ReportWarning("%s", std::string(2000, 'w').c_str());

    EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 9u);
    EXPECT_EQ(GetRendererErrorText(), before);
}
