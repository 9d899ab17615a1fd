// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/OutputTemplate.h"

#include "cli/PathText.h"
#include "session/ExportPlan.h"

#include <array>
#include <utility>

namespace velquin {

namespace {

constexpr const char* kFieldList = "{stem}, {name} and {dir}";

Error refusal(const QString& option, const QString& text, const std::string& reason)
{
    Error refused{option.toStdString(), text.toStdString(), reason + "; the fields are " + kFieldList};
    refused.kind = Error::Kind::Usage;
    return refused;
}

}  // namespace

Result<OutputTemplate> OutputTemplate::parse(const QString& text, const QString& option)
{
    static const std::array<std::pair<QLatin1String, Field>, 3> kFields{{
        {QLatin1String("stem"), Field::Stem},
        {QLatin1String("name"), Field::Name},
        {QLatin1String("dir"), Field::Dir},
    }};
    OutputTemplate result;
    result.option_ = option;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        const qsizetype stray = text.indexOf(QLatin1Char('}'), at);
        if (stray >= 0 && (open < 0 || stray < open))
            return refusal(option, text, "has a '}' that closes no field");
        if (open < 0) {
            result.pieces_.push_back({Field::None, text.mid(at)});
            break;
        }
        if (open > at)
            result.pieces_.push_back({Field::None, text.mid(at, open - at)});
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            return refusal(option, text, "has a '{' that is not closed");
        const QString name = text.mid(open + 1, close - open - 1);
        Field field = Field::None;
        for (const auto& [known, value] : kFields)
            if (name == known)
                field = value;
        if (field == Field::None)
            return refusal(option, text, "has the unknown field {" + name.toStdString() + "}");
        result.pieces_.push_back({field, {}});
        result.hasFields_ = true;
        at = close + 1;
    }
    return result;
}

bool OutputTemplate::has(Field field) const
{
    for (const Piece& piece : pieces_)
        if (piece.field == field)
            return true;
    return false;
}

bool OutputTemplate::givesExtension() const
{
    if (pieces_.empty() || pieces_.back().field != Field::None)
        return false;
    return hasExtension(pieces_.back().text.toStdString());
}

QString OutputTemplate::pathFor(const QString& input) const
{
    const std::string name = localPath(input);
    QString path;
    for (const Piece& piece : pieces_) {
        switch (piece.field) {
        case Field::None: path += piece.text; break;
        case Field::Stem: path += qtPath(stemOfPath(name)); break;
        case Field::Name: path += qtPath(fileNameOfPath(name)); break;
        case Field::Dir: path += qtPath(folderOfPath(name)); break;
        }
    }
    return path;
}

}  // namespace velquin
