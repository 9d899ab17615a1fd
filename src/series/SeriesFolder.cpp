// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesFolder.h"

#include "base/AsciiChars.h"
#include "base/ShownText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace velquin {

namespace fs = std::filesystem;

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
    std::error_code error;
    std::vector<std::string> paths;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (!isSeriesFileName(name) || !it->is_regular_file(kindError))
            continue;
        if (paths.size() == kMaxFolderPatterns)
            return refused(Error::Kind::Input,
                           "holds more than " + std::to_string(kMaxFolderPatterns) + " pattern files");
        paths.push_back(it->path().string());
    }
    if (error)
        return refused(Error::Kind::File, "cannot be listed: " + error.message());
    if (paths.empty())
        return refused(Error::Kind::Input, "holds no pattern file (*.txt)");
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace velquin
