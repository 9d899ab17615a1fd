// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ReadFiles.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"

namespace velquin {

// Compares the output with the inputs in turn, passes over those with an empty path, and returns
// an error for the first one sameFile matches.
Result<void> checkNotAnInput(const std::string& output, const std::vector<ReadFile>& inputs)
{
    for (const ReadFile& input : inputs)
        if (!input.path.empty() && sameFile(output, input.path))
            return Error::plain(Error::Kind::Usage,
                                shownText(output, kShownPathChars) + " is " + input.role + "; it is not written over");
    return {};
}

}  // namespace velquin
