#include "designer/canvas/FitResult.h"

#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/PhoneGeometry.h"
#include "store/ProjectStore.h"
#include "store/StoreEdit.h"

#include <QImage>
#include <QSet>

namespace kv {

namespace {

// The picture of one object at the form width, at one pixel per point, as the canvas lays it out;
// none when it cannot be made. Its size is the layout's, fixed before anything is painted into it,
// so nothing is: painting every control on every phone was nearly all of a check's time and
// changed no size.
std::optional<QSizeF> pictureSize(const KelvasterObjectPtr& object, const CanvasContext& context, double width)
{
    const double height = ControlRenderer::idealHeight(*object, width, context);
    const QSize pixels(qCeil(width), qCeil(height));
    if (pixels.width() <= 0 || pixels.height() <= 0) return QSizeF(width, std::max(height, 0.0));
    const QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return std::nullopt;
    return QSizeF(width, height);
}

QString joined(const QStringList& names)
{
    return names.join(u", "_qs);
}

QString verb(const QStringList& names)
{
    return names.size() == 1 ? u"is"_qs : u"are"_qs;
}

} // namespace

double FitResult::usableHeightFor(const KScreen& screen, DeviceSize size)
{
    double usable = PhoneGeometry::height(size) - PhoneGeometry::topInset(size);
    if (!PhoneGeometry::hasHomeButton(size)) usable -= 34;
    if (screen.showNavigationBar) usable -= 44;
    if (screen.showTabBar) usable -= 49;
    return std::max(usable, 0.0);
}

void FitMeasures::forget(const StoreEdit& edit)
{
    if (edit.anything || edit.projectParts || !edit.screens.isEmpty()) {
        clear();
        return;
    }
    for (auto it = edit.objects.cbegin(); it != edit.objects.cend(); ++it) {
        // A control of another screen draws nothing here; the app's object is on no screen.
        if (!it->screen.isNull() && it->screen != m_screen) continue;
        // A control of the form is measured again; anything else of the screen (a control inside
        // one, a bar) may change how the form's controls draw.
        if (it->screen.isNull() || !m_sizes.remove(it.key())) {
            clear();
            return;
        }
    }
}

void FitMeasures::clear()
{
    m_sizes.clear();
}

FitResult FitResult::measure(const KScreenPtr& screen, ProjectStore& store, DeviceSize size, FitMeasures* measures)
{
    const CanvasContext context{&store, screen, store.revision()};
    const double width = PhoneGeometry::width(size) - 32;
    const double limit = width + 0.5;
    FitResult result{.size = size, .usableHeight = usableHeightFor(*screen, size)};
    const auto& fields = screen->scrollForm->fields;
    if (fields.isEmpty()) {
        result.contentHeight = 36;
        return result;
    }
    if (context.isPreview()) measures = nullptr;
    if (measures && (measures->m_project != store.project().get() || measures->m_screen != screen->id)) {
        measures->clear();
        measures->m_project = store.project().get();
        measures->m_screen = screen->id;
    }
    const auto sizeOf = [&](const KelvasterObjectPtr& field) {
        if (!measures) return pictureSize(field, context, width);
        auto& kept = measures->m_sizes[field->id];
        const auto found = kept.constFind(width);
        if (found != kept.cend()) return *found;
        ++measures->m_measured;
        return *kept.insert(width, pictureSize(field, context, width));
    };
    double y = 18;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QSizeF measured = sizeOf(fields[i]).value_or(QSizeF(width, 44));
        if (measured.width() > limit) result.tooWide.append(fields[i]->name);
        if (y > result.usableHeight) result.belowTheFold.append(fields[i]->name);
        y += measured.height();
        if (i + 1 < fields.size()) y += screen->scrollForm->spacing;
    }
    result.contentHeight = y + 18;
    return result;
}

QList<FitResult> FitResult::forProjectSizes(const KScreenPtr& screen, ProjectStore& store, FitMeasures* measures)
{
    const QList<DeviceSize>& targets = store.project()->supportedDeviceSizes;
    QList<FitResult> results;
    for (const auto& row : EnumTable<DeviceSize>::rows)
        if (targets.contains(row.value)) results.append(measure(screen, store, row.value, measures));
    return results;
}

QList<FitResult> FitResult::forEverySize(const KScreenPtr& screen, ProjectStore& store)
{
    QList<FitResult> results;
    for (const auto& row : EnumTable<DeviceSize>::rows)
        results.append(measure(screen, store, row.value));
    return results;
}

QString FitResult::report(const FitResult& result)
{
    const QString name = displayName(result.size);
    if (!result.tooWide.isEmpty())
        return name + u": "_qs + joined(result.tooWide) + u" "_qs + verb(result.tooWide) +
               u" wider than the screen"_qs;
    if (!result.belowTheFold.isEmpty())
        return name + u": "_qs + QString::number(result.overPoints()) + u"pt below the fold — "_qs +
               joined(result.belowTheFold);
    // A form taller than the glass overflows even when every object starts above the fold (one tall
    // list, say): that overflow is reported, not hidden behind "everything fits".
    if (result.tallerThanTheGlass())
        return name + u": "_qs + QString::number(result.overPoints()) + u"pt below the fold"_qs;
    return name + u": everything fits"_qs;
}

QStringList FitResult::differingNames(const QList<FitResult>& results)
{
    if (results.size() < 2) return {};
    QSet<QString> all;
    for (const auto& result : results)
        for (const auto& name : result.belowTheFold)
            all.insert(name);
    QSet<QString> somewhereOnGlass;
    for (const auto& result : results) {
        QSet<QString> rest = all;
        for (const auto& name : result.belowTheFold)
            rest.remove(name);
        somewhereOnGlass.unite(rest);
    }
    const QSet<QString> differing = all & somewhereOnGlass;
    const FitResult* biggest = &results.first();
    for (const auto& result : results)
        if (result.usableHeight > biggest->usableHeight) biggest = &result;
    // In the order the form holds them (as the lists name them first), then the reference's order.
    QStringList names;
    for (const auto& result : results)
        for (const auto& name : result.belowTheFold)
            if (differing.contains(name) && !names.contains(name)) names.append(name);
    const QStringList& reference = biggest->belowTheFold;
    const auto at = [&](const QString& name) {
        const qsizetype index = reference.indexOf(name);
        return index < 0 ? reference.size() : index;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return at(a) < at(b); });
    return names;
}

QString FitResult::summary(const QList<FitResult>& results)
{
    for (const auto& result : results)
        if (!result.tooWide.isEmpty())
            return joined(result.tooWide) + u" "_qs + verb(result.tooWide) + u" wider than a "_qs +
                   displayName(result.size) + u"."_qs;
    const QStringList differing = differingNames(results);
    if (!differing.isEmpty())
        return joined(differing) + u" "_qs + verb(differing) +
               u" on the glass on the biggest size and a scroll away on the smallest."_qs;
    for (const auto& result : results)
        if (result.tallerThanTheGlass())
            return u"The same on every size — it scrolls, and it scrolls the same everywhere."_qs;
    return u"Everything is on the glass on every size."_qs;
}

} // namespace kv
