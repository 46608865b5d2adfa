#pragma once
// The social group's registration: the window creators of the friend list, chat, mail, guild, shout and
// party windows with the window factory. The library's install file (InstallWindows) calls it; tests
// call it too. Calling it again changes nothing.

void RegisterSocialWindows();
