#include "client/app/flow/DataTradeCenterScreen.h"

#include "client/windows/event/datatrade/CDataTradeCenter.h"

namespace Flow {

DataTradeCenterScreen::DataTradeCenterScreen() : m_pScene(std::make_unique<CDataTradeCenter>())
{
}

DataTradeCenterScreen::~DataTradeCenterScreen() = default;

bool DataTradeCenterScreen::Setup()
{
    return m_pScene->BindContents();
}

void DataTradeCenterScreen::Load()
{
    m_pScene->Init();
}

void DataTradeCenterScreen::UpdateOverWorld(float fFrameTime, int nMouseResult)
{
    m_pScene->Update(fFrameTime, nMouseResult);
}

void DataTradeCenterScreen::Render3D()
{
    m_pScene->Render();
}

void DataTradeCenterScreen::ResetDevice()
{
    m_pScene->Reset();
}

} // namespace Flow
