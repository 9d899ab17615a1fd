// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Error.h"

#include <QFile>
#include <QString>

#include <string>

namespace velquin {

// What the presenter's commands share to name files and say why something failed.

// The file dialogs' filter for pattern files.
inline constexpr const char* kPatternFilter = QT_TR_NOOP("Text file (*.txt);;All files (*)");

// The path as the system's file functions take it.
inline std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A path from the system's file functions, as the toolkit names it.
inline QString qtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

inline QString messageOf(const Error& error)
{
    return QString::fromStdString(error.message());
}

}  // namespace velquin
