#pragma once
// Where the sound manager places the 3D listener each frame (ISoundListener): at the character the
// player's movement control drives, turned with its heading; without one at the game camera's active
// camera, keeping its turn. Installed by the application's install file (AppInstall.cpp).

class ISoundListener;

ISoundListener& GetSoundListenerApp();
