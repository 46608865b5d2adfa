/*
 * Makes and frees single global objects, with each pointer serving as the mark of whether its
 * object exists. A create stores the pointer before running any set-up, and a release clears it
 * only after the emptying and the delete, so code run by those steps can still reach the object
 * through the global. The tests take no lock.
 */
#include "client/app/startup/GameManagers.h"

#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPat_AI_Mng.h"
#include "client/world/scenes/cTalkScene.h"

void CreatePetAI()
{
    // This manager needs no set-up call after construction, unlike the others here.
    if (g_pPatAIMng == nullptr)
        g_pPatAIMng = new CPat_AI_Mng;
}

void ReleasePetAI()
{
    if (g_pPatAIMng == nullptr)
        return;
    g_pPatAIMng->Destroy();
    delete g_pPatAIMng;
    g_pPatAIMng = nullptr;
}

void CreateCharMng()
{
    if (g_pCharMng != nullptr)
        return;
    g_pCharMng = new CCharMng;
    g_pCharMng->InitTables();
}

void ReleaseCharMng()
{
    if (g_pCharMng == nullptr)
        return;
    // Emptied while g_pCharMng is still set, so whatever the clearing runs can use the pointer.
    g_pCharMng->Clear();
    delete g_pCharMng;
    g_pCharMng = nullptr;
}

void CreateNpcMng()
{
    if (g_pNpcObjMng != nullptr)
        return;
    g_pNpcObjMng = new CNpcMng;
    g_pNpcObjMng->Init();
}

void ReleaseNpcMng()
{
    if (g_pNpcObjMng == nullptr)
        return;
    g_pNpcObjMng->Destroy();
    delete g_pNpcObjMng;
    g_pNpcObjMng = nullptr;
}

void CreateDropItemMng()
{
    if (g_pDropItemMng != nullptr)
        return;
    g_pDropItemMng = new CItemTable;
    g_pDropItemMng->InitDefault();
}

void ReleaseDropItemMng()
{
    if (g_pDropItemMng == nullptr)
        return;
    g_pDropItemMng->Destroy();
    delete g_pDropItemMng;
    g_pDropItemMng = nullptr;
}

void CreateTalkScene()
{
    if (g_pTalkScene != nullptr)
        return;
    g_pTalkScene = new cTalkScene;
    g_pTalkScene->Init();
}

void ReleaseTalkScene()
{
    if (g_pTalkScene == nullptr)
        return;
    g_pTalkScene->Release();
    delete g_pTalkScene;
    g_pTalkScene = nullptr;
}

void CreateKestCenter()
{
    if (g_pKestCenter != nullptr)
        return;
    g_pKestCenter = new CKestCenter;
    // The contents are bound first, so that they are in place when Init sets the scene up.
    g_pKestCenter->BindContents();
    g_pKestCenter->Init();
}

void ReleaseKestCenter()
{
    if (g_pKestCenter == nullptr)
        return;
    // The scene is ended before its sprites go, so its exit step still finds them.
    g_pKestCenter->Exit();
    g_pKestCenter->ReleaseSprites();
    delete g_pKestCenter;
    g_pKestCenter = nullptr;
}
