// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/MathText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace velquin {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Groups, scripts and \mathrm arguments nested deeper than this are shown as typed. Real labels
// stay far below it; the limit keeps the recursion bounded for any input.
constexpr int kMaxNesting = 32;

struct Symbol {
    std::string_view name;
    std::string_view text;
    bool letter;  // italic in math unless inside \mathrm
};

// Shapes follow TeX: \epsilon and \phi are the lunate/straight forms, the var- versions the curly ones.
// clang-format off
constexpr Symbol kSymbols[] = {
    {"alpha", "α", true},     {"beta", "β", true},       {"gamma", "γ", true},
    {"delta", "δ", true},     {"epsilon", "ϵ", true},    {"varepsilon", "ε", true},
    {"zeta", "ζ", true},      {"eta", "η", true},        {"theta", "θ", true},
    {"vartheta", "ϑ", true},  {"iota", "ι", true},       {"kappa", "κ", true},
    {"lambda", "λ", true},    {"mu", "μ", true},         {"nu", "ν", true},
    {"xi", "ξ", true},        {"pi", "π", true},         {"rho", "ρ", true},
    {"sigma", "σ", true},     {"tau", "τ", true},        {"upsilon", "υ", true},
    {"phi", "ϕ", true},       {"varphi", "φ", true},     {"chi", "χ", true},
    {"psi", "ψ", true},       {"omega", "ω", true},
    {"Gamma", "Γ", false},    {"Delta", "Δ", false},     {"Theta", "Θ", false},
    {"Lambda", "Λ", false},   {"Xi", "Ξ", false},        {"Pi", "Π", false},
    {"Sigma", "Σ", false},    {"Upsilon", "Υ", false},   {"Phi", "Φ", false},
    {"Psi", "Ψ", false},      {"Omega", "Ω", false},
    // Middle dot rather than U+22C5: far more fonts carry it and it looks the same.
    {"cdot", "·", false},     {"times", "×", false},     {"pm", "±", false},
    {"circ", "∘", false},     {"degree", "°", false},    {"AA", "Å", false},
    {",", "\u2009", false},   {";", " ", false},         {" ", " ", false},
    {"{", "{", false},        {"}", "}", false},         {"_", "_", false},
    {"%", "%", false},        {"&", "&", false},         {"#", "#", false},
};
// clang-format on

const Symbol* findSymbol(std::string_view name)
{
    for (const Symbol& symbol : kSymbols) {
        if (symbol.name == name)
            return &symbol;
    }
    return nullptr;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence starting at pos; a stray or broken byte counts as one character
// so that malformed text still moves forward.
std::size_t codePointLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t expected = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        expected = 4;
    else if (lead >= 0xE0)
        expected = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        expected = 2;
    std::size_t length = 1;
    while (length < expected && pos + length < text.size() && isContinuationByte(text[pos + length]))
        ++length;
    return length;
}

// Letters typed directly, Greek included, are set like their commands.
bool isMathLetter(std::string_view character)
{
    if (character.size() == 1)
        return isAsciiLetter(character[0]);
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() != 2 || lead < 0xC0 || lead >= 0xE0)
        return false;
    const unsigned codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(character[1]) & 0x3Fu);
    return (codePoint >= 0x3B1 && codePoint <= 0x3C9) || codePoint == 0x3D1 || codePoint == 0x3D5 ||
           codePoint == 0x3D6 || codePoint == 0x3F1 || codePoint == 0x3F5;
}

class RunBuilder {
public:
    void add(std::string_view text, bool italic, ScriptLevel script, int depth, bool math)
    {
        if (text.empty())
            return;
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            if (last.italic == italic && last.script == script && last.depth == depth && last.math == math) {
                last.text.append(text);
                return;
            }
        }
        runs_.push_back(TextRun{std::string(text), italic, script, depth, math});
    }

    std::vector<TextRun> take() { return std::move(runs_); }

private:
    std::vector<TextRun> runs_;
};

struct Style {
    bool upright = false;  // inside \mathrm
    ScriptLevel script = ScriptLevel::Normal;
    int depth = 0;
};

// Parses the text between one pair of dollars.
class MathParser {
public:
    MathParser(std::string_view source, RunBuilder& out) : source_(source), closing_(source.size(), npos), out_(out)
    {
        matchBraces();
    }

    void parse() { parseSequence(0, source_.size(), Style{}, 0); }

private:
    // Finds each '{' its '}' once, so an unmatched brace is known before its group is entered.
    void matchBraces()
    {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < source_.size(); ++i) {
            if (source_[i] == '\\') {
                ++i;  // \{ and \} are characters, not braces
            } else if (source_[i] == '{') {
                open.push_back(i);
            } else if (source_[i] == '}' && !open.empty()) {
                closing_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    void emit(std::string_view text, bool italic, const Style& style)
    {
        out_.add(text, italic, style.script, style.depth, true);
    }

    void emitTyped(std::string_view text, const Style& style) { emit(text, false, style); }

    std::size_t skipBlanks(std::size_t pos, std::size_t end) const
    {
        while (pos < end && isBlank(source_[pos]))
            ++pos;
        return pos;
    }

    // True if an argument can start at pos; otherwise the command or script before it is shown as typed.
    bool argumentStarts(std::size_t pos, std::size_t end) const
    {
        return pos < end && source_[pos] != '_' && source_[pos] != '^' && source_[pos] != '}';
    }

    bool unmatchedBrace(std::size_t pos) const { return source_[pos] == '{' && closing_[pos] == npos; }

    void parseSequence(std::size_t pos, std::size_t end, const Style& style, int nesting)
    {
        while (pos < end) {
            const char c = source_[pos];
            if (isBlank(c))
                ++pos;
            else if (c == '_' || c == '^')
                pos = parseScript(pos, end, style, nesting);
            else
                pos = parseAtom(pos, end, style, nesting);
        }
    }

    // A script applies to its argument only; x_2^3 gives two independent runs after x.
    std::size_t parseScript(std::size_t pos, std::size_t end, const Style& style, int nesting)
    {
        const std::size_t argument = skipBlanks(pos + 1, end);
        if (!argumentStarts(argument, end)) {
            emitTyped(source_.substr(pos, 1), style);
            return pos + 1;
        }
        if (unmatchedBrace(argument)) {
            emitTyped(source_.substr(pos, end - pos), style);
            return end;
        }
        Style inner = style;
        inner.script = source_[pos] == '_' ? ScriptLevel::Subscript : ScriptLevel::Superscript;
        inner.depth = style.depth + 1;
        return parseAtom(argument, end, inner, nesting + 1);
    }

    // One character, command (with its argument) or {group}.
    std::size_t parseAtom(std::size_t pos, std::size_t end, const Style& style, int nesting)
    {
        const char c = source_[pos];
        if (c == '{') {
            const std::size_t close = closing_[pos];
            if (close == npos) {
                emitTyped(source_.substr(pos, end - pos), style);
                return end;
            }
            if (nesting >= kMaxNesting)
                emitTyped(source_.substr(pos, close + 1 - pos), style);
            else
                parseSequence(pos + 1, close, style, nesting + 1);
            return close + 1;
        }
        if (c == '\\')
            return parseCommand(pos, end, style, nesting);
        const std::size_t length = codePointLength(source_, pos);
        const std::string_view character = source_.substr(pos, length);
        if (c == '-')
            emit("−", false, style);  // TeX sets a minus sign, not a hyphen
        else
            emit(character, !style.upright && isMathLetter(character), style);
        return pos + length;
    }

    std::size_t parseCommand(std::size_t pos, std::size_t end, const Style& style, int nesting)
    {
        const std::size_t nameBegin = pos + 1;
        if (nameBegin >= end) {
            emitTyped(source_.substr(pos, 1), style);
            return end;
        }
        std::size_t nameEnd = nameBegin;
        while (nameEnd < end && isAsciiLetter(source_[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameBegin)
            nameEnd += codePointLength(source_, nameBegin);
        const std::string_view name = source_.substr(nameBegin, nameEnd - nameBegin);
        const std::string_view typed = source_.substr(pos, nameEnd - pos);

        if (name == "mathrm") {
            const std::size_t argument = skipBlanks(nameEnd, end);
            if (!argumentStarts(argument, end) || nesting >= kMaxNesting) {
                emitTyped(typed, style);
                return nameEnd;
            }
            if (unmatchedBrace(argument)) {
                emitTyped(source_.substr(pos, end - pos), style);
                return end;
            }
            Style inner = style;
            inner.upright = true;
            return parseAtom(argument, end, inner, nesting + 1);
        }
        if (const Symbol* symbol = findSymbol(name)) {
            emit(symbol->text, symbol->letter && !style.upright, style);
            return nameEnd;
        }
        if (name.size() == 1 && isBlank(name[0])) {
            emitTyped(" ", style);
            return nameEnd;
        }
        emitTyped(typed, style);
        return nameEnd;
    }

    std::string_view source_;
    std::vector<std::size_t> closing_;  // index of the matching '}' for each '{', else npos
    RunBuilder& out_;
};

}  // namespace

std::vector<TextRun> parseMathText(std::string_view text)
{
    RunBuilder out;
    std::size_t dollars = 0;
    for (char c : text)
        dollars += c == '$' ? 1 : 0;
    if (dollars % 2 != 0) {
        // An unpaired dollar is most likely meant literally; showing the text untouched beats
        // guessing which part was meant as math.
        out.add(text, false, ScriptLevel::Normal, 0, false);
        return out.take();
    }

    bool inMath = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t next = text.find('$', pos);
        if (next == npos)
            next = text.size();
        const std::string_view segment = text.substr(pos, next - pos);
        if (inMath)
            MathParser(segment, out).parse();
        else
            out.add(segment, false, ScriptLevel::Normal, 0, false);
        inMath = !inMath;
        pos = next + 1;
    }
    return out.take();
}

std::string plainText(const std::vector<TextRun>& runs)
{
    std::string text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

double scriptPoints(double textPoints, int depth)
{
    if (depth <= 0)
        return textPoints;
    // Deeper scripts shrink a little more at each level, as a second script does in TeX.
    const double scale = depth == 1 ? kScriptScale : kScriptScale * 4.0 / (4.0 + depth);
    return std::max(textPoints * scale, std::min(kSmallestScriptPoints, textPoints - kScriptStepPoints));
}

}  // namespace velquin
