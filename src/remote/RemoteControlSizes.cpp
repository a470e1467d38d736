#include "designer/canvas/FitResult.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <cmath>

namespace kv {

QJsonObject remote::fitEntry(const FitResult& fit)
{
    return QJsonObject{
        {u"size"_qs, displayName(fit.size)},
        {u"fits"_qs, !fit.overflows()},
        {u"overflow"_qs, fit.overPoints()},
        // In whole points as the overflow is, so that content and usable equal mean it fits.
        {u"content"_qs, static_cast<qint64>(std::llround(fit.contentHeight))},
        {u"usable"_qs, static_cast<qint64>(std::llround(fit.usableHeight))},
        {u"belowTheFold"_qs, QJsonArray::fromStringList(fit.belowTheFold)},
        {u"tooWide"_qs, QJsonArray::fromStringList(fit.tooWide)},
        {u"line"_qs, FitResult::report(fit)},
    };
}

QJsonObject RemoteControl::Commands::sizes(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto screen = screenNamed(text(command, u"screen"_qs), store);
    if (!screen) return errorAnswer(u"Unknown screen"_qs);
    const QList<FitResult> results = FitResult::forEverySize(screen, store);
    bool fits = true;
    QJsonArray sizes;
    for (const auto& fit : results) {
        // Objects below the fold are a scroll away, not a fault of the layout.
        if (fit.overflows()) fits = false;
        sizes.append(fitEntry(fit));
    }
    return okAnswer(QJsonObject{
        {u"screen"_qs, screen->name},
        {u"fits"_qs, fits},
        {u"verdict"_qs, FitResult::summary(results)},
        {u"varies"_qs, QJsonArray::fromStringList(FitResult::differingNames(results))},
        {u"sizes"_qs, sizes},
    });
}

} // namespace kv
