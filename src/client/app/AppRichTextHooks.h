#pragma once
// What the rich text asks of the layers above the UI library that the application answers
// (UI::RichTextHooks): the money display of a money element, made by the windows library's money widget.
// Installed with the other seams at start-up and removed at shutdown.

namespace UI {
class RichTextHooks;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
UI::RichTextHooks& GetAppRichTextHooks();
