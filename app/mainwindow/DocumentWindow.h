#pragma once
// The document window (CMdiChild) and the host interface it asks of the main window.
//
// Until the view framework offers its document window, a small stand-in with the same
// operations takes its place (standin/): it holds one document and shows its name.

#if __has_include("views/framework/document/MdiChild.h")
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/MdiChild.h"
#else
#include "app/mainwindow/standin/MdiChildStandIn.h"
#endif
