// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/PatternReader.h"

#include "base/HugePages.h"
#include "base/TextEncoding.h"
#include "pattern/DecimalScan.h"
#include "pattern/NumberParse.h"
#include "pattern/ReaderThreads.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <cstring>
#include <latch>
#include <new>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velquin {
namespace {

enum CharClass : unsigned char { kFieldChar = 0, kBlank = 1, kLineEnd = 2 };

constexpr std::array<unsigned char, 256> makeClassTable()
{
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {' ', '\t', '\v', '\f'})
        table[c] = kBlank;
    table[static_cast<unsigned char>('\n')] = kLineEnd;
    table[static_cast<unsigned char>('\r')] = kLineEnd;
    return table;
}

constexpr std::array<unsigned char, 256> kClass = makeClassTable();

unsigned char classOf(char c)
{
    return kClass[static_cast<unsigned char>(c)];
}

// Past the line end at p (LF, CR LF or a lone CR); p points at '\n' or '\r'.
const char* skipLineEnd(const char* p, const char* end)
{
    if (*p == '\r' && p + 1 != end && p[1] == '\n')
        return p + 2;
    return p + 1;
}

constexpr std::size_t kMaxKeptText = 256;

Error failure(std::size_t line, int field, std::string_view text, std::string reason)
{
    // A mark pasted in from another file looks like nothing at all in most editors.
    if (text.find(kUtf8ByteOrderMark) != std::string_view::npos)
        reason += ": it holds a byte-order mark";
    return Error::atLine(line, field, std::string(text.substr(0, kMaxKeptText)), std::move(reason));
}

// A refusal of the whole file, tied to no line.
Error wholeFileFailure(std::string reason)
{
    return Error::plain(Error::Kind::Input, std::move(reason));
}

// The fields of a short line, shown as read: a space that is no separator shows between them.
Error fieldCountFailure(std::size_t line, std::span<const std::string_view> fields)
{
    std::string text;
    for (std::string_view f : fields)
        text.append(text.empty() ? "" : " ").append(f.substr(0, kMaxKeptText));
    if (fields.empty())
        return failure(line, 0, {}, "is blank, at least 3 fields are needed");
    if (fields.size() == 1)
        return failure(line, 0, text, "has 1 field, at least 3 are needed");
    return failure(line, 0, text, "has " + std::to_string(fields.size()) + " fields, at least 3 are needed");
}

// A phase that is a whole number but does not fit deserves a different word than "2.0".
std::string integerReason(std::string_view field)
{
    if (!field.empty() && (field.front() == '+' || field.front() == '-'))
        field.remove_prefix(1);
    const bool digitsOnly = !field.empty() &&
                            std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digitsOnly ? "is out of range" : "is not a whole number";
}

// Sixteen bytes a step, counted in byte lanes that are summed before they could overflow: the
// compiler's own vectorising of the plain loop widens every match to 64 bits.
std::size_t countByte(const char* begin, const char* end, char byte)
{
    std::size_t count = 0;
    const char* p = begin;
#if defined(__SSE2__)
    constexpr std::size_t kStep = sizeof(__m128i);
    constexpr std::size_t kMaxStepsPerSum = 255;
    const __m128i wanted = _mm_set1_epi8(byte);
    while (static_cast<std::size_t>(end - p) >= kStep) {
        const char* const stop = p + std::min(static_cast<std::size_t>(end - p) / kStep, kMaxStepsPerSum) * kStep;
        __m128i lanes = _mm_setzero_si128();
        for (; p != stop; p += kStep)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());  // two 16-bit sums, at 0 and 4
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; p != end; ++p)
        count += *p == byte;
    return count;
}

// The lines of [begin, end) as readLines counts them: one per line end (LF, CR LF or a lone CR),
// and one more for a last line without one.
std::size_t countLines(const char* begin, const char* end)
{
    if (begin == end)
        return 0;
    std::size_t lines = countByte(begin, end, '\n') + (classOf(end[-1]) == kLineEnd ? 0 : 1);
    // Most files have no CR at all; those that have are counted exactly, CR LF once.
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))); ++p)
        lines += p + 1 == end || p[1] != '\n';
    return lines;
}

// Enough room for every line, found by a quick scan instead of growing the vectors.
std::size_t estimateLines(const char* begin, const char* end)
{
    std::size_t count = countByte(begin, end, '\n');
    if (count == 0)
        count = countByte(begin, end, '\r');
    return count + 1;
}

// Where the points of a stretch of lines go: straight into the final vectors at a fixed slot
// (parallel reading; fails when the stretch holds more lines than its slot), or appended.
struct SlotSink {
    static constexpr bool kKeepsReflections = true;
    double* angle;
    double* intensity;
    double* intensityRef;
    double* residual;
    std::size_t capacity;
    std::size_t count = 0;
    bool add(double a, double i, double r)
    {
        if (count == capacity)
            return false;
        angle[count] = a;
        intensity[count] = i;
        intensityRef[count] = r;
        residual[count] = i - r;
        ++count;
        return true;
    }
};

struct AppendSink {
    static constexpr bool kKeepsReflections = true;
    PatternData& data;
    bool add(double a, double i, double r)
    {
        data.angle.push_back(a);
        data.intensity.push_back(i);
        data.intensity_ref.push_back(r);
        data.residual.push_back(i - r);
        return true;
    }
};

// Gathers points into blocks small enough to stay in the first-level cache, each handed on whole.
class BlockSink {
public:
    static constexpr bool kKeepsReflections = false;
    explicit BlockSink(PointSink& sink) : sink_(sink) {}
    bool add(double a, double i, double r)
    {
        angle_[count_] = a;
        intensity_[count_] = i;
        intensityRef_[count_] = r;
        residual_[count_] = i - r;
        if (++count_ == kBlockPoints)
            flush();
        return true;
    }
    void flush()
    {
        if (count_ != 0)
            sink_.take({std::span(angle_).first(count_), std::span(intensity_).first(count_),
                        std::span(intensityRef_).first(count_), std::span(residual_).first(count_)});
        count_ = 0;
    }

private:
    static constexpr std::size_t kBlockPoints = 256;
    PointSink& sink_;
    std::size_t count_ = 0;
    double angle_[kBlockPoints];
    double intensity_[kBlockPoints];
    double intensityRef_[kBlockPoints];
    double residual_[kBlockPoints];
};

// What reading a stretch of lines found. Line numbers in `failure` count from the stretch's
// first line as 1.
struct Stretch {
    std::size_t lines = 0;
    bool overflow = false;
    bool outOfMemory = false;  // a thread of its own cannot throw to the caller
    std::optional<Error> failure;
    std::vector<double> reflections;
    std::vector<int> phase;
};

template <class Bound>
const char* skipBlanks(const char* p, Bound bound)
{
    while (bound.has(p) && classOf(*p) == kBlank)
        ++p;
    return p;
}

template <class Bound>
const char* skipField(const char* p, Bound bound)
{
    while (bound.has(p) && classOf(*p) == kFieldChar)
        ++p;
    return p;
}

template <class Bound>
bool endsField(const char* p, Bound bound)
{
    return !bound.has(p) || classOf(*p) != kFieldChar;
}

template <class Bound>
bool endsLine(const char* p, Bound bound)
{
    return !bound.has(p) || classOf(*p) == kLineEnd;
}

// The values of one line.
struct LineValues {
    double point[3];
    bool hasReflection;
    double position;
    int phase;
};

// The common line read in one pass, its field bounds found as its numbers are converted: the
// three numbers of a point, and a reflection where there are exactly five fields (later fields
// of other lines are only skipped). Returns where the line ends (at its line end or at `end`),
// or nullptr for any other line, to be read by readAnyLine. `bound` says how far it may read.
template <class Bound>
const char* readCommonLine(const char* p, const char* const end, Bound bound, LineValues& values)
{
    for (double& value : values.point) {
        p = detail::scanDecimal(skipBlanks(p, bound), end, bound, value);
        if (p == nullptr || !endsField(p, bound))
            return nullptr;
    }
    values.hasReflection = false;
    p = skipBlanks(p, bound);
    if (endsLine(p, bound))
        return p;
    const char* const fourth = p;
    p = skipBlanks(skipField(p, bound), bound);
    if (endsLine(p, bound))
        return p;
    const char* const fifth = p;
    const char* const fifthEnd = skipField(p, bound);
    p = skipBlanks(fifthEnd, bound);
    if (!endsLine(p, bound)) {
        while (!endsLine(p, bound))
            ++p;
        return p;
    }
    const char* stop = detail::scanDecimal(fourth, end, bound, values.position);
    if (stop == nullptr || !endsField(stop, bound))
        return nullptr;
    const auto phase = parseInteger(std::string_view(fifth, static_cast<std::size_t>(fifthEnd - fifth)));
    if (!phase)
        return nullptr;
    values.phase = *phase;
    values.hasReflection = true;
    return p;
}

// Any line, split into all its fields first: the values, or the fault that names the line and
// the field. Moves p to where the line ends.
std::optional<Error> readAnyLine(const char*& p, const char* const end, std::size_t line, LineValues& values)
{
    std::array<std::string_view, 5> fields;
    std::size_t count = 0;
    const detail::UpTo bound{end};
    for (p = skipBlanks(p, bound); !endsLine(p, bound); p = skipBlanks(p, bound)) {
        const char* start = p;
        p = skipField(p, bound);
        if (count < fields.size())
            fields[count] = std::string_view(start, static_cast<std::size_t>(p - start));
        ++count;
    }
    if (count < 3)
        return fieldCountFailure(line, std::span(fields).first(count));
    for (int k = 0; k < 3; ++k) {
        const auto value = parseDecimal(fields[k]);
        if (!value)
            return failure(line, k + 1, fields[k], "is not a number");
        values.point[k] = *value;
    }
    values.hasReflection = count == 5;
    if (values.hasReflection) {
        const auto position = parseDecimal(fields[3]);
        if (!position)
            return failure(line, 4, fields[3], "is not a number");
        const auto phase = parseInteger(fields[4]);
        if (!phase)
            return failure(line, 5, fields[4], integerReason(fields[4]));
        values.position = *position;
        values.phase = *phase;
    }
    return std::nullopt;
}

// Reads the lines in [p, end), which starts at the beginning of a line.
template <class Sink>
void readLines(const char* p, const char* const end, Sink& sink, Stretch& out)
{
    // Up to the last line end, scans need not check for the end of the text.
    const char* lastLineEnd = end;
    while (lastLineEnd != p && classOf(lastLineEnd[-1]) != kLineEnd)
        --lastLineEnd;
    std::size_t line = 0;
    LineValues values;
    while (p != end) {
        ++line;
        const char* lineEnd = p < lastLineEnd ? readCommonLine(p, end, detail::BeforeALineEnd{}, values)
                                              : readCommonLine(p, end, detail::UpTo{end}, values);
        if (lineEnd != nullptr) {
            p = lineEnd;
        } else if (auto fault = readAnyLine(p, end, line, values)) {
            out.lines = line;
            out.failure = std::move(fault);
            return;
        }
        if (p != end)
            p = skipLineEnd(p, end);
        if constexpr (Sink::kKeepsReflections) {
            if (values.hasReflection) {
                out.reflections.push_back(values.position);
                out.phase.push_back(values.phase);
            }
        }
        if (!sink.add(values.point[0], values.point[1], values.point[2])) {
            out.lines = line;
            out.overflow = true;
            return;
        }
    }
    out.lines = line;
}

// Below this many bytes per stretch a thread costs more than it saves.
constexpr std::size_t kMinStretchBytes = std::size_t(64) << 10;
constexpr unsigned kMaxThreads = 8;
constexpr const char* kOutOfMemoryReason = "not enough memory to read it";

Error outOfMemory()
{
    return Error::plain(Error::Kind::System, kOutOfMemoryReason);
}

PatternReadResult readSerially(const char* body, const char* end)
{
    PatternData data;
    Stretch stretch;
    try {
        const std::size_t estimate = estimateLines(body, end);
        reserveOnHugePages(data.angle, estimate);
        reserveOnHugePages(data.intensity, estimate);
        reserveOnHugePages(data.intensity_ref, estimate);
        reserveOnHugePages(data.residual, estimate);
        AppendSink sink{data};
        readLines(body, end, sink, stretch);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    if (stretch.failure) {
        stretch.failure->line += 1;  // the header
        return std::move(*stretch.failure);
    }
    data.reflections = std::move(stretch.reflections);
    data.phase = std::move(stretch.phase);
    return data;
}

// The body split at line feeds into about equal stretches, each read by its own thread into its
// slot of the final vectors. A line feed always ends a line, so every stretch starts a line and
// holds as many lines as line feeds (one more for an unterminated last line), unless lone CRs
// end lines too: then the stretch overflows its slot and the body is read serially after all,
// as it is when a helper thread cannot be started.
// The first failing stretch in file order names the line, counted on from the stretches before.
// Memory that runs out on any thread is the refusal of kind System. Nothing when the body is to
// be read serially.
std::optional<PatternReadResult> readInParallel(const char* body, const char* end, unsigned maxThreads,
                                                const detail::StartThread& start)
{
    const auto size = static_cast<std::size_t>(end - body);
    const unsigned threads = std::min(maxThreads, static_cast<unsigned>(size / kMinStretchBytes));
    if (threads < 2)
        return std::nullopt;

    std::vector<const char*> bounds{body};
    for (unsigned k = 1; k < threads; ++k) {
        const char* from = std::max(bounds.back(), body + size * k / threads);
        const void* feed = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
        if (feed == nullptr)
            break;
        bounds.push_back(static_cast<const char*>(feed) + 1);
    }
    bounds.push_back(end);
    const std::size_t stretches = bounds.size() - 1;

    PatternData data;
    std::vector<std::size_t> feeds(stretches);
    std::vector<Stretch> results(stretches);
    bool sizingFailed = false;  // set by the barrier's completion, read after the barrier
    // All threads count their line feeds; then the slots are known and the vectors are sized once.
    std::barrier sized(static_cast<std::ptrdiff_t>(stretches), [&]() noexcept {
        std::size_t total = 1;  // room for an unterminated last line
        for (std::size_t f : feeds)
            total += f;
        try {
            for (auto* v : {&data.angle, &data.intensity, &data.intensity_ref, &data.residual}) {
                reserveOnHugePages(*v, total);
                v->resize(total);
            }
        } catch (const std::bad_alloc&) {
            sizingFailed = true;
        }
    });
    auto work = [&](std::size_t k) {
        feeds[k] = countByte(bounds[k], bounds[k + 1], '\n');
        sized.arrive_and_wait();
        if (sizingFailed)
            return;
        std::size_t offset = 0;
        for (std::size_t j = 0; j < k; ++j)
            offset += feeds[j];
        SlotSink sink{data.angle.data() + offset, data.intensity.data() + offset, data.intensity_ref.data() + offset,
                      data.residual.data() + offset, feeds[k] + (k + 1 == stretches ? 1 : 0)};
        try {
            readLines(bounds[k], bounds[k + 1], sink, results[k]);
        } catch (const std::bad_alloc&) {
            results[k].outOfMemory = true;
        }
    };
    // No helper works before all are started: one that cannot be started would leave the others
    // waiting at the barrier for ever. They wait at this gate instead and leave when told.
    std::latch gate(1);
    // Written before the gate opens, read after.
    bool noThread = false;  // the system has no thread to give
    bool noMemory = false;  // nor the memory to start one
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(stretches - 1);
        try {
            for (std::size_t k = 1; k < stretches; ++k) {
                helpers.push_back(start([&, k] {
                    gate.wait();
                    if (!noThread && !noMemory)
                        work(k);
                }));
            }
        } catch (const std::bad_alloc&) {
            noMemory = true;
        } catch (...) {
            noThread = true;  // std::system_error, or whatever else keeps a thread from starting
        }
        gate.count_down();
        if (!noThread && !noMemory)
            work(0);
    }
    if (noMemory || sizingFailed)
        return outOfMemory();
    // A process at its limit of threads reads on one.
    if (noThread)
        return std::nullopt;

    std::size_t linesBefore = 1;  // the header
    std::size_t points = 0;
    for (Stretch& s : results) {
        if (s.outOfMemory)
            return outOfMemory();
        if (s.overflow)
            return std::nullopt;
        if (s.failure) {
            s.failure->line += linesBefore;
            return std::move(*s.failure);
        }
        linesBefore += s.lines;
        points += s.lines;
        data.reflections.insert(data.reflections.end(), s.reflections.begin(), s.reflections.end());
        data.phase.insert(data.phase.end(), s.phase.begin(), s.phase.end());
    }
    for (auto* v : {&data.angle, &data.intensity, &data.intensity_ref, &data.residual})
        v->resize(points);
    return data;
}

// Where the data lines begin: past the header, which is never looked at, only its end.
Result<const char*> bodyOf(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end && classOf(*p) != kLineEnd)
        ++p;
    if (p != end)
        p = skipLineEnd(p, end);
    if (p == end)
        return wholeFileFailure("holds no data lines");
    return p;
}

PatternReadResult readWholeFile(std::string_view bytes, unsigned maxThreads, const detail::StartThread& start)
{
    auto body = bodyOf(bytes);
    if (!body)
        return body.error();
    const char* const end = bytes.data() + bytes.size();
    if (auto result = readInParallel(*body, end, maxThreads, start))
        return std::move(*result);
    return readSerially(*body, end);
}

Result<void> readWholeFile(std::string_view bytes, PointSink& sink)
{
    auto body = bodyOf(bytes);
    if (!body)
        return body.error();
    const char* const end = bytes.data() + bytes.size();
    sink.begin(countLines(*body, end));
    BlockSink blocks(sink);
    Stretch stretch;
    readLines(*body, end, blocks, stretch);
    if (stretch.failure) {
        stretch.failure->line += 1;  // the header
        return std::move(*stretch.failure);
    }
    blocks.flush();
    return {};
}

// Any reading of a whole file, its refusals completed: only a file that fails anyway is named as
// UTF-16, since the grammar decides what is read; memory that runs out on the small allocations
// around the reading is a refusal too (the large ones answer for themselves).
template <class Read>
auto withWholeFileRefusals(std::string_view bytes, const Read& read) -> decltype(read())
{
    try {
        auto result = read();
        if (!result && result.error().kind == Error::Kind::Input && looksLikeUtf16(bytes))
            return wholeFileFailure(kUtf16Reason);
        return result;
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

}  // namespace

namespace detail {

std::jthread startThread(std::function<void()> work)
{
    return std::jthread(std::move(work));
}

PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads, const StartThread& start)
{
    return withWholeFileRefusals(bytes, [&] { return readWholeFile(bytes, maxThreads, start); });
}

}  // namespace detail

PatternReadResult readPattern(std::string_view bytes)
{
    return readPattern(bytes, std::max(1u, std::thread::hardware_concurrency()));
}

PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads)
{
    return detail::readPattern(bytes, std::clamp(maxThreads, 1u, kMaxThreads), detail::startThread);
}

Result<void> readPatternPoints(std::string_view bytes, PointSink& sink)
{
    return withWholeFileRefusals(bytes, [&] { return readWholeFile(bytes, sink); });
}

}  // namespace velquin
