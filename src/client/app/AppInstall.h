#pragma once
// What the application installs for the program: its implementations of the libraries' upward
// interfaces (the App...Hooks classes, the protocol's ports, the flows' host, the loader's host, the game
// services). The start-up installs the client libraries in layer order, the application last
// (CGameApp::Init), and removes them in reverse (CGameApp::Shutdown); RemoveApp puts back what InstallApp
// replaced.

void InstallApp();
void RemoveApp();

// The application's flows, into the flow registry.
void RegisterAppFlows();

// The factories' step of the start-up (RunGameClient, before the application object exists): every
// library's contents (shell, world, lobby, windows) and the application's flows into their registries.
// The removal puts both registries back as the installation found them.
void InstallClientFactories();
void RemoveClientFactories();

// The text converter, installed apart and before everything else: the start-up reads the command line
// with it long before the libraries are installed (RunGameClient), and it serves until the program ends.
void InstallAppText();
void RemoveAppText();
