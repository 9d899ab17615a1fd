#pragma once

#include "base/Result.h"
#include "pattern/PatternData.h"

namespace velquin {

// A pattern that can be drawn: at least one point, and an observed intensity above zero to scale to.
// It sits with the pattern so that the series reader and the session share it.
Result<void> checkDrawable(const PatternData& pattern);

}  // namespace velquin
