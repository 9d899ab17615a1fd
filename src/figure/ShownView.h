#pragma once

namespace velquin {

// Whether a new figure shows its own view, or keeps where the user navigated with the toolbar
// (a reload of the file).
enum class ShownView { Fresh, Kept };

}  // namespace velquin
