// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

namespace velquin {

// SIGTERM, SIGINT and SIGHUP end velquin-render cleanly: the processes drawing shares of its
// batch are ended and waited for, the file being written is removed, and the process then ends
// by the same signal, so that its exit status says it was interrupted.
void endCleanlyOnSignals();

// The processes drawing shares of the batch, to end with this one.
void addShareProcess(pid_t pid);
void removeShareProcess(pid_t pid);

// In a share process, just after it is forked: it gets SIGTERM when the process that started it
// ends, however that ends (even by SIGKILL).
void endWithParent(pid_t parent);

}  // namespace velquin
