#pragma once
// Option 2: the battle-log window, element "CHAT" > "BATTLE_LOG".

#include "client/shell/option/COptionUIChat.h"

class CFileUIBattleLog : public COptionUIChat
{
public:
    CFileUIBattleLog();

    // Size step 0 at (2, screen height - 407).
    void SetDefaults() override;
};
