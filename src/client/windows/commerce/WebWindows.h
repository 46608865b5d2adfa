#pragma once
// The web pages' registration: the window class of the web control ("WebCtrl32", with COM started on
// the calling thread) and the web window's creator (99) with the window factory. Called from the commerce
// group's registration at start-up; calling it again changes nothing.
//
// Beside it, the page opener of our browser stand-in, which the library's install file installs: the
// stand-in hands every page to the shell's one launch routine (LaunchProgram), which opens only plain web
// addresses.

class IBrowserPageOpener;

void RegisterWebWindows();

// The stand-in's page opener (the launch routine).
IBrowserPageOpener& GetLaunchPageOpener();
