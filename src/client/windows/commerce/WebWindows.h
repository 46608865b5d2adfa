#pragma once
// The web pages' registration: the window class of the web control ("WebCtrl32", with COM started on
// the calling thread) and the web window's creator (99) with the window factory. Called from the commerce
// group's registration at start-up; calling it again changes nothing.
//
// The page opener of our browser stand-in is installed apart, with the application's seams: the stand-in
// hands every page to the shell's one launch routine (LaunchProgram), which opens only plain web addresses.

void RegisterWebWindows();

// Installs the stand-in's page opener (the launch routine); Remove puts back what Install replaced.
void InstallWebPageOpener();
void RemoveWebPageOpener();
