#pragma once

// How one screen fits one phone: how tall its form is, how much height the phone leaves for it,
// which objects lie below the fold and which are wider than the form. Each object is drawn
// offscreen at the phone's form width and the picture measured, so the check sees what the
// canvas draws.

#include "core/models/objects/KScreen.h"
#include "core/models/project/DeviceSize.h"

#include <QStringList>

namespace kv {

class ProjectStore;

struct FitResult
{
    DeviceSize size = DeviceSize::iPhone16;
    double contentHeight = 0;
    double usableHeight = 0;
    QStringList belowTheFold;
    QStringList tooWide;

    QString id() const { return rawText(size); }
    bool overflows() const { return contentHeight > usableHeight || !tooWide.isEmpty(); }
    bool operator==(const FitResult&) const = default;

    static double usableHeightFor(const KScreen& screen, DeviceSize size);
    static FitResult measure(const KScreenPtr& screen, ProjectStore& store, DeviceSize size);
    static QList<FitResult> forProjectSizes(const KScreenPtr& screen, ProjectStore& store);
    // Every phone size the designer knows, in their order, whether the project targets it or not.
    static QList<FitResult> forEverySize(const KScreenPtr& screen, ProjectStore& store);
    static QString report(const FitResult& result);
    static QStringList differingNames(const QList<FitResult>& results);
    static QString summary(const QList<FitResult>& results);
};

} // namespace kv
