#pragma once
// What the rich-text code needs of the player-data layer above the UI library: the player's names for the
// name codes of data-table texts. The player-data layer installs its implementation (SetRichTextHooks);
// tests install the recording fake. By default there is no such character: the name code is left in the
// text as it stands. Main thread only.

namespace UI {

class RichTextHooks
{
public:
    virtual ~RichTextHooks() = default;

    // The name of the player's tamer / partner; null or empty: no such character.
    virtual const wchar_t* GetTamerName();
    virtual const wchar_t* GetPartnerName();
};

// The installed implementation, or the do-nothing one when none is installed.
RichTextHooks& GetRichTextHooks();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
RichTextHooks* SetRichTextHooks(RichTextHooks* pHooks);

} // namespace UI
