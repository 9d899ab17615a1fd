// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesFolder.h"

#include "base/AsciiChars.h"
#include "base/ShownText.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>

namespace velquin {

bool isSeriesFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".txt";
    if (name.size() <= kExtension.size() || name.front() == '.')
        return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) { return asciiLower(a) == b; });
}

Result<std::vector<std::string>> seriesFilesIn(const std::string& folder)
{
    const auto refused = [&](Error::Kind kind, const std::string& why) {
        return Error::plain(kind, "The folder '" + shownText(folder, 80) + "' " + why);
    };
    const auto unlisted = [&](int error) {
        return refused(Error::Kind::File, "cannot be listed: " + std::generic_category().message(error));
    };
    // Listed by the system's own calls: a followed folder of a hundred thousand patterns is listed
    // at every change, and a path object a file took a good part of that.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return unlisted(errno);
    // As the folder's path and a file name join: no second '/' after one that ends the folder.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    std::vector<std::string> paths;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0)
                return unlisted(errno);
            break;
        }
        const std::string_view name(entry->d_name);
        if (!isSeriesFileName(name))
            continue;
        std::string path = prefix;
        path += name;
        // A link counts as what it reaches.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (!regular)
            continue;
        if (paths.size() == kMaxFolderPatterns)
            return refused(Error::Kind::Input,
                           "holds more than " + std::to_string(kMaxFolderPatterns) + " pattern files");
        paths.push_back(std::move(path));
    }
    if (paths.empty())
        return refused(Error::Kind::Input, "holds no pattern file (*.txt)");
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace velquin
