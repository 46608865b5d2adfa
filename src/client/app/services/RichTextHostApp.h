#pragma once
// What the rich text asks of the layers above the UI library that the application answers
// (UI::IRichTextHost): the money display of a money element, made by the windows library's money widget.
// Installed with the other seams at start-up and removed at shutdown.

namespace UI {
class IRichTextHost;
}

// The one implementation, installed by the application's install file (AppInstall.cpp).
UI::IRichTextHost& GetRichTextHostApp();
