// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// Writes `bytes` as the file at `path`, whole or not at all. The bytes go to a new file beside
// the target; every byte written, the data flushed to the disk and the descriptor closed are
// checked before that file replaces the target in one rename. Any failure removes the new file
// and leaves the old one byte for byte; the error is the system's own reason ("No space left on
// device", "File too large"). A name that is a link is followed, so the link stays and its file
// is replaced. An existing target that is not a regular file (a folder, a device, a pipe) is
// refused, and so is an empty name or one that ends in a folder separator, and an existing file
// that is write-protected. Failures are of kind File.
Result<void> writeWholeFile(const std::string& path, std::string_view bytes);

// The files of one command, replaced together or not at all. Each added file is written whole to
// a new file beside its target at once (as writeWholeFile writes it); commit() then renames them
// over their targets, one after the other, only when every one was written. A failure, or a batch
// dropped without commit(), removes the new files and leaves every target as it was. Only a crash
// between two of commit()'s renames can leave some targets new and the others old.
class FileBatch {
public:
    FileBatch() = default;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    ~FileBatch();

    // Writes the bytes for `path`; the failure is the system's reason, without the name.
    Result<void> add(const std::string& path, std::string_view bytes);
    // Puts every added file in place. A rename that fails (the folder vanished) leaves the
    // targets renamed before it replaced and discards the rest; its error names the target.
    Result<void> commit();

private:
    struct Pending {
        std::string partial;
        std::string target;
    };
    void discard();

    std::vector<Pending> pending_;
};

// The most files one command writes together: a figure of 26 panels and each panel's two data
// files.
inline constexpr std::size_t kMaxFilesInBatch = 53;

// Whether `path` can name a file to write, looked at before anything is encoded; the refusal's
// reason says why not ("is a folder, not a file"), without the name.
Result<void> checkWritableName(const std::string& path);

// Whether two names reach one existing file (through links, hard links, "..").
bool sameFile(const std::string& a, const std::string& b);

// For signal handlers (async-signal-safe): removes the new files of the writes under way, so that
// a process ended by a signal leaves no partial file behind.
void discardWriteInProgress() noexcept;

// For signal handlers that end the process (async-signal-safe), called first: true while a new
// file is being created and not yet known to discardWriteInProgress. The handler then returns at
// once; the signal is raised again as soon as the file is recorded, so that it is removed.
bool deferEndingSignal(int signal) noexcept;

// A write beyond the file-size limit then fails with "File too large" instead of ending the
// process; called once at start by every program that writes files.
void reportFileSizeLimitAsError();

}  // namespace velquin
