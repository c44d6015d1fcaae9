#include "print/IPrintUi.h"

namespace {
IPrintUi *g_ui = nullptr;  // GUI thread only
}

IPrintUi *IPrintUi::instance() { return g_ui; }

void IPrintUi::setInstance(IPrintUi *ui) { g_ui = ui; }
