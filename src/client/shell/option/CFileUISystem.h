#pragma once
// Option 1: the system-message window, element "CHAT" > "SYSTEM".

#include "client/shell/option/COptionUIChat.h"

class CFileUISystem : public COptionUIChat
{
public:
    CFileUISystem();

    // Size step 0 at (2, screen height - 322).
    void SetDefaults() override;
};
