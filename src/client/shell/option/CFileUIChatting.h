#pragma once
// Option 0: the main chat window, element "CHAT" > "MAIN", with its show-other-messages flag.

#include "client/shell/option/COptionUIChat.h"

class CFileUIChatting : public COptionUIChat
{
public:
    CFileUIChatting();

    // "X", "Y", "ExLevel", then "ShowEtc" (0 or 1).
    void Write(TiXmlElement& kElement) const override;
    // A missing "ShowEtc" stores 0.
    bool Read(const TiXmlElement& kElement) override;
    // Size step 2 at (2, screen height - 237), other messages hidden.
    void SetDefaults() override;
};
