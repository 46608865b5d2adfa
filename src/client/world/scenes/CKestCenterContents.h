#pragma once
// Content 19: the enchant card scene's content. It holds no data; the scene (CKestCenter) observes it and
// the enchant card flow refreshes it when it begins and ends. The contents registry makes it at start-up.

#include "client/shell/contents/IUIContentSubject.h"

class CKestCenterContents : public IUIContentSubject<CKestCenterContents>
{
public:
    int GetContentsID() const override; // 19
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
};
