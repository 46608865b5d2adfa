#pragma once
// The game's managers the global set-up makes and the teardown frees (GlobalGame.cpp): the pet
// behaviour manager, the character manager with its tables, the NPC manager, the dropped-item manager and
// the scripted talk scenes; the enchant-card scene, made on demand by its flow. Each Create makes its
// manager (and sets it up) only while it is missing; each Release empties it first, frees it and clears
// its pointer, only while it is present. Main thread only.

void CreatePetAI();
void ReleasePetAI();
void CreateCharMng();  // with its tables
void ReleaseCharMng();
void CreateNpcMng();
void ReleaseNpcMng();
void CreateDropItemMng();  // g_pDropItemMng
void ReleaseDropItemMng();
void CreateTalkScene();  // g_pTalkScene, with its sprites
void ReleaseTalkScene();
// The enchant-card scene: bound to its contents and set up (scene mode 3); its release ends it (scene
// mode 0) and frees its sprites first.
void CreateKestCenter();
void ReleaseKestCenter();
