// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/LibraryMessages.h"

#include <QtGlobal>

namespace velquin {

namespace {

QtMessageHandler g_defaultHandler = nullptr;

void keepSeriousOnly(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_defaultHandler(type, context, message);
}

}  // namespace

void quietLibraryMessages()
{
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    g_defaultHandler = qInstallMessageHandler(keepSeriousOnly);
}

}  // namespace velquin
