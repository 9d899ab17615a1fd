// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/WholeFile.h"
#include "session/StyleFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

// Checks that writing a whole file leaves either the complete new bytes or the untouched old file,
// for single writes, a style file and a batch of files. Each test works in a folder made before it
// and removed after it. The pattern is to put "OLD" in place, write, then read the target back and
// look through the folder for leftovers. Failed writes are provoked in a forked child under a
// file-size limit, so the limit never touches the test process, which judges the child by its exit
// status and the message it sends.
class WholeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("velquin-whole-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A file that can't be opened reads as an empty string, the same as an empty file, so compare
    // with text that isn't empty to prove that a file is there.
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // the next call reads or replaces them.
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Names in the folder other than `keep`: a partial file left behind shows here.
    std::vector<std::string> othersThan(const std::string& keep) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != keep)
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Runs `write` in a child process whose files may grow to `limit` bytes, as a quota or a
    // full disk stops them; the child's exit status 0 means the write said it succeeded, and its
    // message comes back through a pipe.
    static std::pair<int, std::string> underFileSizeLimit(rlim_t limit, const std::function<std::string()>& write)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return {-1, "no pipe"};
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default.
            // The child has to outlive it to send its message and exit with 1.
            reportFileSizeLimitAsError();
            // Soft and hard limit are both set, and in the child alone. The limit counts for
            // regular files and not for pipes, so the message gets through even at 0 bytes.
            const rlimit cap{limit, limit};
            setrlimit(RLIMIT_FSIZE, &cap);
            const std::string error = write();
            const ssize_t ignored = ::write(pipeEnds[1], error.data(), error.size());
            (void)ignored;
            // _exit runs no destructors or exit handlers. A plain return would let the child carry
            // on with the parent's tests and remove the folder that the parent still needs.
            _exit(error.empty() ? 0 : 1);
        }
        // The parent has to close its copy of the write end, or read would never report the end of
        // the pipe. Reading comes before waitpid because a child blocked on a full pipe would
        // never exit.
        close(pipeEnds[1]);
        std::string message;
        char buffer[512];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, std::size_t(got));
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal gives -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, message};
    }

    fs::path dir_;
};

TEST_F(WholeFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse)
{
    const std::string target = path("figure.png");
    put(target, "OLD");
    // 0640 differs from what a new file gets under the common umask 022, 0666 less 022 = 0644, so
    // permissions that weren't carried over would show.
    chmod(target.c_str(), 0640);
    const std::string bytes(100000, 'x');
    ASSERT_TRUE(writeWholeFile(target, bytes));
    EXPECT_EQ(contents(target), bytes);
    struct stat info {};
    stat(target.c_str(), &info);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(othersThan("figure.png").empty());
}

TEST_F(WholeFile, ALinkStaysAndItsFileIsReplaced)
{
    put(path("real.png"), "OLD");
    // The link's target is relative and resolves against the link's own folder, not the working
    // directory.
    fs::create_symlink("real.png", path("link.png"));
    ASSERT_TRUE(writeWholeFile(path("link.png"), "NEW"));
    EXPECT_TRUE(fs::is_symlink(path("link.png")));
    EXPECT_EQ(contents(path("real.png")), "NEW");
}

TEST_F(WholeFile, NamesThatAreNoFileAreRefusedAndNothingIsWritten)
{
    ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);
    fs::create_directories(path("folder.png"));
    // A pipe, a folder, a device, a path ending in a slash and an empty name. Opening the pipe for
    // writing would block, as nobody reads it, so a missed refusal can show as a hang.
    for (const std::string& name :
         {path("pipe.png"), path("folder.png"), std::string("/dev/null"), dir_.string() + "/", std::string()}) {
        const auto written = writeWholeFile(name, "NEW");
        ASSERT_FALSE(written) << name;
        EXPECT_FALSE(written.error().message().empty());
    }
    EXPECT_TRUE(fs::is_fifo(path("pipe.png")));
    EXPECT_EQ(othersThan("pipe.png"), std::vector<std::string>{"folder.png"});
}

TEST_F(WholeFile, AFileSizeLimitFailsWithTheSystemsReasonAndKeepsTheOldFile)
{
    const std::string bytes(50000, 'y');
    const std::string styleAt = path("paper.ini");
    // Built from the same default settings that the style case writes, so its size gives the exact
    // limit at which that write starts to fit.
    const std::string styleBytes = styleText(GraphSettings{}, PlotColors{});
    struct Case {
        const char* what;
        std::string target;
        std::size_t size;
        std::function<std::string()> write;
    };
    const std::string figureAt = path("figure.pdf");
    const Case cases[] = {
        {"bytes", figureAt, bytes.size(),
         [&] {
             auto written = writeWholeFile(figureAt, bytes);
             return written ? std::string() : written.error().message();
         }},
        {"style file", styleAt, styleBytes.size(),
         [&] {
             auto written = writeStyleFile(styleAt, GraphSettings{}, PlotColors{});
             return written ? std::string() : written.error().message();
         }},
    };
    for (const Case& c : cases) {
        // For the 50000 bytes these are 0, 1, 25000 and 49999: failure at the first byte, midway
        // and one byte short.
        for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(c.size / 2), rlim_t(c.size - 1)}) {
            put(c.target, "OLD");
            const auto [status, message] = underFileSizeLimit(limit, c.write);
            EXPECT_EQ(status, 1) << c.what << " at " << limit << " bytes";
            EXPECT_NE(message.find("File too large"), std::string::npos) << message;
            EXPECT_EQ(contents(c.target), "OLD") << c.what << " at " << limit << " bytes";
            EXPECT_EQ(othersThan(fs::path(c.target).filename().string()), std::vector<std::string>{})
                << c.what << " at " << limit << " bytes";
        }
        // A limit equal to the size must succeed, which shows that the failures above came from
        // the limit and not from the child process.
        const auto [status, message] = underFileSizeLimit(rlim_t(c.size), c.write);
        EXPECT_EQ(status, 0) << c.what << ": " << message;
        // The next case lists the folder for leftovers and would count this target as one.
        fs::remove(c.target);
    }
}

TEST_F(WholeFile, ABatchReplacesEveryFileOrNone)
{
    const std::string figure = path("x.png"), points = path("x.csv"), marks = path("x_reflections.csv");
    for (const std::string& name : {figure, points, marks})
        put(name, "OLD");
    const std::string big(40000, 'z');

    // The last file fails (the file-size limit): the two written before it are not put in place.
    const auto [status, message] = underFileSizeLimit(rlim_t(1000), [&] {
        // The big figure goes last, so both 3-byte files fit under the 1000-byte limit before its
        // 40000 bytes fail. An error from add or from commit comes back the same way.
        FileBatch batch;
        for (const auto& [name, bytes] :
             {std::pair{points, std::string("NEW")}, std::pair{marks, std::string("NEW")}, std::pair{figure, big}})
            if (auto added = batch.add(name, bytes); !added)
                return added.error().message();
        auto committed = batch.commit();
        return committed ? std::string() : committed.error().message();
    });
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    for (const std::string& name : {figure, points, marks})
        EXPECT_EQ(contents(name), "OLD") << name;
    // Three entries are the three targets themselves; a partial file would make four.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);

    // A batch dropped before its commit leaves the old files and nothing else.
    {
        // The inner block ends the batch's life without a commit, so its destructor has run before
        // the checks below.
        FileBatch batch;
        ASSERT_TRUE(batch.add(points, "NEW"));
        ASSERT_TRUE(batch.add(marks, "NEW"));
    }
    EXPECT_EQ(contents(points), "OLD");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);

    FileBatch batch;
    ASSERT_TRUE(batch.add(points, "P"));
    ASSERT_TRUE(batch.add(marks, "M"));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(contents(points), "P");
    EXPECT_EQ(contents(marks), "M");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

TEST_F(WholeFile, AWriteProtectedFileIsKept)
{
    const std::string target = path("kept.png");
    put(target, "OLD");
    // Replacing a file by renaming needs write permission on the folder, not on the file, so mode
    // 0444 alone wouldn't protect the old bytes.
    chmod(target.c_str(), 0444);
    const auto written = writeWholeFile(target, "NEW");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message().find("write-protected"), std::string::npos) << written.error().message();
    EXPECT_EQ(contents(target), "OLD");
    EXPECT_TRUE(othersThan("kept.png").empty());
}

TEST_F(WholeFile, ANameAsLongAsTheFileSystemTakesIsWritten)
{
    // 255 bytes is the longest name on common Linux file systems. A partial file named by adding
    // to the target's name would no longer fit there.
    for (std::size_t length : {240, 250, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".png";
        ASSERT_TRUE(writeWholeFile(path(name), "NEW")) << length;
        EXPECT_EQ(contents(path(name)), "NEW");
        EXPECT_TRUE(othersThan(name).empty()) << length;
        fs::remove(path(name));
    }
}

}  // namespace
