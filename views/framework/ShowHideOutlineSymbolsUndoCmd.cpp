#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"

#include "storage/IConfig.h"

#include <QCoreApplication>

CShowHideOutlineSymbolsUndoCmd::CShowHideOutlineSymbolsUndoCmd(bool show, IConfig *configuration)
    : m_show(show), m_configuration(configuration) {
    setText(show ? QCoreApplication::translate("CShowHideOutlineSymbolsUndoCmd", "Show outline symbols")
                 : QCoreApplication::translate("CShowHideOutlineSymbolsUndoCmd", "Hide outline symbols"));
}

void CShowHideOutlineSymbolsUndoCmd::apply(bool show) {
    if (m_configuration)
        m_configuration->SetProperty(QStringLiteral("show_outline_syms"), show);
}
