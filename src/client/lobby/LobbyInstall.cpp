/*
 * Binds each lobby content class to its content id in the contents registry.
 */
#include "client/lobby/LobbyInstall.h"

#include "client/lobby/CServerRelocateContents.h"
#include "client/lobby/CharacterCreateContents.h"
#include "client/lobby/CharacterSelectContents.h"
#include "client/lobby/LoadingContents.h"
#include "client/lobby/LoginContents.h"
#include "client/lobby/LogoContents.h"
#include "client/lobby/SecondPasswordContents.h"
#include "client/lobby/ServerSelectContents.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"

void RegisterLobbyContents()
{
    RegisterContents<LogoContents>(CONTENTS_LOGO);
    RegisterContents<LoginContents>(CONTENTS_LOGIN);
    // These are content ids, not flow ids: the second password is content 3 but flow 4, the server
    // selection the reverse.
    RegisterContents<SecondPasswordContents>(CONTENTS_SECOND_PASSWORD);
    RegisterContents<ServerSelectContents>(CONTENTS_SERVER_SELECT);
    RegisterContents<CharacterSelectContents>(CONTENTS_CHARACTER_SELECT);
    // Two screens, character and pelko creation, share this content id in the screen table, so one
    // registration serves both.
    RegisterContents<CharacterCreateContents>(CONTENTS_CHARACTER_CREATE);
    RegisterContents<LoadingContents>(CONTENTS_LOADING);
    RegisterContents<CServerRelocateContents>(CONTENTS_SERVER_RELOCATE);
}

