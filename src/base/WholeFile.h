#pragma once

#include "base/Result.h"

#include <string>
#include <string_view>

namespace velquin {

// Writes `bytes` as the file at `path`, whole or not at all. The bytes go to a new file beside
// the target; every byte written, the data flushed to the disk and the descriptor closed are
// checked before that file replaces the target in one rename. Any failure removes the new file
// and leaves the old one byte for byte; the error is the system's own reason ("No space left on
// device", "File too large"). A name that is a link is followed, so the link stays and its file
// is replaced. An existing target that is not a regular file (a folder, a device, a pipe) is
// refused, and so is an empty name or one that ends in a folder separator. Failures are of kind
// File.
Result<void> writeWholeFile(const std::string& path, std::string_view bytes);

// Whether `path` can name a file to write, looked at before anything is encoded; the refusal's
// reason says why not ("is a folder, not a file"), without the name.
Result<void> checkWritableName(const std::string& path);

// For signal handlers (async-signal-safe): removes the new file of a write that is under way,
// so that a process ended by a signal leaves no partial file behind.
void discardWriteInProgress() noexcept;

// A write beyond the file-size limit then fails with "File too large" instead of ending the
// process; called once at start by every program that writes files.
void reportFileSizeLimitAsError();

}  // namespace velquin
