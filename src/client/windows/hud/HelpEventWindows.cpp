#include "client/windows/hud/HelpEventWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/windows/hud/cHelpText.h"
#include "client/windows/hud/cHelpTextBtn.h"

namespace {

template <class T> cBaseWindow* Make()
{
    return new T;
}

} // namespace

void RegisterHelpEventWindows()
{
    UI::RegisterWindowCreator(cBGSprite::kWindowType, &Make<cBGSprite>);
    UI::RegisterWindowCreator(cHelpText::kWindowType, &Make<cHelpText>);
    UI::RegisterWindowCreator(cHelpTextBtn::kWindowType, &Make<cHelpTextBtn>);
}
