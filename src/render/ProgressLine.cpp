// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/ProgressLine.h"

#include "base/ShownText.h"
#include "render/RenderMessages.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include <unistd.h>

namespace velquin {

namespace {

using namespace std::chrono_literals;

// Work shorter than this shows no progress; longer, the line is written again this often.
constexpr auto kQuietStart = 1s;
constexpr auto kRefresh = 100ms;
// Kept within the narrowest usual terminal, so that it never wraps and can be written over.
constexpr std::size_t kLineChars = 78;

// stderr's line, shared by every line and message of the process.
std::mutex terminal;
bool lineShown = false;  // under `terminal`

// Writes `text` at the start of the line and clears what is left of an earlier one.
void writeOver(const std::string& text)
{
    const std::string line = "\r" + text + "\033[K";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

bool ProgressLine::onTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

ProgressLine::ProgressLine(Text text) : text_(std::move(text))
{
    if (!onTerminal())
        return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread, no line: the work goes on without one.
    }
}

ProgressLine::~ProgressLine()
{
    {
        const std::lock_guard lock(wake_);
        done_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ProgressLine::run()
{
    std::unique_lock lock(wake_);
    if (woken_.wait_for(lock, kQuietStart, [this] { return done_; }))
        return;
    do {
        const std::string text = text_();
        const std::lock_guard line(terminal);
        if (!text.empty()) {
            writeOver(shownText(std::string(kRenderProgram) + ": " + text, kLineChars));
            lineShown = true;
        }
    } while (!woken_.wait_for(lock, kRefresh, [this] { return done_; }));
    const std::lock_guard line(terminal);
    if (lineShown)
        writeOver({});
    lineShown = false;
}

ProgressLine::Cleared::Cleared() : lock_(terminal)
{
    if (lineShown)
        writeOver({});
    lineShown = false;
}

}  // namespace velquin
