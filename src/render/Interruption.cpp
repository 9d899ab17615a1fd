// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/Interruption.h"

#include "base/WholeFile.h"
#include "render/ShareProcess.h"

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velquin {

namespace {

// Read in a signal handler: a fixed array of plain values.
volatile pid_t g_shares[kMaxProcesses] = {};

void onEndingSignal(int signal)
{
    if (deferEndingSignal(signal))
        return;
    for (volatile pid_t& pid : g_shares)
        if (pid > 0)
            ::kill(pid, SIGTERM);
    discardWriteInProgress();
    for (volatile pid_t& pid : g_shares)
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    // Ends by the signal itself, which the shell reports as an interruption.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void endCleanlyOnSignals()
{
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void addShareProcess(pid_t pid)
{
    for (volatile pid_t& slot : g_shares) {
        if (slot <= 0) {
            slot = pid;
            return;
        }
    }
}

void removeShareProcess(pid_t pid)
{
    for (volatile pid_t& slot : g_shares)
        if (slot == pid)
            slot = 0;
}

void endWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before the request was made.
    if (::getppid() != parent)
        ::raise(SIGTERM);
}

}  // namespace velquin
