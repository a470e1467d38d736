#include "designer/canvas/FitResult.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

QJsonObject remote::fitEntry(const FitResult& fit)
{
    const double over = fit.contentHeight - fit.usableHeight;
    return QJsonObject{
        {u"size"_qs, displayName(fit.size)},
        {u"fits"_qs, over <= 0 && fit.tooWide.isEmpty()},
        {u"overflow"_qs, over > 0 ? static_cast<qint64>(over) : qint64(0)},
        {u"content"_qs, static_cast<qint64>(fit.contentHeight)},
        {u"usable"_qs, static_cast<qint64>(fit.usableHeight)},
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
        if (fit.contentHeight > fit.usableHeight || !fit.tooWide.isEmpty()) fits = false;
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
