#pragma once
// What the rich-text code needs of layers above the UI library: the player's names for the name codes
// of data-table texts and the frame's elapsed seconds for the text cursor's blink. One record of
// function pointers that start-up and the player-data layer fill and tests fill with fakes; an empty
// entry means the service does not exist. Main thread only.

namespace UI {

struct RichTextHooks
{
    // The name of the player's tamer / partner; null (or a null or empty answer): no such character,
    // so its name code is left in the text as it stands.
    const wchar_t* (*pfnTamerName)() = nullptr;
    const wchar_t* (*pfnPartnerName)() = nullptr;

    // The seconds of the frame being drawn. Null: 0, so a text cursor stays in its current phase.
    float (*pfnFrameElapsed)() = nullptr;
};

// The one record; copy it to save and assign it back to restore.
RichTextHooks& GetRichTextHooks();

} // namespace UI
