// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/DataExport.h"

#include "base/CsvField.h"
#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "pattern/PatternFile.h"
#include "session/ExportPlan.h"

#include <algorithm>
#include <limits>
#include <span>

namespace velquin {

namespace {

// Writes a figure's points and reflection marks as two CSV tables and names the files they go to.
// figureDataCsv and reflectionsCsv build the texts in memory from the FigureModel, keeping only
// what lies in its shown x range. addFigureData puts both into a FileBatch and leaves the commit
// to its caller, while writeFigureData makes a batch of its own and commits it once both are
// added. The reflections' path is derived from the data path, so a caller chooses only one name.
constexpr std::string_view kReflectionsSuffix = "-reflections";

// The range's ends in ascending order: a reversed axis shows the same angles.
bool inShownRange(double angle, const AxisRange& range)
{
    // With a range from 80 down to 10, an angle of 25 is inside, as are both ends. A NaN fails
    // both comparisons and counts as outside.
    return angle >= std::min(range.lower, range.upper) && angle <= std::max(range.lower, range.upper);
}

// The value at `i`, or a gap where a series is shorter than its angles.
double valueAt(const DataSeries& series, std::size_t i)
{
    return i < series.y.size() ? series.y[i] : std::numeric_limits<double>::quiet_NaN();
}

// The column of the x axis' quantity after two_theta's, ",q" or ",d"; none for 2θ.
std::string quantityColumn(const FigureModel& model)
{
    const std::string_view name = xColumnName(model.settings.x_axis.quantity);
    return name.empty() ? std::string() : "," + std::string(name);
}

}  // namespace

std::string figureDataCsv(const FigureModel& model)
{
    // Empty for 2θ, where the x values themselves fill the two_theta column; otherwise the x
    // values go under ",q" or ",d" and the angles need a field of their own.
    const std::string quantity = quantityColumn(model);
    std::string text = "two_theta" + quantity + ",observed,calculated,difference\n";
    const std::span<const double> xs = model.observed.x;
    // The angles as read, where the x values are their Q or d; a gap where the model lacks them.
    const bool withAngles = !quantity.empty() && model.two_theta.size() == xs.size();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!inShownRange(xs[i], model.x_range))
            continue;
        // The header has the extra column whenever `quantity` is set, so the field and its comma
        // are written even without angles; leaving them out would shift the later values one
        // column to the left.
        if (!quantity.empty())
            text += (withAngles ? csvNumber(model.two_theta[i]) : std::string()) + ',';
        text += csvNumber(xs[i]);
        // The order must match the header. Rows follow the observed series' x values, so a shorter
        // calculated or difference series still gets its field in each row.
        for (const DataSeries* series : {&model.observed, &model.calculated, &model.difference}) {
            text += ',';
            text += csvNumber(valueAt(*series, i));
        }
        text += '\n';
    }
    return text;
}

std::string reflectionsCsv(const FigureModel& model)
{
    const std::string quantity = quantityColumn(model);
    std::string text = "phase,two_theta" + quantity + ",phase_name\n";
    for (const MarkGroup& group : model.marks) {
        // The phase name is turned into a CSV field once for the group, then repeated on each of
        // its rows.
        const std::string name = csvText(group.name);
        // Checked for each group: one whose angles do not pair up with its positions gets an empty
        // two_theta field, while the others keep theirs.
        const bool withAngles = !quantity.empty() && group.angles.size() == group.positions.size();
        for (std::size_t i = 0; i < group.positions.size(); ++i) {
            const double position = group.positions[i];
            if (!inShownRange(position, model.x_range))
                continue;
            text += std::to_string(group.phase) + ',';
            if (!quantity.empty())
                text += (withAngles ? csvNumber(group.angles[i]) : std::string()) + ',';
            text += csvNumber(position) + ',' + name + '\n';
        }
    }
    return text;
}

std::string dataPathWithExtension(const std::string& path)
{
    return hasExtension(path) ? path : path + std::string(kDataExtension);
}

std::string reflectionsPathFor(std::string_view dataPath)
{
    const std::string name = fileNameOfPath(dataPath);
    // Cutting the name's length off the end keeps the folder with its slash: "out/fig.csv" gives
    // "out/", and a bare "fig.csv" gives an empty folder.
    const std::string_view folder = dataPath.substr(0, dataPath.size() - name.size());
    const std::string stem = hasExtension(name) ? stemOfPath(name) : name;
    // Taken from the name with its dot and its case as typed, so "fig.CSV" becomes
    // "fig-reflections.CSV".
    const std::string extension = hasExtension(name) ? name.substr(stem.size()) : std::string(kDataExtension);
    return std::string(folder) + stem + std::string(kReflectionsSuffix) + extension;
}

std::string panelDataPath(std::string_view dataPath, char letter)
{
    const std::string name = fileNameOfPath(dataPath);
    const std::string_view folder = dataPath.substr(0, dataPath.size() - name.size());
    const std::string stem = hasExtension(name) ? stemOfPath(name) : name;
    const std::string extension = hasExtension(name) ? name.substr(stem.size()) : std::string(kDataExtension);
    // Joining starts from a std::string, so '-' and the letter are appended as characters and not
    // added up as numbers.
    return std::string(folder) + stem + '-' + letter + extension;
}

Error batchWriteFailure(const std::string& path, const Error& reason)
{
    // The whole path as given: a folder that refuses is then named too.
    return Error::plain(Error::Kind::File, shownText(path, kShownPathChars) +
                                               ": cannot be written: " + reason.message() + "; no file was replaced");
}

Result<void> addFigureData(FileBatch& batch, const FigureModel& model, const std::string& dataPath)
{
    if (!model.has_pattern)
        return Error::plain(Error::Kind::Input, "No pattern is drawn; there is no data to export.");
    // Both tables are built before the first is added. If the second add fails, the first is
    // already in the batch, so a caller must not commit after an error.
    for (const auto& [path, text] :
         {std::pair{dataPath, figureDataCsv(model)}, std::pair{reflectionsPathFor(dataPath), reflectionsCsv(model)}})
        if (auto written = batch.add(path, text); !written)
            return batchWriteFailure(path, written.error());
    return {};
}

Result<void> writeFigureData(const FigureModel& model, const std::string& dataPath)
{
    FileBatch batch;
    if (auto added = addFigureData(batch, model, dataPath); !added)
        return added;
    // Reached only with both tables in the batch; a failed add has returned before it. The commit
    // covers both files, and its failure is reported under the data path.
    if (auto committed = batch.commit(); !committed)
        return batchWriteFailure(dataPath, committed.error());
    return {};
}

}  // namespace velquin
