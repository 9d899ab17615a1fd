// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/PathText.h"

#include "base/FileNameText.h"
#include "base/ShownText.h"
#include "session/ExportPlan.h"

#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace velquin {

namespace {

// lstat looks at the name itself, so a link whose target is gone still counts as existing.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The one entry of `folder` that the toolkit names `name`, if there is exactly one.
std::optional<std::string> entryNamed(const std::string& folder, const QString& name)
{
    std::optional<std::string> found;
    std::error_code error;
    // The error_code forms are used so that an unreadable folder ends the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error), end;
         !error && entries != end; entries.increment(error)) {
        const std::string entry = entries->path().filename().string();
        // The entry goes through the toolkit's own lossy decoding here, as that is the form in
        // which `name` came; qtPath would keep the bytes and never match.
        if (QString::fromLocal8Bit(entry) != name)
            continue;
        if (found)
            return std::nullopt;  // two names look alike: none is taken for the other
        found = entry;
    }
    return found;
}

}  // namespace

std::string localPath(const QString& path)
{
    return fileNameFromUtf16(path.toStdU16String());
}

QString qtPath(const std::string& path)
{
    return QString::fromStdU16String(fileNameAsUtf16(path));
}

QString fileNameOf(const QString& path)
{
    return qtPath(fileNameOfPath(localPath(path)));
}

QStringList argumentsOf(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << qtPath(argv[i]);
    return arguments;
}

std::string chosenPath(const QString& path)
{
    const std::string bytes = localPath(path);
    // Only a path that holds U+FFFD and reaches nothing needs the search; any other is returned as
    // it stands.
    if (bytes.empty() || exists(bytes) || !path.contains(QChar::ReplacementCharacter))
        return bytes;
    // Each part of the path may be a name the toolkit could not decode: found one by one.
    const QStringList parts = path.split(QLatin1Char('/'));
    // The split leaves an empty first part for a leading slash, so the root is set here. Empty
    // parts are skipped below: "/a//b" becomes "/a/b".
    std::string resolved = path.startsWith(QLatin1Char('/')) ? "/" : "";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty())
            continue;
        std::string name = localPath(part);
        const std::string folder = resolved.empty() ? "." : resolved;
        // A name that really contains U+FFFD exists under its own bytes and is kept. Where no
        // single entry matches, the part also stays as it was, and the caller's file access then
        // reports the failure.
        if (part.contains(QChar::ReplacementCharacter) && !exists(resolved + name))
            if (auto found = entryNamed(folder, part))
                name = *found;
        resolved += name;
        // The slash is needed before the next part, since exists() and entryNamed() take
        // `resolved` as the folder.
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

std::string localFileOfUrl(const QUrl& url)
{
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing; decoding the percent signs
    // then yields raw bytes, "%E9" the single byte 0xE9.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString shownLine(const QString& message, std::size_t maxChars)
{
    return QString::fromStdString(shownText(localPath(message), maxChars));
}

}  // namespace velquin
