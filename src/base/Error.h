// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"

#include <cstddef>
#include <string>

namespace velquin {

// Why a step failed: what kind of failure it is, which field (or option, or file) holds what, and
// why it cannot be used. Every fallible step answers with it; exit statuses derive from `kind`.
struct Error {
    enum class Kind {
        Input,   // a value, a file's content or a setting cannot be used
        Usage,   // the command line itself is wrong
        File,    // a file or folder cannot be read or written
        System,  // the system refused: memory, threads, a library's own failure
    };

    std::string field;                // caption of the field, e.g. "Font Size Axes"; empty when no field is to blame
    std::string text;                 // what the field holds
    std::string reason;               // e.g. "is not a number"
    const FieldName* name = nullptr;  // the field's names elsewhere, when it is one of the known inputs
    Kind kind = Kind::Input;
    // Where in a file's lines the fault is, for a file read line by line: its line as a user
    // counts (the first is 1) and the 1-based field on it; 0 when the fault is tied to none.
    std::size_t line = 0;
    int fieldNumber = 0;

    // The refusal of a known input, under its caption.
    static Error of(const FieldName& name, std::string text, std::string reason)
    {
        return Error{name.caption, std::move(text), std::move(reason), &name};
    }
    // A failure no field is to blame for, said by `reason` alone.
    static Error plain(Kind kind, std::string reason) { return Error{{}, {}, std::move(reason), nullptr, kind}; }
    // A fault of a file's content at a line (and field, when not 0) holding `text`.
    static Error atLine(std::size_t line, int fieldNumber, std::string text, std::string reason)
    {
        return Error{{}, std::move(text), std::move(reason), nullptr, Kind::Input, line, fieldNumber};
    }

    // "Font Size Axes: 'abc' is not a number", or the reason alone when no field is named. A fault
    // at a line reads "line 12: field 2 'abc' is not a number" ("line 5: 'a b' has 2 fields, ..."
    // without a field). The text is echoed cut short and with what cannot be seen shown by its
    // code point.
    std::string message() const;
};

}  // namespace velquin
