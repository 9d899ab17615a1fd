#include "pattern/PatternFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("velquin-bytes-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

private:
    fs::path path_;
};

}  // namespace

TEST(FileBytes, MessagesShowFileNamesSafely)
{
    ScratchDir dir;
    const auto refused = readFileBytes(dir.path("a\x1B]0;owned\x07.txt"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "a\u27E8U+001B\u27E9]0;owned\u27E8U+0007\u27E9.txt: cannot be read: No such file or directory");
}
