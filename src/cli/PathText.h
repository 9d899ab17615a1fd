// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <string>

namespace velquin {

// File names between the system, which keeps them as bytes, and the toolkit's strings. Every
// name from the command line, a dialog, a drop or a folder is carried so that its bytes come out
// as they went in, also those of a name that is not UTF-8 (base/FileNameText.h); the toolkit's
// own conversion would turn them into U+FFFD and name another file.

// The path as the system's file functions take it.
std::string localPath(const QString& path);

// A path from the system's file functions (or a message holding one), as a string.
QString qtPath(const std::string& path);

// The name of the file a path names, without its folder, every byte kept (the toolkit's own
// QFileInfo would pass it through its lossy conversion).
QString fileNameOf(const QString& path);

// The program's arguments as given, each byte kept.
QStringList argumentsOf(int argc, const char* const argv[]);

// A path the toolkit found itself (a file dialog's choice, a dropped file's URL) as the file it
// names: the toolkit lists a folder with names that are not UTF-8 turned into U+FFFD, so where no
// file has that name the folder is looked through for the one name that the toolkit shows so.
std::string chosenPath(const QString& path);

// The file a file:// URL names (a dropped file), from the URL's bytes: the toolkit's
// toLocalFile() would decode a name that is not UTF-8 into another.
std::string localFileOfUrl(const QUrl& url);

// A message as the window shows it (status bar, title): one line in which controls, invisible
// characters and bytes of no character are written by their value, as on stderr.
QString shownLine(const QString& message, std::size_t maxChars);

}  // namespace velquin
