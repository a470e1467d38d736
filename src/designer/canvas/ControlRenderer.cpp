/*
 * Measures and draws one design object of a form, choosing the branch by the object's dynamic
 * class. idealHeight and paintContent walk parallel chains of casts and share the helpers for
 * fonts, label text and captions, so the height reserved for a control matches what its drawing
 * takes; a change in one chain needs the same change in the other. paint wraps paintContent in the
 * dimming and the designer's frame. Shown values come from ControlValues or the preview runtime,
 * and in preview the painters also record the rectangles that take clicks. List boxes, calendars,
 * settings lists, area grids and boards go to their own renderers.
 */
#include "designer/canvas/ControlRenderer.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDivider.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/CellText.h"
#include "core/values/HexColor.h"
#include "designer/canvas/AreaViews.h"
#include "designer/canvas/BoardRenderer.h"
#include "designer/canvas/CalendarRenderer.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/ListBoxRenderer.h"
#include "designer/canvas/SettingsListRenderer.h"
#include "designer/kit/Symbol.h"
#include "preview/PreviewRuntime.h"
#include "store/ProjectStore.h"

#include <QLocale>
#include <QPainterPath>

namespace kv {

namespace {

using W = PhonePainter::Weight;
using Hit = CanvasHit::Action;

// Null when the object is of another class. A derived class also matches its base, so callers must
// test the derived class first.
template <class T> const T* as(const KelvasterObject& object)
{
    return dynamic_cast<const T*>(&object);
}

// Like as, but the result shares ownership with the object, for renderers that take a shared
// pointer rather than a reference.
template <class T> std::shared_ptr<T> asShared(const KelvasterObjectPtr& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// Font and colour of a label style. Measuring and drawing both take them from labelLook, so the
// wrapped lines come out the same in both.
struct LabelLook
{
    double size;
    W weight;
    QColor colour;
};

LabelLook labelLook(KLabel::Style style)
{
    switch (style) {
    case KLabel::Style::body:
        return {17, W::regular, phone::ink()};
    case KLabel::Style::heading:
        return {22, W::medium, phone::ink()};
    case KLabel::Style::big:
        return {34, W::semibold, phone::ink()};
    case KLabel::Style::quiet:
        return {12, W::regular, phone::grey()};
    }
    // Reached only by a value outside the enumerators; it then looks like body text.
    return {17, W::regular, phone::ink()};
}

// More of a label than the tallest phone can show at the narrowest width: the rest is neither
// laid out nor drawn, so a label's cost on the canvas and in the fit check stops growing with its
// text (a 4 MB text took 27 s and 5.9 GiB for every change, on every phone size).
constexpr qsizetype shownLabelCharacters = 20000;

// The text a label is measured and drawn with. The cut comes before the formatting, so displayText
// never receives more than the limit either.
QString labelText(const KLabel& label, const CanvasContext& context)
{
    QString shown = ControlValues::shownText(label.id, label.text, context);
    if (shown.size() > shownLabelCharacters) {
        shown.truncate(shownLabelCharacters);
        // A character outside the basic plane takes two UTF-16 units. If the cut falls between
        // them, the lone first half is dropped too, leaving 19999 units instead of a broken
        // character.
        if (shown.back().isHighSurrogate()) shown.chop(1);
    }
    if (label.type == ColumnType::text) return shown;
    return displayText(label.type, shown, label.scale, ControlValues::currency(context));
}

// Must follow paintTimer: a hidden timer takes no room in preview but the height of its badge in
// the designer, and a caption adds a 2-point gap and one 12-point line.
double timerHeight(const KTimer& timer, const CanvasContext& context)
{
    if (timer.face == KTimer::Face::hidden)
        return context.isPreview() ? 0 : PhonePainter::lineHeight(PhonePainter::font(11)) + 8;
    double height = PhonePainter::lineHeight(PhonePainter::font(timer.size, W::semibold));
    if (!timer.caption.isEmpty()) height += 2 + PhonePainter::lineHeight(PhonePainter::font(12));
    return height;
}

// Shared by idealHeight and paintPicker, so the reserved and the drawn height of the segments
// cannot drift apart.
double segmentedHeight()
{
    return 32;
}

void drawSwitch(PhonePainter& p, const QRectF& track, bool on)
{
    p.capsule(track, on ? phone::switchOn() : phone::fill());
    // The 27-point knob keeps 2 points of margin at either end. On a 51-point track starting at
    // 100 it sits at 102 when off, and at 151 - 29 = 122 when on, ending at 149.
    const QRectF knob(on ? track.right() - 29 : track.left() + 2, track.top() + 2, 27, 27);
    p.painter().setPen(Qt::NoPen);
    // The shadow goes first and one point lower, so the white knob drawn next leaves just its
    // lower edge in sight.
    p.painter().setBrush(QColor(0, 0, 0, qRound(255 * 0.18)));
    p.painter().drawEllipse(knob.translated(0, 1));
    p.painter().setBrush(phone::white());
    p.painter().drawEllipse(knob);
    // The painter is shared; with the white brush left set, an outline drawn next with a pen alone
    // would be filled.
    p.painter().setBrush(Qt::NoBrush);
}

void paintLabel(PhonePainter& p, const KLabel& label, const QRectF& rect)
{
    const LabelLook look = labelLook(label.style);
    p.wrappedText(rect, labelText(label, p.context()), PhonePainter::font(look.size, look.weight),
                  look.colour);
}

// Draws the box of both the one-line field and the text area; the caption above it is already
// drawn and box lies below it. The invalid outline and the search glyph belong to the one-line
// field alone.
void paintFieldBox(PhonePainter& p, const KelvasterObjectPtr& object, const KTextField& field,
                   const QRectF& box, double radius, double inset, bool isArea)
{
    const auto& context = p.context();
    p.roundedRect(box, radius, ControlValues::fieldFill(field, context));
    const auto* runtime = context.runtime();
    if (!isArea && runtime && runtime->invalidFields().contains(field.id)) {
        p.painter().setPen(QPen(phone::destructive(), 1.5));
        p.painter().drawRoundedRect(box, radius, radius);
    }
    // The glyph takes the points from 11 to 31 inside the box, which is why paintContent passes an
    // inset of 34 for a search field instead of 12.
    if (!isArea && field.isSearch)
        p.symbol(QRectF(box.left() + 11, box.top(), 20, box.height()), u"magnifyingglass"_qs, 15,
                 phone::grey(), W::regular, Qt::AlignLeft | Qt::AlignVCenter);
    const QFont font = PhonePainter::font(17);
    if (p.isPreview()) {
        // Recorded before the early return below, so the field still takes clicks while an editor
        // is open over it.
        p.hit({.rect = box, .action = isArea ? Hit::textArea : Hit::textField, .object = object});
        // An editor open over the field draws what is being typed, and its prompt.
        if (p.viewState() && p.viewState()->typing == field.id) return;
        const QString text = ControlValues::fieldText(field, context);
        const bool prompt = text.isEmpty();
        const QString shown = prompt ? field.placeholder : text;
        const QColor colour = prompt ? phone::grey() : phone::ink();
        if (isArea)
            p.wrappedText(box.adjusted(8, 6, -8, -6), shown, font, colour);
        else
            p.text(box.adjusted(inset, 0, -12, 0), shown, font, colour);
        return;
    }
    // The designer shows the text as stored in the project, without the formatting by column type
    // that fieldText applies in preview.
    const bool empty = field.text.isEmpty();
    const QString shown = empty ? field.placeholder : field.text;
    const QColor colour = empty ? phone::grey() : phone::ink();
    if (isArea)
        p.wrappedText(box.adjusted(12, 10, -12, -10), shown, font, colour);
    else
        p.text(box.adjusted(inset, 0, -12, 0), shown, font, colour);
}

void paintButton(PhonePainter& p, const KelvasterObjectPtr& object, const KButton& button, const QRectF& rect)
{
    // The drawing keeps to the 48 points idealHeight reports, even when the form hands over a
    // taller rectangle.
    const QRectF box(rect.left(), rect.top(), rect.width(), 48);
    switch (button.style) {
    case ButtonStyle::filled:
        p.roundedRect(box, 12, phone::tint());
        break;
    case ButtonStyle::tinted:
        p.roundedRect(box, 12, phone::withAlpha(phone::tint(), 0.14));
        break;
    case ButtonStyle::plain:
        break;
    }
    // A filled button needs white on the tint; the tinted and plain ones write in the tint itself.
    const QColor ink = button.style == ButtonStyle::filled ? phone::white() : phone::tint();
    p.text(box, button.caption, PhonePainter::font(17, W::medium), ink, Qt::AlignCenter);
    if (p.isPreview()) p.hit({.rect = box, .action = Hit::button, .object = object});
}

void paintSwitch(PhonePainter& p, const KelvasterObjectPtr& object, const KSwitch& control,
                 const QRectF& rect)
{
    const QRectF row(rect.left(), rect.top(), rect.width(), 40);
    // Right-aligned and centred in the row: 15.5 is half of the track's height of 31.
    const QRectF track(row.right() - 51, row.center().y() - 15.5, 51, 31);
    // The caption gets what is left before the track, less an 8-point gap. A row 300 wide starting
    // at 0 has its track at 249, so the caption gets 241; in a row too narrow for both, max keeps
    // the width from going negative.
    p.text(QRectF(row.left(), row.top(), std::max(0.0, track.left() - 8 - row.left()), row.height()),
           control.caption, PhonePainter::font(17), phone::ink());
    drawSwitch(p, track, ControlValues::switchState(control, p.context()));
    // The whole row takes the click, so tapping the caption flips the switch too.
    if (p.isPreview()) p.hit({.rect = row, .action = Hit::switchToggle, .object = object});
}

// One class with two looks: the stepper keeps its caption and value on a single 40-point row, the
// slider puts the caption on a line above the track. Each must match its branch in idealHeight.
void paintSlider(PhonePainter& p, const KelvasterObjectPtr& object, const KSlider& slider, const QRectF& rect)
{
    const double value = ControlValues::shownNumber(slider, p.context());
    if (slider.style == KSlider::Style::stepper) {
        const QRectF row(rect.left(), rect.top(), rect.width(), 40);
        const QRectF stepper(row.right() - 94, row.center().y() - 16, 94, 32);
        const QFont valueFont = PhonePainter::font(17, W::medium);
        const QString valueText = ControlRenderer::stepperText(value);
        const double valueWidth = PhonePainter::tabularWidth(valueText, valueFont);
        // Laid out from the right: stepper, 8-point gap, value, 8-point gap, caption. In a row 300
        // wide starting at 0 the stepper begins at 206, a value 30 wide at 168, and the caption
        // keeps 160. The width is the tabular one because tabularText draws the value.
        const QRectF valueRect(stepper.left() - 8 - valueWidth, row.top(), valueWidth, row.height());
        p.text(QRectF(row.left(), row.top(), std::max(0.0, valueRect.left() - 8 - row.left()), row.height()),
               slider.caption, PhonePainter::font(17), phone::ink());
        p.tabularText(valueRect, valueText, valueFont, phone::ink());
        p.roundedRect(stepper, 8, phone::fill());
        p.painter().setPen(QPen(phone::separator(), 1));
        p.painter().drawLine(QPointF(stepper.center().x(), stepper.top() + 6),
                             QPointF(stepper.center().x(), stepper.bottom() - 6));
        // The two halves, 47 points each, meet at the divider and serve both for placing the signs
        // and as the click areas below.
        const QRectF minus(stepper.left(), stepper.top(), stepper.width() / 2, stepper.height());
        const QRectF plus(stepper.center().x(), stepper.top(), stepper.width() / 2, stepper.height());
        p.text(minus, u"−"_qs, PhonePainter::font(20), phone::ink(), Qt::AlignCenter);
        p.text(plus, u"+"_qs, PhonePainter::font(20), phone::ink(), Qt::AlignCenter);
        if (p.isPreview()) {
            p.hit({.rect = minus, .action = Hit::stepperMinus, .object = object});
            p.hit({.rect = plus, .action = Hit::stepperPlus, .object = object});
        }
        return;
    }
    const QRectF body = ControlRenderer::captionLine(p, slider.caption, rect, 8);
    const QRectF track(body.left(), body.top(), body.width(), 26);
    const double share = ControlValues::fraction(slider, value);
    p.capsule(QRectF(track.left(), track.center().y() - 2, track.width(), 4), phone::fill());
    // At a share of 0 there is nothing to fill, so no capsule of zero width is drawn.
    if (share > 0)
        p.capsule(QRectF(track.left(), track.center().y() - 2, track.width() * share, 4), phone::tint());
    // The knob travels the width less its own 26 points and so never leaves the track. On a track
    // 226 wide a share of 0.5 puts it at 100 to 126. The tinted bar ends at 113, and at any share
    // its end lies 26 times the share inside the knob, hidden beneath it.
    const QRectF knob(track.left() + (track.width() - 26) * share, track.top(), 26, 26);
    p.painter().setPen(Qt::NoPen);
    p.painter().setBrush(QColor(0, 0, 0, 51));
    p.painter().drawEllipse(knob.translated(0, 1));
    p.painter().setBrush(phone::white());
    p.painter().drawEllipse(knob);
    p.painter().setBrush(Qt::NoBrush);
    // The track travels with the hit, so that a drag can be measured against it even after the
    // pointer has left the rectangle.
    if (p.isPreview()) p.hit({.rect = track, .action = Hit::slider, .object = object, .track = track});
}

void paintDatePicker(PhonePainter& p, const KelvasterObjectPtr& object, const KDatePicker& picker,
                     const QRectF& rect)
{
    const QRectF row(rect.left(), rect.top(), rect.width(), 40);
    // The designed date stands unless a preview runtime holds the current one, which then replaces
    // it in the picker's own mode.
    QString shown = ControlValues::dateText(picker);
    if (p.isPreview())
        if (const auto* runtime = p.context().runtime())
            shown = ControlValues::dateText(picker.mode, runtime->dateValue(picker));
    const QFont font = PhonePainter::font(15);
    // The chip grows with its text, 11 points of padding on each side. Its left edge then limits
    // the caption, as the track does for a switch.
    const double width = PhonePainter::textWidth(shown, font) + 22;
    const QRectF chip(row.right() - width, row.center().y() - (PhonePainter::lineHeight(font) + 12) / 2,
                      width, PhonePainter::lineHeight(font) + 12);
    p.text(QRectF(row.left(), row.top(), std::max(0.0, chip.left() - 8 - row.left()), row.height()),
           picker.caption, PhonePainter::font(17), phone::ink());
    p.roundedRect(chip, 8, phone::fill());
    p.text(chip, shown, font, phone::ink(), Qt::AlignCenter);
    if (p.isPreview()) p.hit({.rect = chip, .action = Hit::datePicker, .object = object});
}

void paintPicker(PhonePainter& p, const KelvasterObjectPtr& object, const KPicker& picker, const QRectF& rect)
{
    const QStringList options = ControlValues::pickerOptions(picker, p.context());
    const qint64 index = ControlValues::shownIndex(picker, p.context());
    if (picker.style == KPicker::Style::segmented) {
        const QRectF body = ControlRenderer::captionLine(p, picker.caption, rect, 8);
        const QRectF control(body.left(), body.top(), body.width(), segmentedHeight());
        p.roundedRect(control, 8, phone::fill());
        // With no options the count is still 1, which avoids a division by zero; the loop then
        // draws nothing and just the grey background remains.
        const qsizetype count = std::max<qsizetype>(options.size(), 1);
        const double width = control.width() / count;
        for (qsizetype i = 0; i < options.size(); ++i) {
            // Equal shares of the width: 3 options on 300 points get 100 each, and option 1 starts
            // at 100. The full segment takes the click, while the text is inset by 4.
            const QRectF segment(control.left() + i * width, control.top(), width, control.height());
            // The 2-point inset leaves a rim of grey around the chosen segment. An index outside
            // the options marks none of them.
            if (i == index) p.roundedRect(segment.adjusted(2, 2, -2, -2), 7, phone::white());
            p.text(segment.adjusted(4, 0, -4, 0), options[i],
                   PhonePainter::font(13, i == index ? W::medium : W::regular), phone::ink(),
                   Qt::AlignCenter);
            if (p.isPreview()) p.hit({.rect = segment, .action = Hit::segment, .object = object, .index = i});
        }
        return;
    }
    const QRectF row(rect.left(), rect.top(), rect.width(), 40);
    // An index that is negative or beyond the options, as after the options have shrunk, shows an
    // empty choice instead of reading outside the list.
    const QString shown = index >= 0 && index < options.size() ? options[index] : QString();
    const QFont font = PhonePainter::font(17);
    // Text, a 6-point gap and the 14-point arrows. The text is drawn below in this width less 20,
    // which is exactly its measured width.
    const double labelWidth = PhonePainter::textWidth(shown, font) + 6 + 14;
    const QRectF label(row.right() - labelWidth, row.top(), labelWidth, row.height());
    p.text(QRectF(row.left(), row.top(), std::max(0.0, label.left() - 8 - row.left()), row.height()),
           picker.caption, font, phone::ink());
    p.text(QRectF(label.left(), row.top(), labelWidth - 20, row.height()), shown, font, phone::grey());
    p.symbol(QRectF(label.right() - 14, row.top(), 14, row.height()), u"chevron.up.chevron.down"_qs, 11,
             phone::grey(), W::medium);
    // Unlike the switch, where the whole row answers, only the value and its arrows open the menu;
    // the caption does not.
    if (p.isPreview()) p.hit({.rect = label, .action = Hit::menuPicker, .object = object});
}

void paintImageView(PhonePainter& p, const KImageView& view, const QRectF& rect)
{
    const double height = view.height;
    QRectF box(rect.left(), rect.top(), rect.width(), height);
    // A circle takes its diameter from the height and is centred. In a rectangle 300 wide, a
    // height of 80 gives a box from 110 to 190; the width of the rectangle does not limit it.
    if (view.shape == ImageShape::circle)
        box = QRectF(rect.center().x() - height / 2, rect.top(), height, height);
    QPainterPath clip;
    switch (view.shape) {
    case ImageShape::none:
        clip.addRect(box);
        break;
    case ImageShape::rounded:
        clip.addRoundedRect(box, 12, 12);
        break;
    case ImageShape::circle:
        clip.addEllipse(box);
        break;
    }
    QPainter& painter = p.painter();
    painter.save();
    // Intersecting keeps a clip that is already set around this control. The save and restore
    // around it stop the shape from clipping whatever is drawn afterwards.
    painter.setClipPath(clip, Qt::IntersectClip);
    if (!view.backgroundColor.isEmpty()) painter.fillRect(box, colorFromHex(view.backgroundColor));
    QString name = view.imageName;
    if (p.isPreview())
        if (const auto* runtime = p.context().runtime()) name = runtime->imageName(view);
    // The name is looked up as a picture of the project first; when none can be loaded, the same
    // name is drawn as a symbol.
    if (const auto picture = ControlValues::assetPicture(name, p.context())) {
        // The picture is enlarged or reduced until it covers the box, then centred. One of 400 by
        // 200 in a box of 100 by 100 becomes 200 by 100, and the clip cuts 50 points off each
        // side.
        const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center().x() - scaled.width() / 2,
                                 box.center().y() - scaled.height() / 2, scaled.width(), scaled.height()),
                          *picture);
    } else {
        p.symbol(box, name, height * 0.42, colorFromHex(view.symbolColor));
    }
    painter.restore();
}

void paintSpacer(PhonePainter& p, const KSpacer& spacer, const QRectF& rect)
{
    // A spacer is invisible in preview but still takes its height there through idealHeight.
    if (p.isPreview()) return;
    const QRectF box(rect.left(), rect.top(), rect.width(), spacer.height);
    QPen pen(phone::withAlpha(phone::separator(), 0.7), 1);
    pen.setDashPattern({3, 3});
    p.painter().setPen(pen);
    p.painter().setBrush(Qt::NoBrush);
    // The half-point inset keeps the 1-point outline wholly inside the spacer's own rectangle.
    p.painter().drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void paintTimer(PhonePainter& p, const KTimer& timer, const QRectF& rect)
{
    const auto* runtime = p.context().runtime();
    // Without a runtime the timer shows zero elapsed time, and its colour follows whether it is
    // set to start by itself.
    const double elapsed = runtime ? runtime->timerElapsed().value(timer.id, 0) : 0;
    const bool running =
        runtime ? runtime->timerRunning().value(timer.id, timer.startsOnItsOwn) : timer.startsOnItsOwn;
    if (timer.face == KTimer::Face::hidden) {
        if (p.isPreview()) return;
        const QFont font = PhonePainter::font(11);
        // The interval is shown in whole seconds, so 2.5 reads as 2. An infinite or NaN interval
        // shows 0, since converting it to an integer is undefined.
        const QString text =
            timer.name + u" · every "_qs +
            QString::number(static_cast<qint64>(std::isfinite(timer.interval) ? timer.interval : 0)) +
            u"s"_qs;
        const double glyph = PhonePainter::textWidth(Symbol::phoneGlyph(u"timer"_qs), font);
        // Padding of 8, the glyph, a gap of 6, the text and padding of 8 again. The text below
        // gets the badge's width less the glyph and these 22 points, so it narrows when the badge
        // is capped to the form's width.
        const double width = 8 + glyph + 6 + PhonePainter::textWidth(text, font) + 8;
        const QRectF badge(rect.left(), rect.top(), std::min(width, rect.width()),
                           PhonePainter::lineHeight(font) + 8);
        p.roundedRect(badge, 6, phone::withAlpha(phone::grey(), 0.08));
        p.symbol(QRectF(badge.left() + 8, badge.top(), glyph, badge.height()), u"timer"_qs, 11,
                 phone::grey());
        p.text(QRectF(badge.left() + 8 + glyph + 6, badge.top(), badge.width() - glyph - 22, badge.height()),
               text, font, phone::grey());
        return;
    }
    // The clock face reads the time at the moment of painting, so it moves on only when the canvas
    // is painted again.
    const QString face = timer.face == KTimer::Face::elapsed
                             ? KTimer::elapsedText(elapsed)
                             : QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    const QFont font = PhonePainter::font(timer.size, W::semibold);
    const double line = PhonePainter::lineHeight(font);
    // Ink while the timer runs, grey while it stands still. The heights used here and for the
    // caption are those timerHeight adds up.
    p.tabularText(QRectF(rect.left(), rect.top(), rect.width(), line), face, font,
                  running ? phone::ink() : phone::grey());
    if (!timer.caption.isEmpty())
        p.text(QRectF(rect.left(), rect.top() + line + 2, rect.width(),
                      PhonePainter::lineHeight(PhonePainter::font(12))),
               timer.caption, PhonePainter::font(12), phone::grey());
}

} // namespace

// Lists the kinds without a drawing, so a kind added later counts as drawn until it is named here.
// paint returns early for the listed ones.
bool ControlRenderer::draws(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::screen:
    case ObjectKind::navigationBar:
    case ObjectKind::barButton:
    case ObjectKind::tabBar:
    case ObjectKind::tabItem:
    case ObjectKind::scrollForm:
    case ObjectKind::app:
        return false;
    default:
        return true;
    }
}

double ControlRenderer::captionHeight(const QString& caption)
{
    return caption.isEmpty() ? 0 : PhonePainter::lineHeight(PhonePainter::font(13));
}

QRectF ControlRenderer::captionLine(PhonePainter& painter, const QString& caption, const QRectF& rect,
                                    double gap)
{
    // An empty caption takes neither its line nor the gap, so the control moves up to the top of
    // the rectangle. idealHeight leaves out both in the same way.
    if (caption.isEmpty()) return rect;
    const double height = captionHeight(caption);
    painter.text(QRectF(rect.left(), rect.top(), rect.width(), height), caption, PhonePainter::font(13),
                 phone::grey());
    return rect.adjusted(0, height + gap, 0, 0);
}

// 2.5 gives 2.50 and 3 gives 3. NaN differs from itself, so it takes the first branch and never
// reaches the integer conversion.
QString ControlRenderer::stepperText(double value)
{
    if (std::round(value) != value) return QString::asprintf("%.2f", value);
    // The bound lies just under the largest 64-bit integer, about 9.22e18. A larger whole number,
    // or infinity, would overflow the conversion and is printed from the double instead.
    if (std::abs(value) < 9.2e18) return QString::number(static_cast<qint64>(value));
    return QString::asprintf("%.0f", value);
}

// The tests run in order and the first match wins. A class added here needs a branch in
// paintContent too, or the form reserves room for something that is not drawn.
double ControlRenderer::idealHeight(const KelvasterObject& object, double width, const CanvasContext& context)
{
    // The room captionLine will take: the caption's line and the gap, or nothing for an empty
    // caption. The gaps of 6 and 8 passed below must equal the ones used in painting.
    const auto caption = [](const QString& text, double gap) {
        return text.isEmpty() ? 0.0 : captionHeight(text) + gap;
    };
    if (const auto* label = as<KLabel>(object)) {
        const LabelLook look = labelLook(label->style);
        return PhonePainter::wrappedHeight(width, labelText(*label, context),
                                           PhonePainter::font(look.size, look.weight));
    }
    // A text area is also a text field, so it has to be tested first; otherwise it would get the
    // fixed 40 points instead of its own height.
    if (const auto* area = as<KTextArea>(object)) return caption(area->caption, 6) + area->height;
    if (const auto* field = as<KTextField>(object)) return caption(field->caption, 6) + 40;
    if (as<KButton>(object)) return 48;
    if (as<KSwitch>(object)) return 40;
    if (const auto* slider = as<KSlider>(object))
        return slider->style == KSlider::Style::stepper ? 40 : caption(slider->caption, 8) + 26;
    if (as<KDatePicker>(object)) return 40;
    if (const auto* picker = as<KPicker>(object))
        return picker->style == KPicker::Style::segmented ? caption(picker->caption, 8) + segmentedHeight()
                                                          : 40;
    if (const auto* image = as<KImageView>(object)) return image->height;
    // The 1-point line is drawn 5.5 points down, which leaves 5.5 below it as well.
    if (as<KDivider>(object)) return 12;
    if (const auto* spacer = as<KSpacer>(object)) return spacer->height;
    if (const auto* list = as<KListBox>(object)) return ListBoxRenderer::height(*list, context);
    if (const auto* calendar = as<KCalendar>(object)) return CalendarRenderer::height(*calendar, context);
    if (const auto* timer = as<KTimer>(object)) return timerHeight(*timer, context);
    if (const auto* settings = as<KSettingsList>(object))
        return SettingsListRenderer::height(*settings, width, context);
    if (const auto* grid = as<KAreaGrid>(object)) return AreaViews::gridHeight(*grid, width, context);
    if (BoardRenderer::handles(object)) return BoardRenderer::height(object, width, context);
    // A class with no branch above takes no room in the form.
    return 0;
}

// The object must not be null here; paint checks that before calling. Painters that record hits
// receive the shared pointer as well as the cast reference, because a hit keeps the object it
// belongs to.
void ControlRenderer::paintContent(PhonePainter& p, const KelvasterObjectPtr& object, const QRectF& rect)
{
    const KelvasterObject& o = *object;
    if (const auto* label = as<KLabel>(o)) return paintLabel(p, *label, rect);
    // As in idealHeight, the text area comes before the text field it derives from. The box takes
    // the area's own height, not what is left of the rectangle.
    if (const auto* area = as<KTextArea>(o)) {
        const QRectF body = captionLine(p, area->caption, rect, 6);
        return paintFieldBox(p, object, *area, QRectF(body.left(), body.top(), body.width(), area->height),
                             10, 12, true);
    }
    if (const auto* field = as<KTextField>(o)) {
        const QRectF body = captionLine(p, field->caption, rect, 6);
        return paintFieldBox(p, object, *field, QRectF(body.left(), body.top(), body.width(), 40),
                             field->isSearch ? 20 : 10, field->isSearch ? 34 : 12, false);
    }
    if (const auto* button = as<KButton>(o)) return paintButton(p, object, *button, rect);
    if (const auto* control = as<KSwitch>(o)) return paintSwitch(p, object, *control, rect);
    if (const auto* slider = as<KSlider>(o)) return paintSlider(p, object, *slider, rect);
    if (const auto* date = as<KDatePicker>(o)) return paintDatePicker(p, object, *date, rect);
    if (const auto* picker = as<KPicker>(o)) return paintPicker(p, object, *picker, rect);
    if (const auto* image = as<KImageView>(o)) return paintImageView(p, *image, rect);
    if (as<KDivider>(o)) {
        p.painter().fillRect(QRectF(rect.left(), rect.top() + 5.5, rect.width(), 1), phone::separator());
        return;
    }
    if (const auto* spacer = as<KSpacer>(o)) return paintSpacer(p, *spacer, rect);
    if (auto list = asShared<KListBox>(object)) return ListBoxRenderer::paint(p, list, rect);
    if (auto calendar = asShared<KCalendar>(object)) return CalendarRenderer::paint(p, calendar, rect);
    if (const auto* timer = as<KTimer>(o)) return paintTimer(p, *timer, rect);
    if (auto settings = asShared<KSettingsList>(object))
        return SettingsListRenderer::paint(p, settings, rect);
    if (auto grid = asShared<KAreaGrid>(object)) return AreaViews::paintGrid(p, grid, rect);
    if (BoardRenderer::handles(o)) return BoardRenderer::paint(p, object, rect);
}

void ControlRenderer::paint(PhonePainter& p, const KelvasterObjectPtr& object, const QRectF& rect)
{
    if (!object || !draws(*object)) return;
    const auto& context = p.context();
    double opacity = 1;
    // The factors multiply: in the designer a hidden control is drawn at 0.35, and one that is
    // also disabled at 0.35 * 0.45 = 0.1575. In preview a hidden control ends at 0.
    if (!isEffectivelyVisible(*object, context)) opacity *= context.isPreview() ? 0 : 0.35;
    if (!isEffectivelyEnabled(*object, context)) opacity *= 0.45;
    QPainter& painter = p.painter();
    painter.save();
    // Multiplied into the painter's present opacity, so a control inside something already dimmed
    // stays dimmed with it.
    painter.setOpacity(painter.opacity() * opacity);
    // Skipping the content at 0 does more than save drawing: the painters record their hits as
    // they draw, so a control hidden in preview takes no clicks through them.
    if (opacity > 0) paintContent(p, object, rect);
    painter.restore();
    // Called after the restore, so the frame does not inherit the control's dimming, and after the
    // content, so that it comes later in paint order.
    p.selectable(rect, object, 10, -3);
}

} // namespace kv
