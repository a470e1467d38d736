#pragma once

// The trading-business example as a person meets it: its project opened from its folder with the
// full data files beside it (about 3.9 million rows, a few hundred megabytes). The folder is kept
// in a samples folder beside the benchmark program (or where KV_BENCH_SAMPLES points), written on
// the first run, and reused while its design is current and its data complete, as the designer
// reuses its own copy.

#include "core/models/project/KelvasterProject.h"
#include "platform/AppDataFolders.h"
#include "samples/SamplesOnDisk.h"
#include "samples/VidozoExampleBuilder.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>

namespace kv::bench {

struct TradingExample
{
    KelvasterProjectPtr project;
    QString folder; // the project's folder, its data files in "data"
};

inline std::optional<TradingExample> tradingExampleWithItsData()
{
    QString samples = qEnvironmentVariable("KV_BENCH_SAMPLES");
    if (samples.isEmpty()) samples = QDir(QCoreApplication::applicationDirPath()).filePath(u"bench-samples"_qs);
    std::fprintf(stderr, "the trading example with its data, in %s (written on the first run)\n",
                 qPrintable(samples));
    const auto opened = VidozoExample::openOrBuildIn(samples, false, {}, SamplesOnDisk::programDate());
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
        return std::nullopt;
    }
    return TradingExample{*opened, QDir(samples).filePath(u"Vidozo.kelvaster"_qs)};
}

} // namespace kv::bench
