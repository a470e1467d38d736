#pragma once

// How one screen fits one phone: how tall its form is, how much height the phone leaves for it,
// which objects lie below the fold and which are wider than the form. Each object is laid out as
// the canvas lays it out, at the phone's form width, and the picture of that size measured.

#include "core/models/objects/KScreen.h"
#include "core/models/project/DeviceSize.h"

#include <QHash>
#include <QSizeF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

class KelvasterProject;
class ProjectStore;
struct StoreEdit;

// What the fit check measured of one screen's controls in design mode, by control and
// form width, kept from one check to the next: told of each edit, it forgets the controls the edit
// named (every control when the edit reached further, or a control inside one), so that the next
// check measures only those again. In the preview nothing is kept: what a control shows there follows
// the play, not the edits.
class FitMeasures
{
public:
    void forget(const StoreEdit& edit);
    void clear();
    // How many controls the checks have measured since the measures were made: a test's count.
    qsizetype measuredCount() const { return m_measured; }

private:
    friend struct FitResult;
    const KelvasterProject* m_project = nullptr;
    QUuid m_screen;
    QHash<QUuid, QHash<double, std::optional<QSizeF>>> m_sizes;
    qsizetype m_measured = 0;
};

struct FitResult
{
    DeviceSize size = DeviceSize::iPhone16;
    double contentHeight = 0;
    double usableHeight = 0;
    QStringList belowTheFold;
    QStringList tooWide;

    QString id() const { return rawText(size); }
    // How many whole points of the form lie below the glass: what every answer says, so that a form
    // a fraction of a point taller than the glass is not "0pt below the fold" and overflowing too.
    qint64 overPoints() const { return std::max<qint64>(std::llround(contentHeight) - std::llround(usableHeight), 0); }
    // Whether the form is taller than the glass, by a whole point or more.
    bool tallerThanTheGlass() const { return overPoints() > 0; }
    bool overflows() const { return tallerThanTheGlass() || !tooWide.isEmpty(); }
    bool operator==(const FitResult&) const = default;

    static double usableHeightFor(const KScreen& screen, DeviceSize size);
    // With measures, the controls they hold for the screen are not measured again.
    static FitResult measure(const KScreenPtr& screen, ProjectStore& store, DeviceSize size,
                             FitMeasures* measures = nullptr);
    static QList<FitResult> forProjectSizes(const KScreenPtr& screen, ProjectStore& store,
                                            FitMeasures* measures = nullptr);
    // Every phone size the designer knows, in their order, whether the project targets it or not.
    static QList<FitResult> forEverySize(const KScreenPtr& screen, ProjectStore& store);
    static QString report(const FitResult& result);
    static QStringList differingNames(const QList<FitResult>& results);
    static QString summary(const QList<FitResult>& results);
};

} // namespace kv
