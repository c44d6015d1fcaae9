#pragma once
// The document window (CMdiChild) and the host interface it asks of the main window.

#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/MdiChild.h"
