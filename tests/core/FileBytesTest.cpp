// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ShownText.h"
#include "pattern/FileBytes.h"
#include "pattern/PatternFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

const std::string kNotRegular = "is not a regular file (a device or a pipe)";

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

// A pipe whose writer sends `bytes` from a thread of its own, then closes its end, or stops
// when the reader has closed its end first.
class Pipe {
public:
    explicit Pipe(std::string bytes)
    {
        EXPECT_EQ(::pipe(ends_), 0);
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n = ::write(ends_[1], bytes.data() + sent, bytes.size() - sent);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            ::close(ends_[1]);
        });
    }
    ~Pipe()
    {
        ::close(ends_[0]);  // a writer still sending gets EPIPE and stops
        writer_.join();
    }
    int readEnd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

// A writer whose reader stopped early must get an error, not the signal that ends the process.
class IgnoringBrokenPipes : public ::testing::Test {
protected:
    void SetUp() override { previous_ = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int) = nullptr;
};

std::string someBytes(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char('a' + i * 7 % 26);
    return bytes;
}

}  // namespace

using FileBytesStream = IgnoringBrokenPipes;

// Sizes around the first chunk and the limit, through a regular file and through a pipe: the
// same bytes, or the same refusal.
TEST_F(FileBytesStream, ReadsWholeOrRefusesBeyondTheLimit)
{
    struct Case {
        std::size_t size;
        std::size_t limit;
        bool ok;
    };
    const Case cases[] = {
        {0, 1000, true},
        {1000, 1000, true},
        {1001, 1000, false},
        {64 << 10, 1 << 20, true},        // exactly the first chunk
        {(64 << 10) + 1, 1 << 20, true},  // one byte into the second
        {700 << 10, 1 << 20, true},       // several chunks joined
        {1 << 20, 1 << 20, true},
        {(1 << 20) + 1, 1 << 20, false},
        {3 << 20, 1 << 20, false},  // refused long before the writer is done
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        const std::string bytes = someBytes(c.size);
        const std::string file = dir.write("f", bytes);
        for (bool throughPipe : {false, true}) {
            FileBytes read;
            std::string error;
            bool ok = false;
            const auto outcome = [&]() -> Result<void> {
                if (!throughPipe)
                    return read.load(file, c.limit);
                Pipe pipe(bytes);
                return read.read(pipe.readEnd(), c.limit);
            }();
            ok = outcome.ok();
            if (!ok)
                error = outcome.error().message();
            ASSERT_EQ(ok, c.ok) << (throughPipe ? "pipe: " : "file: ") << error;
            if (ok)
                EXPECT_TRUE(read.bytes() == bytes);
            else
                EXPECT_EQ(error.rfind("is larger than", 0), 0u) << error;
        }
    }
}

TEST_F(FileBytesStream, DashReadsStandardInput)
{
    const std::string bytes = "h\n10 100 90\n" + someBytes(200 << 10);
    Pipe pipe(bytes);
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(::dup2(pipe.readEnd(), STDIN_FILENO), STDIN_FILENO);
    FileBytes read;
    const auto loaded = read.load("-", 1 << 20);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_TRUE(read.bytes() == bytes);
    EXPECT_EQ(shownFileName("-"), "standard input");
}

// A name that is not a regular file is refused at once: a pipe without a writer would block
// the open for ever, and a device may never end.
TEST(FileBytes, RefusesNamesThatAreNotRegularFiles)
{
    ScratchDir dir;
    const std::string fifo = dir.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, kNotRegular},
        {"/dev/zero", kNotRegular},
        {"/dev/null", kNotRegular},
        {dir.path(""), "Is a directory"},
        {dir.path("missing"), "No such file or directory"},
    };
    ::alarm(20);  // a blocking open ends the run rather than hanging it
    for (const Case& c : cases) {
        FileBytes read;
        const auto loaded = read.load(c.path, 1 << 20);
        ASSERT_FALSE(loaded) << c.path;
        EXPECT_EQ(loaded.error().message(), c.reason) << c.path;
        EXPECT_TRUE(read.bytes().empty());
    }
    ::alarm(0);
    const auto refused = readFileBytes("/dev/zero");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "/dev/zero: cannot be read: " + kNotRegular);
    const auto unnamed = readFileBytes("");
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error().message(), "no file name given");
}

// A kernel file that looks regular but waits for data (/proc/kmsg) is read without waiting: what
// it has is taken, and the next read that would wait ends the reading with a refusal.
TEST(FileBytes, AKernelFileThatWouldWaitIsRefusedAtOnce)
{
    const std::string kmsg = "/proc/kmsg";
    if (::access(kmsg.c_str(), R_OK) != 0)
        GTEST_SKIP() << kmsg << " cannot be read here";
    ::alarm(20);  // a read that waits ends the run rather than hanging it
    const auto read = readFileBytes(kmsg);
    ::alarm(0);
    ASSERT_FALSE(read);
    const std::string message = read.error().message();
    if (message.ends_with("Operation not permitted") || message.ends_with("Permission denied"))
        GTEST_SKIP() << message;  // the kernel's log is not this user's to read
    EXPECT_EQ(
        message,
        "/proc/kmsg: cannot be read: waits for data that may never come (a kernel or device file); it is not read");
}

TEST(FileBytes, MessagesShowFileNamesSafely)
{
    ScratchDir dir;
    const auto refused = readFileBytes(dir.path("a\x1B]0;owned\x07.txt"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), shownText(dir.path(""), kShownPathChars) +
                                             "a\u27E8U+001B\u27E9]0;owned\u27E8U+0007\u27E9.txt: cannot be read: No "
                                             "such file or directory");
}
