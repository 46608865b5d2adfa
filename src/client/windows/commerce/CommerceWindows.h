#pragma once
// The commerce group's registration: the window creators of the bags, stores, trade, warehouse, shops
// and web windows with the window factory. The library's install file (InstallWindows) calls it; tests
// call it too. Calling it again changes nothing.

void RegisterCommerceWindows();
