#pragma once
// The HUD's own answer to the message-box service (MessageBoxesHud), installed alone for the tests of what
// calls it (the program installs it from the windows library's install file). Remove puts back what
// Install replaced. Header only; main thread only.

#include "client/shell/IMessageBoxes.h"
#include "client/windows/common/MessageBoxesHud.h"

namespace test {

namespace detail {
inline IMessageBoxes*& ReplacedMessageBoxes()
{
    static IMessageBoxes* s_pReplaced = nullptr;
    return s_pReplaced;
}
} // namespace detail

inline void InstallMessageBoxes() { detail::ReplacedMessageBoxes() = SetMessageBoxes(&GetMessageBoxesHud()); }
inline void RemoveMessageBoxes()
{
    SetMessageBoxes(detail::ReplacedMessageBoxes());
    detail::ReplacedMessageBoxes() = nullptr;
}

} // namespace test
