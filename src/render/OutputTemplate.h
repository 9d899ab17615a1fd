// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <QString>

#include <vector>

namespace velquin {

// The -o name of a batch: text with fields that each input fills in. {stem} is the input's file
// name without its extension, {name} its file name and {dir} its folder as given ("." for a
// file in the current folder): "figures/{stem}.pdf" turns "run1/pattern.txt" into
// "figures/pattern.pdf". A name without braces is taken as it is.
class OutputTemplate {
public:
    // Refuses an unknown field and a brace that opens or closes nothing; the refusal names the
    // option that gave the text.
    static Result<OutputTemplate> parse(const QString& text, const QString& option = QStringLiteral("-o"));

    // The option that gave it, as advice names it: "-o".
    const QString& option() const { return option_; }
    bool hasFields() const { return hasFields_; }
    // Which fields it holds, for advice on names that clash.
    bool hasStem() const { return has(Field::Stem); }
    bool hasName() const { return has(Field::Name); }
    bool hasDir() const { return has(Field::Dir); }
    // Whether the text itself gives the file an extension ("{stem}.pdf"); an extension that only
    // an input's name brings ("{stem}" of "run.1.txt") is none.
    bool givesExtension() const;
    // The output name for one input.
    QString pathFor(const QString& input) const;

private:
    enum class Field { None, Stem, Name, Dir };
    bool has(Field field) const;
    struct Piece {
        Field field = Field::None;
        QString text;  // the literal text of a piece without a field
    };
    std::vector<Piece> pieces_;
    bool hasFields_ = false;
    QString option_;
};

}  // namespace velquin
