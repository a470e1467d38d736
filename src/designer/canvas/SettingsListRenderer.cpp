/*
 * Measures and draws the grouped rows of a settings list on the phone canvas. Measuring and
 * drawing start from the same sections and add up the same header, row and footnote heights, so
 * the measured height matches what is painted; a height changed in one must change in the other.
 * Drawing moves a running y down the list and, for each row, first settles the value on the right,
 * then gives the title the room that is left. In preview a switch also leaves a clickable place
 * behind.
 */
#include "designer/canvas/SettingsListRenderer.h"

#include "core/authoring/PreferenceProperties.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

namespace kv {

namespace {

using W = PhonePainter::Weight;

constexpr double settingsGroupHeaderHeight = 34;
constexpr double rowHeight = 44;
constexpr double footnoteHeight = 18;

QList<std::pair<QString, QList<AppPreference>>> sectionsOf(const KSettingsList& list,
                                                           const CanvasContext& context)
{
    // Without a store there are no preferences to group, so height and paint both fall into their
    // empty state.
    if (!context.store) return {};
    return list.sections(context.store->project()->preferences);
}

} // namespace

QString SettingsListRenderer::value(const AppPreference& preference, const CanvasContext& context)
{
    // With no runtime in preview the result is an empty string, which paint turns into a dash for
    // texts and numbers.
    if (!context.isPreview()) return preference.startValue();
    const auto* runtime = context.runtime();
    return runtime ? runtime->preferenceValues().value(preference.name) : QString();
}

bool SettingsListRenderer::isOn(const QString& value)
{
    return PreferenceProperties::isOn(value);
}

double SettingsListRenderer::height(const KSettingsList& list, double, const CanvasContext& context)
{
    const auto sections = sectionsOf(list, context);
    // An empty list still takes one line of text with 14 above and below; paint draws its hint
    // under the same condition and at the same offset.
    if (sections.isEmpty()) return 14 + PhonePainter::lineHeight(PhonePainter::font(14)) + 14;
    // A named group with two preferences, one of them with a footnote, gives 34 + 44 + 44 + 18 =
    // 140; without the name it gives 106.
    double height = 0;
    for (const auto& [group, preferences] : sections) {
        if (!group.isEmpty()) height += settingsGroupHeaderHeight;
        for (const auto& preference : preferences)
            height += rowHeight + (preference.footnote.isEmpty() ? 0 : footnoteHeight);
    }
    return height;
}

void SettingsListRenderer::paint(PhonePainter& p, const std::shared_ptr<KSettingsList>& list,
                                 const QRectF& rect)
{
    const auto& context = p.context();
    const auto sections = sectionsOf(*list, context);
    if (sections.isEmpty()) {
        p.text(QRectF(rect.left(), rect.top() + 14, rect.width(),
                      PhonePainter::lineHeight(PhonePainter::font(14))),
               u"No settings yet — add them under App ▸ Settings"_qs, PhonePainter::font(14), phone::grey());
        return;
    }
    QPainter& painter = p.painter();
    double y = rect.top();
    for (const auto& [group, preferences] : sections) {
        if (!group.isEmpty()) {
            // The text is bottom-aligned in a rectangle 6 shorter than the header, which leaves
            // that gap above the white box.
            p.text(QRectF(rect.left() + 12, y, rect.width() - 24, settingsGroupHeaderHeight - 6), group.toUpper(),
                   PhonePainter::font(12, W::medium), phone::grey(), Qt::AlignLeft | Qt::AlignBottom);
            y += settingsGroupHeaderHeight;
        }
        // The box lies under its rows, so its full height has to be known before the first row is
        // drawn.
        double boxHeight = 0;
        for (const auto& preference : preferences)
            boxHeight += rowHeight + (preference.footnote.isEmpty() ? 0 : footnoteHeight);
        const QRectF box(rect.left(), y, rect.width(), boxHeight);
        p.roundedRect(box, 10, phone::white());
        for (qsizetype i = 0; i < preferences.size(); ++i) {
            const AppPreference& preference = preferences[i];
            const QRectF line(box.left() + 12, y, box.width() - 24, rowHeight);
            const QString shown = value(preference, context);
            double valueWidth = 0;
            const QFont font = PhonePainter::font(17);
            switch (preference.kind) {
            case AppPreference::Kind::text:
            case AppPreference::Kind::number: {
                const QString text = shown.isEmpty() ? u"—"_qs : shown;
                valueWidth = std::min(PhonePainter::textWidth(text, font), line.width() / 2);
                p.text(QRectF(line.right() - valueWidth, y, valueWidth, rowHeight), text, font, phone::grey(),
                       Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            case AppPreference::Kind::choice: {
                const double textWidth = std::min(PhonePainter::textWidth(shown, font), line.width() / 2);
                // Text, a gap of 5 and the 12-wide symbol: a text 60 wide makes 77, running from
                // right - 77 to right - 17.
                valueWidth = textWidth + 5 + 12;
                p.text(QRectF(line.right() - valueWidth, y, textWidth, rowHeight), shown, font, phone::grey(),
                       Qt::AlignRight | Qt::AlignVCenter);
                p.symbol(QRectF(line.right() - 12, y, 12, rowHeight), u"chevron.up.chevron.down"_qs, 11,
                         phone::grey(), W::medium);
                break;
            }
            case AppPreference::Kind::toggle: {
                valueWidth = 51;
                const bool on = isOn(shown);
                const QRectF track(line.right() - 51, y + (rowHeight - 31) / 2, 51, 31);
                p.capsule(track, on ? phone::switchOn() : phone::fill());
                // The 27-wide knob keeps 2 from the track's edge on either side: when on, it
                // starts at right - 29 and ends at right - 2.
                const QRectF knob(on ? track.right() - 29 : track.left() + 2, track.top() + 2, 27, 27);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, qRound(255 * 0.18)));
                painter.drawEllipse(knob.translated(0, 1));
                painter.setBrush(phone::white());
                painter.drawEllipse(knob);
                painter.setBrush(Qt::NoBrush);
                // Only the preview registers the switch as clickable; the hit carries the
                // preference's name, the same key value() looks the played value up by.
                if (p.isPreview())
                    p.hit({.rect = track,
                           .action = CanvasHit::Action::settingsToggle,
                           .object = list,
                           .text = preference.name});
                break;
            }
            }
            // This comes after the switch statement because it needs valueWidth; the max keeps the
            // width from going negative in a very narrow row.
            p.text(QRectF(line.left(), y, std::max(0.0, line.width() - valueWidth - 8), rowHeight),
                   preference.title.isEmpty() ? preference.name : preference.title, font, phone::ink());
            y += rowHeight;
            if (!preference.footnote.isEmpty()) {
                p.text(QRectF(line.left(), y, line.width(), footnoteHeight), preference.footnote,
                       PhonePainter::font(12), phone::grey(), Qt::AlignLeft | Qt::AlignTop);
                y += footnoteHeight;
            }
            // y is already past the footnote here, so the hairline sits on the bottom edge of the
            // whole entry; the last entry of a box gets none.
            if (i + 1 < preferences.size())
                painter.fillRect(QRectF(box.left() + 12, y - 0.5, box.width() - 12, 0.5),
                                 phone::withAlpha(phone::separator(), 0.5));
        }
    }
}

} // namespace kv
