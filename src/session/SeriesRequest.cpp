// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/SeriesRequest.h"

#include "base/LongList.h"
#include "series/SeriesFolder.h"
#include "series/SeriesOrder.h"

#include <utility>

namespace velquin {

// Draws a series in two phases. While holding the lock of the request's kept series, it brings the
// cached order up to date and has the profiles read. It then lets go of the lock and builds the
// figure from what was read. The answer carries the request's source and kept series along, so
// that the session can take them over when it shows the figure.
Result<SeriesDrawing> drawSeries(const SeriesRequest& request, SeriesProgress& progress, unsigned threads)
{
    std::vector<std::string> found;
    if (!request.source.folder.empty()) {
        auto inFolder = seriesFilesIn(request.source.folder);
        if (!inFolder)
            return inFolder.error();
        found = std::move(inFolder).value();
    }
    const std::vector<std::string>& files = request.source.folder.empty() ? request.source.files : found;

    // One drawing at a time reads and changes what the session keeps.
    std::unique_lock turn(request.kept->inUse);
    KeptSeries& kept = *request.kept;
    std::shared_ptr<const SeriesOrder> order = kept.order;
    // The names are compared in sequence, so the same files listed another way are ordered again.
    // The three kept values are replaced after the ordering succeeded: a refusal leaves the
    // earlier order beside the files and labels it belongs to.
    if (!order || kept.found != files || !(kept.labels == request.labels)) {
        auto ordered = orderSeries(files, request.labels);
        if (!ordered)
            return ordered.error();
        order = std::make_shared<const SeriesOrder>(std::move(ordered).value());
        kept.found = files;
        kept.labels = request.labels;
        kept.order = order;
    }
    SeriesRead read =
        kept.profiles.read(*order, request.series.value, readsCalculated(request.series), threads, &progress);
    // Building needs nothing that is kept. `order` is this call's own shared pointer, so its notes
    // stay readable below even if the next drawing replaces kept.order meanwhile.
    turn.unlock();

    if (read.stopped)
        return Error::plain(Error::Kind::Input, "the series' reading was stopped");
    auto figure = buildSeriesFigure(std::move(read.members), request.settings, request.series, request.ranges);
    // With the message "M" and the names "a" and "b" the text becomes "M a; b".
    if (!figure && !read.skipped.empty()) {
        // Every file failed: which, and why, as velquin-render names them.
        std::string why = figure.error().message();
        const std::vector<std::string> named = firstOfList(read.skipped);
        for (std::size_t i = 0; i < named.size(); ++i)
            why += (i == 0 ? " " : "; ") + named[i];
        return Error::plain(figure.error().kind, why);
    }
    if (!figure)
        return figure.error();
    figure->notes.insert(figure->notes.end(), order->unusedLabels.begin(), order->unusedLabels.end());
    return SeriesDrawing{std::move(figure).value(),
                         {std::move(read.skipped), std::move(read.waiting)},
                         request.source,
                         request.kept};
}

}  // namespace velquin
