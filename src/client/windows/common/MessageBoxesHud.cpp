#include "client/windows/common/MessageBoxesHud.h"

#include "client/windows/common/MessageBoxValues.h"
#include "client/windows/common/MessagePrint.h"
#include "client/windows/common/cMessageBox.h"

namespace {

// A box with its own text belongs to no message code: no row of the actions names 0.
constexpr int kOwnTextCode = 0;

} // namespace

int MessageBoxesHud::PrintMessage(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5)
{
    return PrintMessageEntry(nCode, P1, P2, P3, P4, P5);
}

void MessageBoxesHud::ShowMessageBox(int32_t nKind, const wchar_t* szTitle, const wchar_t* szText)
{
    g_MessageBoxList.ShowBox(szTitle != nullptr ? szTitle : L"", szText != nullptr ? szText : L"", kOwnTextCode,
                             static_cast<int>(nKind));
}

void MessageBoxesHud::KeepValuesInLastBox(const int32_t* pValues, int nCount)
{
    KeepValuesInNewestBox(pValues, nCount);
}

void MessageBoxesHud::KeepInLastBox(uint32_t nValue, const wchar_t* szText)
{
    KeepValueAndTextInNewestBox(static_cast<int32_t>(nValue), szText);
}

bool MessageBoxesHud::CloseMessageBox(int nCode, bool bRunCancel)
{
    return g_MessageBoxList.CloseBox(nCode, bRunCancel);
}

void MessageBoxesHud::CloseAnsweredBox(int32_t nCode)
{
    g_MessageBoxList.CloseBox(static_cast<int>(nCode), false);
}

bool MessageBoxesHud::IsMessageBoxOpen(int nCode)
{
    return g_MessageBoxList.IsOpen(nCode);
}

int MessageBoxesHud::GetMessageBoxCount()
{
    return g_MessageBoxList.GetCount();
}

void MessageBoxesHud::UpdateMessageBox(float fElapsed)
{
    g_MessageBoxList.CloseLastBox(fElapsed);
}

// The newest box takes every button the manager hands to windows; a press anywhere is used while a box is
// open, a release outside it may answer it.
bool MessageBoxesHud::MessageBoxMouse(int nButton, int x, int y)
{
    if (nButton == BUTTON_LEFT_DOWN)
        return g_MessageBoxList.GetCount() > 0;
    return g_MessageBoxList.OnMouseInput({x, y});
}

bool MessageBoxesHud::MessageBoxEscape()
{
    return g_MessageBoxList.OnEscapeKey();
}

bool MessageBoxesHud::MessageBoxEnter()
{
    return g_MessageBoxList.OnEnterKey();
}

void MessageBoxesHud::DeleteAllMessageBoxes()
{
    g_MessageBoxList.CloseAll(false);
}

MessageBoxesHud& GetMessageBoxesHud()
{
    static MessageBoxesHud s_kMessageBoxes;
    return s_kMessageBoxes;
}
