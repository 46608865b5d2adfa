/*
 * Stores the target the model sends and lets the frame update act on it. A notification only
 * replaces the stored data; the next Update closes the window when no target window is named, and
 * otherwise places the arrow and advances its animation.
 */
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"

#include "client/shell/event/ContentsStream.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/quest/tutorial/CTutorialContents.h"
#include "client/windows/quest/tutorial/TraceText.h"

#include <string>

namespace {

constexpr const char* kAnimation = "Tutorial\\tutorial_ani.tga";

// A name the indicator file left at its default stands for none.
void DropEmptyName(std::string& strName)
{
    if (strName == sTraceData::kEmptyName)
        strName.clear();
}

} // namespace

cTutorialTraceWindow::cTutorialTraceWindow() : m_kContents(this, {CTutorialContents::NOTIFY_TRACE})
{
    SetWindowName(kWindowName);
}

cTutorialTraceWindow::~cTutorialTraceWindow()
{
    Destroy();
}

bool cTutorialTraceWindow::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cTutorialTraceWindow::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, 0, 0, kWidth, kHeight, false, ANCHOR_NONE, ANCHOR_NONE, false);
    m_pAnimation = new cSpriteAni;
    m_pAnimation->Init(cSpriteAni::PLAY_LOOP, GetRoot(), 0, 0, kWidth, kHeight, kAnimation, nullptr, kFrames, false,
                       kWidth, kHeight, cSpriteAni::SOURCE_CELLS, 0);
    // Eleven frames of 0.1 seconds make one loop last 1.1 seconds.
    m_pAnimation->SetFrameTime(kFrameSeconds);
    AddChildControl(m_pAnimation);
}

void cTutorialTraceWindow::Destroy()
{
    DeleteScript();
    m_pAnimation = nullptr;
}

void cTutorialTraceWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CTutorialContents::NOTIFY_TRACE)
        return;
    // Filling a fresh record keeps values of the previous step from surviving in the new target.
    sTraceData kData;
    TraceText::ReadTarget(kStream, kData);
    DropEmptyName(kData.strWindowName);
    DropEmptyName(kData.strControlName);
    m_kData = kData;
}

void cTutorialTraceWindow::Update(float* pfElapsed)
{
    if (m_kData.strWindowName.empty()) {
        Close(true);
        // Nothing may be placed or animated once the close was asked for.
        return;
    }
    Place();
    // A null elapsed time counts as zero, so the arrow is still placed but its animation stands
    // still.
    UpdateScript(pfElapsed != nullptr ? *pfElapsed : 0.0f);
}
