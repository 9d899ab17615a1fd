// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace velquin {

// A line on stderr that says how far long work has come ("velquin-render: Reading 123 of 1,000
// patterns…"), written again in place as it goes on. It shows only once the work has taken a
// second, and only where stderr is a terminal: a log or a pipe gets nothing it did not get
// before. The run's messages clear it before they are written (Cleared), and it goes when the
// work ends.
class ProgressLine {
public:
    // What the line says now; asked on the line's own thread, so it reads only what may be read
    // from there (atomics). Empty says nothing.
    using Text = std::function<std::string()>;

    explicit ProgressLine(Text text);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine();

    // Whether a line would show: stderr is a terminal.
    static bool onTerminal();

    // Held while a message goes to stderr: a line shown is cleared first and comes back at its
    // next turn, so that no message is written after it on the same line.
    class Cleared {
    public:
        Cleared();

    private:
        std::unique_lock<std::mutex> lock_;
    };

private:
    void run();

    Text text_;
    std::mutex wake_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace velquin
