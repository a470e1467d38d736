// The verbs that talk to the person or the phone's services (alerts, the pasteboard, web
// addresses, sharing, sounds, timers), and the verbs that set one control or setting.

#include "generator/steps/StepVerbs.h"

#include "core/authoring/NewStep.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

// Gives Swift source text rather than a value: the word true or false is pasted into a generated
// assignment, so it must stay a valid Swift literal.
QString onOff(bool value)
{
    return value ? u"true"_qs : u"false"_qs;
}

} // namespace

// Appends to code the Swift statements for a verb that sets one control or setting. The result
// says whether the verb belongs to this group, not whether anything was written: a verb listed
// here whose target is missing or of an unsuitable kind returns true and leaves code as it was.
// Only a verb with no case returns false.
bool controlVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                     const QStringList& inputs, Code& code)
{
    Q_UNUSED(screen);
    const auto object = analysis.object(step.targetObjectID);
    const auto path = analysis.controlPath(step.targetObjectID);
    // Worked out on demand, so the verbs that need no value never build its text.
    const auto value = [&] { return valueText(analysis, step, inputs); };
    switch (step.verb) {
    case ActionVerb::setText:
        if (object) code.addLines(assignText(analysis, value(), *object).lines);
        return true;
    case ActionVerb::setValue:
        // The object tells the kind and the path is the left side of the assignment, so without
        // either there is nothing to write.
        if (!object || !path) return true;
        switch (object->kind()) {
        case ObjectKind::switchControl:
            code.line(*path + u" = "_qs + onOff(step.boolValue));
            break;
        case ObjectKind::slider:
            code.line(*path + u" = "_qs + valueNumber(analysis, step, inputs, step.numberValue));
            break;
        case ObjectKind::picker: {
            // The options are named by the screen the picker is placed on, which need not be the
            // screen of the step. A picker that stands on no screen gets no code.
            const auto placed = analysis.objectsByID.value(object->id);
            if (!placed.screen) break;
            // The picker's state is an index into its options, so the generated code looks the
            // value up when the step runs. With the options Red, Green and Blue, the value "green"
            // sets 1. If no option matches, the selection stays as it was; of options equal but
            // for case, the first wins.
            code.open(u"if let index = "_qs +
                      analysis.optionsProperty(static_cast<const KPicker&>(*object), *placed.screen, false) +
                      u".firstIndex(where: { $0.compare("_qs + value() +
                      u", options: .caseInsensitive) == .orderedSame }) {"_qs);
            code.line(*path + u" = index"_qs);
            code.close(u"}"_qs);
            break;
        }
        case ObjectKind::datePicker:
            code.line(datePickerText(static_cast<const KDatePicker&>(*object), value(), *path));
            break;
        default:
            break;
        }
        return true;
    case ActionVerb::clearText:
        if (!object || !path) return true;
        // Text entries take the empty string, while a date picker has its own reset. For any other
        // kind nothing is written, yet the verb counts as handled.
        if (isTextEntry(object->kind()))
            code.line(*path + u" = \"\""_qs);
        else if (object->kind() == ObjectKind::datePicker)
            code.line(datePickerReset(static_cast<const KDatePicker&>(*object), *path));
        return true;
    case ActionVerb::toggleValue:
        if (object && path && object->kind() == ObjectKind::switchControl) code.line(*path + u".toggle()"_qs);
        return true;
    case ActionVerb::copyValue: {
        const auto source = analysis.object(step.sourceObjectID);
        if (!object || !path || !source) return true;
        // The source's text is what a reference to it reads (a timer its hours, a control that shows
        // no text the empty text, which replaces the target's as in the preview); it is put into the
        // target by the target's kind, as the preview does: a switch reads it as the platform reads a
        // truth value, a slider as a whole number or else keeps its designed value within its range.
        const QString text = shownText(analysis, *source);
        switch (object->kind()) {
        case ObjectKind::textField:
        case ObjectKind::textArea:
        case ObjectKind::label:
            code.line(*path + u" = "_qs + text);
            break;
        case ObjectKind::switchControl:
            code.line(*path + u" = Calc.platformBool("_qs + text + u')');
            break;
        case ObjectKind::slider:
            code.line(*path + u" = Calc.wholeNumber("_qs + text + u") ?? "_qs +
                      doubleLiteral(static_cast<const KSlider&>(*object).clampedValue()));
            break;
        default:
            break;
        }
        return true;
    }
    case ActionVerb::setSetting:
        // The dereference below relies on this check: the setting is assigned only when the
        // project has that preference.
        if (analysis.project.preference(step.targetPreference))
            code.line(u"preferences."_qs + analysis.preferenceProperty(*step.targetPreference) + u" = "_qs + value());
        return true;
    default:
        return false;
    }
}

// Follows the same contract as controlVerbCode: true for a verb listed here even if no line was
// written, false for any other.
bool feedbackVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs, Code& code)
{
    const auto object = analysis.object(step.targetObjectID);
    const auto path = analysis.controlPath(step.targetObjectID);
    const auto value = [&] { return valueText(analysis, step, inputs); };
    switch (step.verb) {
    case ActionVerb::showAlert:
        // A fixed text is known now, so the empty case is settled here and "Alert" is written
        // directly. A referenced value is known only when the app runs, so the generated code
        // reads it once into message and tests that.
        if (!step.valueRef) {
            code.line(u"alert = "_qs + (step.stringValue.isEmpty() ? u"\"Alert\""_qs : value()));
        } else {
            code.line(u"let message = "_qs + shownValueText(analysis, step, inputs));
            code.line(u"alert = message.isEmpty ? \"Alert\" : message"_qs);
        }
        return true;
    case ActionVerb::setEnabled:
        // The suffix joins the path without a dot, naming a sibling property: a path ending in
        // lamp gives lampEnabled. The visibility and timer verbs build their names the same way.
        if (path) code.line(*path + u"Enabled = "_qs + onOff(step.boolValue));
        return true;
    case ActionVerb::setVisible:
        if (path) code.line(*path + u"Visible = "_qs + onOff(step.boolValue));
        return true;
    case ActionVerb::copyToClipboard:
        code.line(u"UIPasteboard.general.string = "_qs + value());
        code.line(u"notice = \"Copied to the clipboard.\""_qs);
        return true;
    case ActionVerb::openURL:
        // URL(string:) gives an optional, so text that forms no address skips the opening.
        code.line(u"if let url = URL(string: "_qs + value() + u") {"_qs);
        // The completion form: in an async handler the bare call would pick the async overload.
        code.line(u"    UIApplication.shared.open(url, options: [:], completionHandler: nil)"_qs);
        code.line(u"}"_qs);
        return true;
    case ActionVerb::share:
        code.line(u"Feedback.share("_qs + value() + u')');
        return true;
    case ActionVerb::playHaptic:
        code.line(u"Feedback.haptic()"_qs);
        return true;
    case ActionVerb::playSound:
        // The sound's name is turned into its number here, so the generated app holds only the
        // number. An empty name counts as Tap.
        code.line(u"Feedback.sound("_qs +
                  QString::number(systemSoundID(step.stringValue.isEmpty() ? u"Tap"_qs : step.stringValue)) + u')');
        return true;
    case ActionVerb::fetchURL:
        if (!object || !path) return true;
        // The response is assigned as a string, so only kinds that show text are accepted.
        if (object->kind() != ObjectKind::label && object->kind() != ObjectKind::textField &&
            object->kind() != ObjectKind::textArea)
            return true;
        code.line(u"if let url = URL(string: "_qs + value() + u") {"_qs);
        // The request runs in a task of its own: the steps after this one do not wait for it, and
        // the control changes when the answer arrives.
        code.open(u"Task {"_qs);
        code.line(u"let response = try? await URLSession.shared.data(from: url)"_qs);
        // A failed request, or bytes that are not UTF-8, ends as nil and empties the control. An
        // HTTP error status is not thrown, so the body of an error page is shown like any other.
        code.line(*path + u" = response.flatMap { String(data: $0.0, encoding: .utf8) } ?? \"\""_qs);
        code.close(u"}"_qs);
        code.line(u"}"_qs);
        return true;
    case ActionVerb::startTimer:
        if (path) code.line(*path + u"Running = true"_qs);
        return true;
    case ActionVerb::stopTimer:
        if (path) code.line(*path + u"Running = false"_qs);
        return true;
    case ActionVerb::resetTimer:
        // Only the elapsed time changes. Whether the timer runs is left alone, just as stopping it
        // leaves the elapsed time.
        if (path) code.line(*path + u"Elapsed = 0"_qs);
        return true;
    case ActionVerb::shareFile:
        if (!object || !path) return true;
        switch (object->kind()) {
        case ObjectKind::document:
            code.line(u"Feedback.share(file: DocumentFiles.url(for: "_qs + *path + u"Address))"_qs);
            break;
        case ObjectKind::imageView:
            // The picture it shows: one a step put there, else its own.
            code.line(u"Feedback.share(file: DocumentFiles.url(for: "_qs +
                      (analysis.photoImageViews.contains(object->id)
                           ? *path + u"Photo"_qs
                           : SwiftGenerator::literal(static_cast<const KImageView&>(*object).imageName)) +
                      u"))"_qs);
            break;
        case ObjectKind::model:
            code.line(u"Feedback.share(file: DocumentFiles.url(for: "_qs + *path + u"File))"_qs);
            break;
        case ObjectKind::listBox: {
            const auto bound = boundTable(*object);
            const auto& tables = analysis.project.schema.tables;
            // An unbound list gives end() too, so the one test below covers both no binding and a
            // table the schema lacks.
            const auto table = bound ? std::ranges::find(tables, *bound, &DatabaseTable::name) : tables.end();
            if (table == tables.end()) break;
            const QStringList columns = table->columnNames();
            // The headings and the cells of each row come from the same columns list, which keeps
            // them in step: for the columns Name and Age, every row becomes an array of two cells
            // in that order. The rows are read from the list's own state when the step runs.
            code.line(u"Feedback.share(file: Feedback.csv("_qs + SwiftGenerator::literal(table->name) +
                      u", columns: ["_qs + literalList(columns).join(u", "_qs) + u"], rows: "_qs + *path +
                      u".map { row in ["_qs + rowCells(analysis, columns, table->name).join(u", "_qs) + u"] }))"_qs);
            break;
        }
        default:
            break;
        }
        return true;
    case ActionVerb::putTheTimeIn: {
        if (!object) return true;
        const bool typed = isTextEntry(object->kind());
        // A text entry passes its own type to Clock.now, and any other target asks for a
        // timestamp. The cast is reached only when typed is true.
        const QString type =
            typed ? rawText(static_cast<const KTextField&>(*object).type) : u"timestamp"_qs;
        code.addLines(
            assignText(analysis, u"Clock.now(as: "_qs + SwiftGenerator::literal(type) + u')', *object).lines);
        return true;
    }
    default:
        return false;
    }
}

} // namespace kv::swiftgen
