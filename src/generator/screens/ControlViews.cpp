/*
 * Turns a designed control into the lines of SwiftUI that draw it. controlView works out the names
 * under which the control's state is reached, lets classView pick the emitter for its kind, and
 * then wraps the result for visibility, enabling and height. Choices fixed in the design are
 * settled here and written as constants, while those a step can change are written as reads of the
 * screen's state. Settings lists go a different way: rows and sections are produced as separate
 * pieces, and the list's view only names the sections, so their order must agree.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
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
#include "core/models/objects/KTimer.h"

namespace kv::swiftgen {

namespace {

const QString emptyLiteral = u"\"\""_qs;

// The fill of an enabled field, which FieldBox draws unless it is told another.
const QString enabledFieldFill = u"Color(.secondarySystemGroupedBackground)"_qs;

// The names a control's view code reads: the state path, its binding and the control's member.
struct Names
{
    QString s;
    QString b;
    QString c;
    QString member() const { return s + u'.' + c; }
    QString binding() const { return b + u'.' + c; }
};

// The call must hold a value, as it is dereferenced unchecked; callers test it first.
QString run(const std::optional<QString>& call)
{
    return u"Task { @MainActor in await "_qs + *call + u" }"_qs;
}

// Writes the text even when it is empty, so callers that want no blank line check beforehand.
void caption(Code& code, const QString& text)
{
    code.line(u"Text("_qs + SwiftGenerator::literal(text) + u')');
    code.line(u"    .font(.caption).foregroundStyle(.secondary)"_qs);
}

// The modifier that runs the control's handler of a changed value; empty without one.
QString changed(const SwiftGenerator& analysis, const KelvasterObject& control, const Names& n)
{
    // The modifier watches the state member, so a step that changes the value sets off the handler
    // just as the user does.
    const auto call = handlerCall(analysis, control, ActionTrigger::valueChanged);
    return call ? u".onChange(of: "_qs + n.member() + u") { "_qs + run(call) + u" }"_qs : QString();
}

// Puts the modifier on a line of its own, after a view that spans several lines. One-line views
// append the result of changed() directly.
void valueChanged(const SwiftGenerator& analysis, Code& code, const KelvasterObject& control, const Names& n)
{
    if (const QString modifier = changed(analysis, control, n); !modifier.isEmpty()) code.line(modifier);
}

// Wraps an expression so that the app formats it by column type and scale when it is drawn, rather
// than the generator doing so now.
QString shown(const QString& expression, ColumnType type, qint64 scale)
{
    return u"ColumnValue.show("_qs + expression + u", as: "_qs + SwiftGenerator::literal(rawText(type)) +
           u", scale: "_qs + QString::number(scale) + u')';
}

void textAreaView(const SwiftGenerator& analysis, Code& code, const KTextArea& area, const KScreen& screen,
                  const Names& n)
{
    code.open(u"VStack(alignment: .leading, spacing: 6) {"_qs);
    if (!area.caption.isEmpty()) caption(code, area.caption);
    code.line(u"TextEditor(text: "_qs + n.binding() + u')');
    // A designed height below 60 is raised to 60, so 40 gives 60 and 150 stays.
    code.line(u"    .frame(height: "_qs + wholeNumber(std::max(area.height, 60.0)) + u')');
    code.line(u"    .scrollContentBackground(.hidden)"_qs);
    // The editor scrolls once its text has a line break or reaches 120 characters; a shorter
    // single line leaves the gesture to what surrounds it.
    code.line(u"    .scrollDisabled(!"_qs + n.member() + u".contains(\"\\n\") && "_qs + n.member() +
              u".count < 120)"_qs);
    // The editor's own background is hidden above, otherwise it would cover this fill.
    code.line(u"    .background(RoundedRectangle(cornerRadius: 10).fill("_qs +
              fieldBackground(analysis, area, screen) + u"))"_qs);
    code.close(u"}"_qs);
}

// The keys of a field whose value is a number of that type; other types keep the letters.
// The keys a field of a column of this type offers; none for the usual keyboard.
QString numberKeys(ColumnType type)
{
    // Integers get a pad without a decimal separator; decimals and amounts need one. An empty
    // result means the caller should write no keys argument.
    if (type == ColumnType::integer) return u".numberPad"_qs;
    if (type == ColumnType::decimal || type == ColumnType::amount) return u".decimalPad"_qs;
    return {};
}

// Gathers the arguments of one FieldBox call in two lists, the required ones and those that differ
// from its defaults, and then adds the handlers as modifiers. formTypes maps a field's id to the
// type of the column that a form fills from it.
void textFieldView(const SwiftGenerator& analysis, Code& code, const KTextField& field, const KScreen& screen,
                   const Names& n, const QHash<QUuid, ColumnType>& formTypes)
{
    // FieldBox draws the caption, the rounded fill and the outline of a refused save; the screen's
    // code says what the field reads and what it is bound to.
    const QString placeholder = SwiftGenerator::literal(field.placeholder);
    QStringList box{u"caption: "_qs + (field.caption.isEmpty() ? u"nil"_qs : SwiftGenerator::literal(field.caption)) +
                    u", placeholder: "_qs + placeholder};
    const QString key = SwiftGenerator::literal(n.c);
    // Text is bound directly. Other types pass through ColumnValue.binding, which is given the
    // type, the scale and the editing state along with this field's key.
    if (field.type == ColumnType::text)
        box << u"text: "_qs + n.binding();
    else
        box << u"text: ColumnValue.binding("_qs + n.binding() + u", as: "_qs +
                   SwiftGenerator::literal(rawText(field.type)) + u", scale: "_qs + QString::number(field.scale) +
                   u", editing: editing, key: "_qs + key + u')';
    // Swift takes labelled arguments in their declared order, so the order of these appends
    // matters: search, fill, invalid, keys, focus, key.
    QStringList look;
    if (field.isSearch) look << u"search: true"_qs;
    // The fill is left out when it equals the one FieldBox draws anyway, which keeps the common
    // call short.
    if (const QString fill = fieldBackground(analysis, field, screen); fill != enabledFieldFill)
        look << u"fill: "_qs + fill;
    if (field.isRequired) look << u"invalid: "_qs + n.member() + u"Invalid"_qs;
    // A plain field that fills a number column still offers the number keys.
    std::optional<ColumnType> column = field.type;
    // A field's own type decides its keys unless it is plain text; then the column it fills does.
    // A text field that fills an amount column gets .decimalPad, and one that fills no column
    // keeps the usual keyboard.
    if (field.type == ColumnType::text) {
        const auto filled = formTypes.constFind(field.id);
        column = filled == formTypes.cend() ? std::nullopt : std::optional<ColumnType>(*filled);
    }
    if (const QString keys = column ? numberKeys(*column) : QString(); !keys.isEmpty()) look << u"keys: "_qs + keys;
    // Must be the key given to ColumnValue.binding above, so that the focus and the binding mean
    // the same field.
    if (field.type != ColumnType::text) look << u"focus: $editing, key: "_qs + key;
    if (!look.isEmpty()) box << look.join(u", "_qs);
    // One line, its handlers' modifiers after the call: the form stacks it as one of its lines.
    QString line = u"FieldBox("_qs + box.join(u", "_qs) + u')';
    if (const auto call = handlerCall(analysis, field, ActionTrigger::editingEnded))
        line += u".onSubmit { "_qs + run(call) + u" }"_qs;
    // Any edit takes the mark of a refused save off a required field. It shares a single onChange
    // with the textChanged handler and stands before it, so the mark is gone when the handler
    // runs.
    const QString clear = field.isRequired ? n.member() + u"Invalid = false"_qs : QString();
    if (const auto call = handlerCall(analysis, field, ActionTrigger::textChanged))
        line += u".onChange(of: "_qs + n.member() + u") { "_qs + (clear.isEmpty() ? QString() : clear + u"; "_qs) +
                run(call) + u" }"_qs;
    else if (field.isRequired)
        line += u".onChange(of: "_qs + n.member() + u") { "_qs + clear + u" }"_qs;
    code.line(line);
}

void labelView(const SwiftGenerator& analysis, Code& code, const KLabel& label, const Names& n)
{
    // A label found in writtenLabels reads its text from the state; any other gets its designed
    // text as a constant.
    QString expression =
        analysis.writtenLabels.contains(label.id) ? n.member() : SwiftGenerator::literal(label.text);
    if (label.type != ColumnType::text) expression = shown(expression, label.type, label.scale);
    // The style's enum value is the index here, so the entries must keep the order of
    // KLabel::Style, and a new style needs an entry of its own: at() does not allow an index past
    // the end.
    static const QStringList fonts = {u"17.0, weight: .regular"_qs, u"22.0, weight: .medium"_qs,
                                      u"34.0, weight: .semibold"_qs, u"12.0, weight: .regular"_qs};
    code.line(u"Text("_qs + expression + u").font(.system(size: "_qs + fonts.at(qsizetype(label.style)) + u"))"_qs +
              (label.style == KLabel::Style::quiet ? u".foregroundStyle(.secondary)"_qs : QString()));
}

void buttonView(const SwiftGenerator& analysis, Code& code, const KButton& button)
{
    // ActionButton draws the button in its look, named as the style's row names it (filled when none
    // is given), and runs the tap as a task of its own.
    const QString look =
        button.style == ButtonStyle::filled ? QString() : u", look: ."_qs + rawText(button.style).toLower();
    const QString opening = u"ActionButton(title: "_qs + SwiftGenerator::literal(button.caption) + look + u')';
    // The action awaits the handler directly, without the Task that run() would write, because
    // ActionButton starts the task itself.
    if (const auto call = handlerCall(analysis, button, ActionTrigger::tapped)) {
        code.line(opening + u" { await "_qs + *call + u" }"_qs);
        return;
    }
    // A button without a handler still gets a closure, with only a comment inside, so it is drawn
    // like the others and a tap does nothing.
    code.open(opening + u" {"_qs);
    code.line(u"// nothing wired up"_qs);
    code.close(u"}"_qs);
}

void sliderView(const SwiftGenerator& analysis, Code& code, const KSlider& slider, const Names& n)
{
    // Keeps the range at least 1 wide: 0 to 100 stays, while 5 to 5 becomes 5...6. Swift stops the
    // app on a range whose end lies below its start.
    const double upper = slider.maximum >= slider.minimum + 1 ? slider.maximum : slider.minimum + 1;
    const QString range = doubleLiteral(slider.minimum) + u"..."_qs + doubleLiteral(upper);
    if (slider.style == KSlider::Style::stepper) {
        const QString v = n.member();
        code.open(u"HStack {"_qs);
        code.line(u"Text("_qs + SwiftGenerator::literal(slider.caption) + u')');
        code.line(u"Spacer(minLength: 8)"_qs);
        // A whole value is shown without decimals and any other with one: 3.0 reads "3" and 2.5
        // reads "2.5".
        code.line(u"Text("_qs + v + u" == "_qs + v + u".rounded() ? String(Int("_qs + v +
                  u")) : String(format: \"%.1f\", "_qs + v + u"))"_qs);
        code.line(u"    .fontWeight(.medium).monospacedDigit()"_qs);
        // The title is empty and hidden because the row draws the caption and the value itself.
        // Only this style passes the step on; the slider moves freely within the range.
        code.line(u"Stepper(\"\", value: "_qs + n.binding() + u", in: "_qs + range + u", step: "_qs +
                  doubleLiteral(slider.step) + u')');
        code.line(u"    .labelsHidden()"_qs);
        code.close(u"}"_qs);
        code.line(u".frame(height: 40)"_qs);
    } else {
        code.open(u"VStack(alignment: .leading, spacing: 8) {"_qs);
        if (!slider.caption.isEmpty()) caption(code, slider.caption);
        code.line(u"Slider(value: "_qs + n.binding() + u", in: "_qs + range + u')');
        code.close(u"}"_qs);
    }
    // Follows the closed stack, so in both styles the modifier applies to the control as a whole.
    valueChanged(analysis, code, slider, n);
}

void pickerView(const SwiftGenerator& analysis, Code& code, const KPicker& picker, const KScreen& screen,
                const Names& n)
{
    // Shared by both styles. The tag is the option's position, so the bound member holds an index
    // and not the text; identifying options by offset also keeps two with the same text apart.
    const auto pickerBlock = [&] {
        code.open(u"Picker(\"\", selection: "_qs + n.binding() + u") {"_qs);
        code.open(u"ForEach(Array("_qs + analysis.optionsProperty(picker, screen, true) +
                  u".enumerated()), id: \\.offset) { index, option in"_qs);
        code.line(u"Text(option).tag(index)"_qs);
        code.close(u"}"_qs);
        code.close(u"}"_qs);
    };
    // The segmented style puts the caption above the segments and omits an empty one, while the
    // menu style puts it at the start of a row.
    if (picker.style == KPicker::Style::segmented) {
        code.open(u"VStack(alignment: .leading, spacing: 8) {"_qs);
        if (!picker.caption.isEmpty()) caption(code, picker.caption);
        pickerBlock();
        code.line(u".labelsHidden()"_qs);
        code.line(u".pickerStyle(.segmented)"_qs);
        code.close(u"}"_qs);
    } else {
        code.open(u"HStack {"_qs);
        code.line(u"Text("_qs + SwiftGenerator::literal(picker.caption) + u')');
        code.line(u"Spacer(minLength: 8)"_qs);
        pickerBlock();
        code.line(u".labelsHidden()"_qs);
        code.line(u".pickerStyle(.menu)"_qs);
        code.close(u"}"_qs);
        code.line(u".frame(height: 40)"_qs);
    }
    // Since the selection is an index, the handler reacts to a change of position in the options.
    valueChanged(analysis, code, picker, n);
}

void imageView(const SwiftGenerator& analysis, Code& code, const KImageView& image, const Names& n)
{
    // A circle needs equal sides, so its height serves as its width too; other shapes take the
    // full width at that height.
    const bool circle = image.shape == ImageShape::circle;
    const QString h = wholeNumber(image.height);
    const QString frame = circle ? u"    .frame(width: "_qs + h + u", height: "_qs + h + u')'
                                 : u"    .frame(maxWidth: .infinity).frame(height: "_qs + h + u')';
    // When no photo can replace the picture, the designed image is written without a condition.
    if (!analysis.photoImageViews.contains(image.id)) {
        imageViewBody(image, code, frame, circle);
        return;
    }
    // Falls back to the designed picture while the Photo member yields no image. Both branches use
    // the same frame line, so the layout does not jump when a photo arrives.
    code.open(u"if let picked = kelvasterPickedImage("_qs + n.member() + u"Photo) {"_qs);
    code.line(u"Image(uiImage: picked)"_qs);
    code.line(u"    .resizable().scaledToFill()"_qs);
    code.line(frame);
    code.line(u"    .clipped()"_qs);
    imageFinish(image, code, circle);
    code.close(u"} else {"_qs);
    // The closing line before it took the level off, so the else branch has to open it again by
    // hand for the last brace to match.
    code.indent();
    imageViewBody(image, code, frame, circle);
    code.close(u"}"_qs);
}

void timerView(Code& code, const KTimer& timer, const Names& n)
{
    if (timer.face == KTimer::Face::hidden) {
        // A hidden timer still leaves a view of no height, so modifiers added by controlView have
        // something to stand on.
        code.line(u"Color.clear.frame(height: 0)"_qs);
        return;
    }
    code.open(u"VStack(alignment: .leading, spacing: 2) {"_qs);
    // The elapsed face reads the timer's own member, while the other shows the time of day at the
    // moment the view is evaluated.
    code.line(timer.face == KTimer::Face::elapsed
                  ? u"Text(Clock.spoken("_qs + n.member() + u"Elapsed))"_qs
                  : u"Text(Date().formatted(date: .omitted, time: .shortened))"_qs);
    code.line(u"    .font(.system(size: "_qs + doubleLiteral(timer.size) +
              u", weight: .semibold).monospacedDigit())"_qs);
    // The text is dimmed while the timer is not running.
    code.line(u"    .foregroundStyle("_qs + n.member() + u"Running ? Color.primary : Color.secondary)"_qs);
    if (!timer.caption.isEmpty())
        code.line(u"Text("_qs + SwiftGenerator::literal(timer.caption) +
                  u").font(.system(size: 12)).foregroundStyle(.secondary)"_qs);
    code.close(u"}"_qs);
    code.line(u".frame(maxWidth: .infinity, alignment: .leading)"_qs);
}

// Each cast relies on the kind naming the object's class, so a new case must pair the two
// correctly. A kind without a case writes no lines and the control does not appear.
void classView(const SwiftGenerator& analysis, Code& code, const KelvasterObject& control,
               const KScreen& screen, const Names& n, const ScreenOptions& options,
               const QHash<QUuid, ColumnType>& formTypes)
{
    switch (control.kind()) {
    case ObjectKind::textArea:
        textAreaView(analysis, code, static_cast<const KTextArea&>(control), screen, n);
        break;
    case ObjectKind::textField:
        textFieldView(analysis, code, static_cast<const KTextField&>(control), screen, n, formTypes);
        break;
    case ObjectKind::label:
        labelView(analysis, code, static_cast<const KLabel&>(control), n);
        break;
    case ObjectKind::button:
        buttonView(analysis, code, static_cast<const KButton&>(control));
        break;
    case ObjectKind::switchControl: {
        const auto& toggle = static_cast<const KSwitch&>(control);
        // The modifier is joined to the same line, which stays unchanged when there is no handler
        // because changed() then returns an empty string.
        code.line(u"Toggle("_qs + SwiftGenerator::literal(toggle.caption) + u", isOn: "_qs + n.binding() + u')' +
                  changed(analysis, control, n));
        break;
    }
    case ObjectKind::slider:
        sliderView(analysis, code, static_cast<const KSlider&>(control), n);
        break;
    case ObjectKind::datePicker: {
        const auto& picker = static_cast<const KDatePicker&>(control);
        // Indexed by the picker's mode, so the entries must keep the order of that enum.
        static const QStringList parts = {u".date"_qs, u".hourAndMinute"_qs, u"[.date, .hourAndMinute]"_qs};
        code.line(u"DatePicker("_qs + SwiftGenerator::literal(picker.caption) + u", selection: PickerText.binding("_qs +
                  n.binding() + u", mode: "_qs + SwiftGenerator::literal(picker.modeWord()) +
                  u"), displayedComponents: "_qs + parts.at(qsizetype(picker.mode)) + u')' +
                  changed(analysis, control, n));
        break;
    }
    case ObjectKind::picker:
        pickerView(analysis, code, static_cast<const KPicker&>(control), screen, n);
        break;
    case ObjectKind::imageView:
        imageView(analysis, code, static_cast<const KImageView&>(control), n);
        break;
    case ObjectKind::divider:
        code.line(u"Divider()"_qs);
        break;
    case ObjectKind::spacer:
        code.line(u"Color.clear.frame(height: "_qs +
                  wholeNumber(static_cast<const KSpacer&>(control).height) + u')');
        break;
    case ObjectKind::timer:
        timerView(code, static_cast<const KTimer&>(control), n);
        break;
    case ObjectKind::listBox:
        code.addLines(listBoxView(analysis, static_cast<const KListBox&>(control), screen));
        break;
    case ObjectKind::settingsList:
        code.addLines(settingsListBlock(analysis, static_cast<const KSettingsList&>(control)));
        break;
    case ObjectKind::chart:
        code.addLines(chartView(analysis, static_cast<const KChart&>(control), screen));
        break;
    case ObjectKind::photoGrid:
        code.addLines(photoGridView(analysis, static_cast<const KPhotoGrid&>(control), screen));
        break;
    case ObjectKind::calendar:
        code.addLines(calendarView(analysis, static_cast<const KCalendar&>(control), screen));
        break;
    case ObjectKind::camera:
        code.addLines(cameraView(analysis, static_cast<const KCamera&>(control), screen));
        break;
    case ObjectKind::canvas:
        // The last argument asks for the working board with its closures, not the mere picture of
        // it.
        code.addLines(
            canvasView(analysis, static_cast<const KCanvas&>(control), screen, u"model."_qs, false));
        break;
    case ObjectKind::document:
        code.addLines(documentView(analysis, static_cast<const KDocument&>(control), screen, options));
        break;
    case ObjectKind::gantt:
        code.addLines(ganttView(analysis, static_cast<const KGantt&>(control), screen, u"model."_qs, false));
        break;
    case ObjectKind::model:
        code.addLines(modelControlView(analysis, static_cast<const KModel&>(control), screen));
        break;
    case ObjectKind::map:
        code.addLines(mapView(analysis, static_cast<const KMap&>(control), screen));
        break;
    case ObjectKind::areaGrid:
        code.addLines(areaHubLines(analysis, static_cast<const KAreaGrid&>(control), screen));
        break;
    default:
        break;
    }
}

} // namespace

// Returns a Swift expression, not a colour. For a field that steps can enable or disable it is a
// condition on the Enabled member, so the fill follows the state; for others the designed setting
// picks one colour for good.
QString fieldBackground(const SwiftGenerator& analysis, const KTextField& field, const KScreen& screen)
{
    const QString& enabled = enabledFieldFill;
    static const QString disabled = u"Color(.secondarySystemFill)"_qs;
    if (analysis.toggledEnabled.contains(field.id))
        return statePath(analysis, screen) + u'.' + analysis.objectName(field) + u"Enabled ? "_qs +
               enabled + u" : "_qs + disabled;
    return field.isEnabled ? enabled : disabled;
}

QStringList controlView(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                        const ScreenOptions& options)
{
    // Only a text field looks at the form's column types, so they are worked out for that kind
    // alone and stay empty for the rest. A caller that has them already can use the overload
    // below.
    QHash<QUuid, ColumnType> formTypes;
    if (control.kind() == ObjectKind::textField) formTypes = formColumnTypes(analysis, screen);
    return controlView(analysis, control, screen, options, formTypes);
}

QStringList controlView(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                        const ScreenOptions& options, const QHash<QUuid, ColumnType>& formTypes)
{
    // When the path starts with "model.", mid(5) below drops the word but keeps its dot:
    // model.home becomes Bindable(model).home. Any other path gets a $ in front, the usual way to
    // a binding.
    const QString s = statePath(analysis, screen);
    // Bindable(model) rather than a local @Bindable copy of it: the type checker takes the call as
    // one expression instead of a declaration before the view.
    const QString bindable = s.startsWith(u"model."_qs) ? u"Bindable(model)"_qs + s.mid(5) : u'$' + s;
    const Names n{s, bindable, analysis.objectName(control)};
    // Only a control whose visibility a step can change is wrapped in a condition; others are
    // written bare.
    const bool hides = analysis.toggledVisible.contains(control.id);
    Code code;
    if (hides) code.open(u"if "_qs + n.member() + u"Visible {"_qs);
    // The view goes into a buffer of its own because its first line decides below whether a Group
    // is needed around it.
    Code view;
    classView(analysis, view, control, screen, n, options, formTypes);
    // A view chosen by an if (a picture a step put there, else the designed one) takes a modifier,
    // its own or the height the screen gives a control that fills it, only as one view.
    const bool modified = analysis.toggledEnabled.contains(control.id) || control.fillsHeight;
    // The list is checked for being empty first, since a kind without a view leaves no first line
    // to look at.
    if (modified && !view.lines.isEmpty() && view.lines.first().startsWith(u"if "_qs)) {
        code.open(u"Group {"_qs);
        code.addLines(view.lines);
        code.close(u"}"_qs);
    } else {
        code.addLines(view.lines);
    }
    // Follows the last line of the view, so it applies to the whole control, or to the Group where
    // there is one.
    if (analysis.toggledEnabled.contains(control.id))
        code.line(u".disabled(!"_qs + n.member() + u"Enabled)"_qs);
    if (hides) {
        // The screen view frames a field that fills the height after its code; inside an if block
        // that frame has to stand on the control.
        if (control.fillsHeight) code.line(u"    .frame(maxHeight: .infinity)"_qs);
        code.close(u"}"_qs);
    }
    return code.lines;
}

// Gives what follows "Color(red: " in the generated code: "#FF8000" becomes "1.000, green: 0.502,
// blue: 0.000". The leading # is optional.
QString colorComponents(const QString& colour)
{
    QStringView digits = colour;
    if (digits.startsWith(u'#')) digits = digits.mid(1);
    bool ok = false;
    quint64 value = digits.toULongLong(&ok, 16);
    // toULongLong accepts a sign and a 0x prefix, which are no part of a colour, so these are
    // refused by hand. Text that cannot be read turns into black instead of broken Swift.
    if (!ok || digits.startsWith(u'+') || digits.startsWith(u'-') ||
        digits.contains(u'x', Qt::CaseInsensitive))
        value = 0;
    // Cuts one byte out of the number and scales it to 0 through 1: 0x80 is 128, and 128 / 255 is
    // written as 0.502.
    const auto channel = [value](int shift) {
        return QString::number(double((value >> shift) & 0xFFu) / 255.0, 'f', 3);
    };
    return channel(16) + u", green: "_qs + channel(8) + u", blue: "_qs + channel(0);
}

// Draws the designed picture, either from a file or as a system symbol. The caller builds the
// frame line, so that a photo shown in its place can share it.
void imageViewBody(const KImageView& image, Code& code, const QString& frameLine, bool circle)
{
    if (image.showsPictureFile()) {
        // The asset is named without its extension; for a name without a dot lastIndexOf gives -1,
        // and left(-1) returns the whole name.
        code.line(u"Image("_qs +
                  SwiftGenerator::literal(image.imageName.left(image.imageName.lastIndexOf(u'.'))) + u')');
        code.line(u"    .resizable().scaledToFill()"_qs);
        code.line(frameLine);
        code.line(u"    .clipped()"_qs);
    } else {
        code.line(u"Image(systemName: "_qs + SwiftGenerator::literal(image.imageName) + u')');
        // The symbol takes 42 percent of the height, so one of height 100 is drawn at size 42 and
        // keeps a margin inside its frame.
        code.line(u"    .font(.system(size: "_qs + wholeNumber(image.height * 0.42) + u"))"_qs);
        code.line(u"    .foregroundStyle(Color(red: "_qs + colorComponents(image.symbolColor) + u"))"_qs);
        code.line(frameLine);
    }
    imageFinish(image, code, circle);
}

// The order of these modifiers shows: the background comes before the clip, so it is cut to the
// shape as well, and the full-width frame comes last, so it places the finished shape without
// being coloured.
void imageFinish(const KImageView& image, Code& code, bool circle)
{
    if (!image.backgroundColor.isEmpty())
        code.line(u"    .background(Color(red: "_qs + colorComponents(image.backgroundColor) + u"))"_qs);
    if (image.shape == ImageShape::rounded)
        code.line(u"    .clipShape(RoundedRectangle(cornerRadius: 12, style: .continuous))"_qs);
    else if (image.shape == ImageShape::circle)
        code.line(u"    .clipShape(Circle())"_qs);
    code.line(u"    .frame(maxWidth: .infinity, alignment: ."_qs + (circle ? u"center"_qs : u"leading"_qs) +
              u')');
}

// Writes one preference as a row with its title on the left and an editor on the right.
// Preferences are held as text whatever their kind, so the editors all work on a string.
QStringList settingsRow(const SwiftGenerator& analysis, const AppPreference& preference)
{
    const QString p = u"model.preferences."_qs + analysis.preferenceProperty(preference);
    // The closures' types are spelled out, which leaves the Swift type checker nothing to infer in
    // them.
    const QString binding =
        u"Binding<String>(get: { () -> String in "_qs + p + u" }, set: { (text: String) in "_qs + p + u" = text })"_qs;
    Code code;
    code.open(u"HStack {"_qs);
    // A preference without a title is shown under its name.
    code.line(u"Text("_qs +
              SwiftGenerator::literal(preference.title.isEmpty() ? preference.name : preference.title) +
              u").font(.system(size: 17))"_qs);
    code.line(u"Spacer(minLength: 8)"_qs);
    switch (preference.kind) {
    case AppPreference::Kind::toggle:
        // A toggle needs a Bool, so this binding translates: Settings.isOn reads the stored text,
        // and a change is stored as "yes" or "no".
        code.line(u"Toggle(\"\", isOn: Binding<Bool>("_qs);
        code.line(u"    get: { () -> Bool in Settings.isOn("_qs + p + u") },"_qs);
        code.line(u"    set: { (on: Bool) in "_qs + p + u" = on ? \"yes\" : \"no\" }))"_qs);
        code.line(u"    .labelsHidden()"_qs);
        break;
    case AppPreference::Kind::text:
        code.line(u"TextField(\"\", text: "_qs + binding + u')');
        code.line(u"    .multilineTextAlignment(.trailing).frame(maxWidth: 160)"_qs);
        break;
    case AppPreference::Kind::number:
        code.line(u"TextField(\"\", text: "_qs + binding + u')');
        // Only the keyboard differs from the text kind; what is typed is still stored as text.
        code.line(u"    .multilineTextAlignment(.trailing).keyboardType(.numberPad)"_qs);
        code.line(u"    .frame(maxWidth: 100)"_qs);
        break;
    case AppPreference::Kind::choice:
        code.line(u"Picker(\"\", selection: "_qs + binding + u") {"_qs);
        // The tag is the option's text, so the stored preference is the chosen text and not a
        // position as in pickerView.
        for (const auto& option : preference.options)
            code.line(u"        Text("_qs + SwiftGenerator::literal(option) + u").tag("_qs +
                      SwiftGenerator::literal(option) + u')');
        code.line(u"}"_qs);
        code.line(u".labelsHidden().pickerStyle(.menu)"_qs);
        break;
    }
    code.close(u"}"_qs);
    code.line(u".padding(.horizontal, 12).frame(height: 44)"_qs);
    // The footnote is a second view next to the row, not inside it, so whoever places these lines
    // has to supply a container that stacks them.
    if (!preference.footnote.isEmpty()) {
        code.line(u"Text("_qs + SwiftGenerator::literal(preference.footnote) + u')');
        code.line(u"    .font(.system(size: 12)).foregroundStyle(.secondary)"_qs);
        code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
        code.line(u"    .padding(.horizontal, 12)"_qs);
        code.line(u"    .frame(height: 18, alignment: .top)"_qs);
    }
    return code.lines;
}

// Writes only the names of the section properties. Their contents come from settingsSections,
// which goes through the same sections in the same order.
QStringList settingsListBlock(const SwiftGenerator& analysis, const KSettingsList& list)
{
    const auto sections = list.sections(analysis.project.preferences);
    if (sections.isEmpty()) return {};
    // Each section is drawn by a property of the screen's view of its own (settingsSection).
    const QStringList names = analysis.controlSections.value(list.id);
    Code code;
    code.open(u"VStack(spacing: 0) {"_qs);
    for (qsizetype i = 0; i < sections.size(); ++i)
        code.line(names.value(i, analysis.objectName(list) + u"Section"_qs + QString::number(i + 1)));
    code.close(u"}"_qs);
    return code.lines;
}

// Returns the rows of all sections as one flat list, in section order; settingsSections counts
// through them the same way.
QList<QStringList> settingsRows(const SwiftGenerator& analysis, const KSettingsList& list)
{
    QList<QStringList> made;
    for (const auto& section : list.sections(analysis.project.preferences))
        for (const auto& preference : section.second) made.append(settingsRow(analysis, preference));
    return made;
}

QList<QStringList> settingsSections(const SwiftGenerator& analysis, const KSettingsList& list)
{
    QList<QStringList> made;
    const QStringList rows = analysis.controlSettings.value(list.id);
    // Runs on across the sections and is not reset: with sections of two and three preferences,
    // the second one starts at row 2. Resetting it would show the first section's rows again.
    qsizetype row = 0;
    for (const auto& [title, preferences] : list.sections(analysis.project.preferences)) {
        Code code;
        // A section without a title gets no heading line, so its block starts directly with the
        // rows.
        if (!title.isEmpty()) {
            code.line(u"Text("_qs + SwiftGenerator::literal(title.toUpper()) + u')');
            code.line(u"    .font(.system(size: 12, weight: .medium))"_qs);
            code.line(u"    .foregroundStyle(.secondary)"_qs);
            code.line(u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs);
            code.line(u"    .padding(.horizontal, 12)"_qs);
            code.line(u"    .frame(height: 34, alignment: .bottom)"_qs);
        }
        code.line(u"VStack(spacing: 0) {"_qs);
        code.depth += 1;
        // Places each row by its property's name; if the analysis has none, the name is built from
        // the list's name and the running number plus 1, so the first row of all falls back to
        // Setting1.
        for (qsizetype i = 0; i < preferences.size(); ++i, ++row)
            code.line(rows.value(row, analysis.objectName(list) + u"Setting"_qs + QString::number(row + 1)));
        code.depth -= 1;
        code.line(u"}"_qs);
        // The fill has to come before the clip, or its corners would stay square.
        code.line(u".background(Color(.secondarySystemGroupedBackground))"_qs);
        code.line(u".clipShape(RoundedRectangle(cornerRadius: 10, style: .continuous))"_qs);
        made.append(code.lines);
    }
    return made;
}

} // namespace kv::swiftgen
