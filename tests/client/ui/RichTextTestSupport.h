#pragma once
// The fixture of the rich-text tests: the clickable-control set-up (test font, cursor) with the element
// pools made for each test and destroyed afterwards, so that every test starts from fresh pools and the
// engine memory check at exit covers every element.

#include "ControlTestSupport.h"
#include "client/ui/cString.h"

namespace test {

class RichTextTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        cString::CreateElementPools();
    }
    void TearDown() override
    {
        cString::DestroyElementPools();
        ControlTest::TearDown();
    }

    // A record of the test font at 12 points in the default colour, holding the text.
    cText::sTEXTINFO Info(const wchar_t* pText, int nSize = 12) const
    {
        cText::sTEXTINFO kInfo;
        kInfo.Init(s_pFirstFont, nSize, 0.98f, 0.98f, 0.98f);
        kInfo.SetText(pText);
        return kInfo;
    }
    // The screen pixel of the top-left corner of a text element's quad as last placed.
    static CsPoint QuadCorner(cString::sTEXT* pText)
    {
        const auto akPos = Positions(pText->m_kText.GetSprite()->GetScreenData());
        return {static_cast<int>(akPos[0].x * 1024.0f + 0.5f), static_cast<int>(akPos[0].y * 768.0f + 0.5f)};
    }
};

} // namespace test
