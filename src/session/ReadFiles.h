// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <string>
#include <vector>

namespace velquin {

// A file a command reads, and what it is to the command: "the pattern read", "the style file
// given with --style".
struct ReadFile {
    std::string role;
    std::string path;
};

// Refuses an output that would replace a file the command reads: compared as the files the names
// reach (device and inode), so that a link or a hard link to an input is that input. The refusal
// is a usage error naming the output and what it is: "keep.velquin is the project drawn; it is
// not written over".
Result<void> checkNotAnInput(const std::string& output, const std::vector<ReadFile>& inputs);

}  // namespace velquin
