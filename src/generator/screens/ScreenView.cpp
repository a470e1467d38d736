/*
 * Writes the SwiftUI view struct of one screen as lines of Swift source. The lines of the form's
 * controls are made first and kept by field index. From them come the form, then the body with its
 * title, toolbar, tasks and appear or disappear handlers, and last the struct that holds the body
 * and the controls' own properties. The form and the struct use the same test for which controls
 * have a property, so a change to that test changes both.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"

namespace kv::swiftgen {

// Gives the toolbar modifier for the bar's buttons, or no lines when both sides are empty, so the
// caller can append the result untested. The screen must have a navigation bar, which is read
// before any test.
QStringList toolbarItems(const SwiftGenerator& analysis, const KScreen& screen)
{
    const KNavigationBar& bar = *screen.navigationBar;
    if (bar.leftButtons.isEmpty() && bar.rightButtons.isEmpty()) return {};
    const QString state = statePath(analysis, screen);
    Code code;
    code.open(u".toolbar {"_qs);
    const auto group = [&](const QList<std::shared_ptr<KBarButton>>& buttons, const QString& placement) {
        if (buttons.isEmpty()) return;
        code.open(u"ToolbarItemGroup(placement: ."_qs + placement + u") {"_qs);
        for (const auto& button : buttons) {
            const QString c = state + u'.' + analysis.objectName(*button);
            // Buttons in toggledVisible get an if on a state flag around them, and the others are
            // written bare. The same bool decides the closing brace below, so the two must stay
            // paired.
            const bool hides = analysis.toggledVisible.contains(button->id);
            if (hides) code.open(u"if "_qs + c + u"Visible {"_qs);
            // BarButton shows the symbol, or else the title, and runs the tap as a task of its own.
            const QString opening =
                button->icon && !button->icon->isEmpty()
                    ? u"BarButton(icon: "_qs + SwiftGenerator::literal(*button->icon) + u')'
                    : u"BarButton(title: "_qs + SwiftGenerator::literal(button->caption) + u')';
            if (const auto call = handlerCall(analysis, *button, ActionTrigger::tapped)) {
                code.line(opening + u" { await "_qs + *call + u" }"_qs);
            } else {
                code.open(opening + u" {"_qs);
                code.line(u"// nothing wired up"_qs);
                code.close(u"}"_qs);
            }
            // A line that starts with a dot modifies the expression before it, so this one must
            // follow the button directly and stand inside the if block.
            if (analysis.toggledEnabled.contains(button->id))
                code.line(u".disabled(!"_qs + c + u"Enabled)"_qs);
            if (hides) code.close(u"}"_qs);
        }
        code.close(u"}"_qs);
    };
    group(bar.leftButtons, u"topBarLeading"_qs);
    group(bar.rightButtons, u"topBarTrailing"_qs);
    code.close(u"}"_qs);
    return code.lines;
}

bool bindsModel(const QStringList& lines)
{
    return std::ranges::any_of(lines, [](const QString& line) { return Code::holds(line, u"$model"); });
}

void viewProperty(Code& code, const QString& declaration, const QStringList& lines)
{
    code.line({});
    code.open(declaration + u" {"_qs);
    // The struct gets its model from the environment, and a property read that way offers no
    // $model. The local of the same name supplies it, and must come before the lines that use it.
    if (bindsModel(lines)) code.line(u"@Bindable var model = model"_qs);
    code.addLines(lines);
    code.close(u"}"_qs);
}

QStringList screenView(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options)
{
    Code code;
    screenView(code, analysis, screen, options);
    return code.lines;
}

void screenView(Code& code, const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options)
{
    const KelvasterProject& project = analysis.project;
    const QString base = analysis.screenBaseOf(screen);
    const QString state = statePath(analysis, screen);
    const auto& fields = screen.scrollForm->fields;
    // One text entry of a type other than plain text is enough to give the struct its editing
    // focus state. The cast relies on isTextEntry accepting just kinds whose objects are
    // KTextField or derived from it.
    const bool typedText = std::ranges::any_of(fields, [](const KelvasterObjectPtr& field) {
        const ObjectKind kind = field->kind();
        return isTextEntry(kind) && static_cast<const KTextField&>(*field).type != ColumnType::text;
    });
    const bool fills =
        std::ranges::any_of(fields, [](const KelvasterObjectPtr& field) { return field->fillsHeight; });

    // A control drawn by one line stands in the form as that line; one of more lines is drawn by a
    // property of its own, so that the type checker takes each such control alone and the body stays
    // a list of lines.
    const QHash<QUuid, ColumnType> formTypes = formColumnTypes(analysis, screen);
    // Entry i belongs to field i, so a field that draws nothing must still add its empty list, or
    // the later loops would pair controls with the wrong lines.
    QList<QStringList> views;
    for (const auto& field : fields) views.append(controlView(analysis, *field, screen, options, formTypes));
    // A control with no lines also counts as drawn by a property, so first() below is never asked
    // of an empty list. The two list kinds count even with one line.
    const auto drawnByProperty = [&](qsizetype i) {
        const ObjectKind kind = fields.at(i)->kind();
        return views.at(i).size() != 1 || kind == ObjectKind::listBox || kind == ObjectKind::settingsList;
    };
    // The fields this screen draws alike with the other screen of its table are one view's.
    const auto shared = sharedFields(analysis, screen);
    // The range is half open: with first 2 and count 3 it covers fields 2, 3 and 4. Without a
    // shared run no field is in it.
    const auto inShared = [&shared](qsizetype i) { return shared && i >= shared->first && i < shared->first + shared->count; };
    Code form;
    form.open(u"FormPage(spacing: "_qs + wholeNumber(screen.scrollForm->spacing) +
              (fills ? u", fillsHeight: true"_qs : QString()) + u") {"_qs);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& field = fields.at(i);
        if (inShared(i)) {
            if (i == shared->first) form.line(shared->call);
            continue;
        }
        form.line(drawnByProperty(i) ? analysis.controlView(*field) : views.at(i).first());
        // A field under a visibility block gets the frame inside the block, on the control itself.
        if (field->fillsHeight && !analysis.toggledVisible.contains(field->id))
            form.line(u"    .frame(maxHeight: .infinity)"_qs);
    }
    form.close(u"}"_qs);
    if (project.appSettings.animation != ScreenAnimation::none)
        form.line(u".animation(.easeInOut(duration: 0.22), value: "_qs + state + u')');

    // The body is the form with the screen's own modifiers after it.
    Code body;
    body.addLines(form.lines);
    body.line(u".formScreen("_qs + SwiftGenerator::literal(screen.navigationBar->title) + u')');
    if (!screen.navigationBar->showsBackButton) {
        body.explain(
            u"No back button on this screen, by request."_qs, std::nullopt,
            u"There is then no way back except a button you place yourself. iOS draws one "
            u"automatically on any screen that was pushed, which is why none is drawn here by hand."_qs);
        body.line(u".navigationBarBackButtonHidden(true)"_qs);
    }
    body.addLines(toolbarItems(analysis, screen));
    body.addLines(screenTask(analysis, screen));
    // As the screen goes, its own Disappears runs, and then the variables it keeps go back to their
    // start, which the handler may still read.
    const bool keepsVariables = std::ranges::any_of(project.variables, [&screen](const ProjectVariable& variable) {
        return variable.scope == ProjectVariable::Scope::screen(screen.id);
    });
    const QString clear = u"model.variables."_qs + analysis.clearFunction(screen) + u"()"_qs;
    // The handler runs in a task, so the clearing is written after its await in that same task. In
    // a modifier of its own it could run before the handler had read the variables. With no
    // handler the clearing needs no task.
    if (const auto disappears = handlerCall(analysis, screen, ActionTrigger::disappears))
        body.line(u".onDisappear { Task { @MainActor in await "_qs + *disappears +
                  (keepsVariables ? u"; "_qs + clear : QString()) + u" } }"_qs);
    else if (keepsVariables)
        body.line(u".onDisappear { "_qs + clear + u" }"_qs);
    QList<const KTimer*> timers;
    for (const auto& field : fields)
        if (field->kind() == ObjectKind::timer) timers.append(static_cast<const KTimer*>(field.get()));
    if (!timers.isEmpty()) {
        const auto running = [&state, &analysis](const KTimer& timer, bool on) {
            return state + u'.' + analysis.objectName(timer) + u"Running = "_qs +
                   (on ? u"true"_qs : u"false"_qs);
        };
        body.open(u".onAppear {"_qs);
        // Appearing raises the flag of the timers that start on their own, while disappearing
        // lowers it for all of them, also for one that was set running in some other way.
        for (const auto* timer : timers)
            if (timer->startsOnItsOwn) body.line(running(*timer, true));
        body.close(u"}"_qs);
        body.open(u".onDisappear {"_qs);
        for (const auto* timer : timers)
            body.line(running(*timer, false));
        body.close(u"}"_qs);
    }

    code.open(u"struct "_qs + base + u"Screen: View {"_qs);
    code.line(u"@Environment(AppModel.self) private var model"_qs);
    if (typedText) code.line(u"@FocusState private var editing: String?"_qs);
    viewProperty(code, u"var body: some View"_qs, body.lines);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& field = fields.at(i);
        if (drawnByProperty(i))
            viewProperty(code, u"@ViewBuilder private var "_qs + analysis.controlView(*field) + u": some View"_qs,
                         views.at(i));
        if (field->kind() == ObjectKind::settingsList) {
            const auto& list = static_cast<const KSettingsList&>(*field);
            // A property per section and per row, named as the name table gave them.
            const auto numbered = [&](const QList<QStringList>& parts, const QStringList& names, const QString& stem) {
                // Parts beyond the given names are numbered from one: a list whose object name is
                // options, with no names given, gets optionsSection1, then optionsSection2. The
                // inner i counts parts and hides the field index.
                for (qsizetype i = 0; i < parts.size(); ++i)
                    viewProperty(code,
                                 u"@ViewBuilder private var "_qs +
                                     names.value(i, analysis.objectName(list) + stem + QString::number(i + 1)) +
                                     u": some View"_qs,
                                 parts.at(i));
            };
            numbered(settingsSections(analysis, list), analysis.controlSections.value(list.id), u"Section"_qs);
            numbered(settingsRows(analysis, list), analysis.controlSettings.value(list.id), u"Setting"_qs);
        }
        if (field->kind() == ObjectKind::listBox) {
            const auto& list = static_cast<const KListBox&>(*field);
            // The row is written as a function, not a property, since it takes the row and its
            // position; the row's type is the one listRowType gives for this list.
            viewProperty(code,
                         u"private func "_qs + analysis.controlRow(list) + u"(_ index: Int, _ row: "_qs +
                             listRowType(analysis, list) + u") -> some View"_qs,
                         listBoxRow(analysis, list, screen));
        }
    }
    code.close(u"}"_qs);
}

} // namespace kv::swiftgen
