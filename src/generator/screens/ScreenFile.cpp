/*
 * Assembles the two Swift files written for a screen, the view and the state, as lines gathered in
 * a Code object. The view file is a header, its imports and what screenView writes. The state file
 * strings together the state struct, the blocks the other emitters return, the handlers of the
 * screen's objects and, for the start screen, the app's own handlers. An emitter with nothing to
 * write gives back an empty list or false, and the callers use that to leave out the blank line
 * that would have stood before it.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KTextField.h"

namespace kv::swiftgen {

// Without a chosen start screen the first one counts. A chosen id that matches no screen gives
// null, so callers have to test the result.
KScreenPtr startScreen(const KelvasterProject& project)
{
    // Must come before the next line: value_or evaluates its argument even when an id is set, and
    // first() needs a list that isn't empty.
    if (project.screens.isEmpty()) return nullptr;
    const QUuid id = project.startScreenID.value_or(project.screens.first()->id);
    for (const auto& screen : project.screens)
        if (screen->id == id) return screen;
    return nullptr;
}

// Uses the same isTextEntry test on the same fields as extractionFormType, so true here means that
// function has a struct to write.
bool extractFills(const SwiftGenerator& analysis, const KScreen& screen)
{
    // Wherever the step stands (in a branch, a module, the app's own handlers), the form type its
    // code names is written with the screen it fills; a form without text fields has none to fill.
    return analysis.extractedForms.contains(screen.id) && std::ranges::any_of(screen.scrollForm->fields, [](const KelvasterObjectPtr& field) {
               return isTextEntry(field->kind());
           });
}

// The field pointers are borrowed from the screen, which outlives them here.
QStringList extractionFormType(const SwiftGenerator& analysis, const KScreen& screen)
{
    QList<const KTextField*> fields;
    for (const auto& field : screen.scrollForm->fields)
        if (isTextEntry(field->kind())) fields.append(static_cast<const KTextField*>(field.get()));
    if (fields.isEmpty()) return {};
    Code code;
    code.line(u"/// What `Extract` fills on "_qs + screen.name + u": the form's own fields, as the"_qs);
    code.line(u"/// shape the model has to fill. Generated from the screen, never written."_qs);
    code.line(u"@Generable"_qs);
    code.open(u"struct "_qs + analysis.extractionType(screen) + u" {"_qs);
    for (const auto* field : fields) {
        code.line(u"@Guide(description: "_qs +
                  SwiftGenerator::literal(field->caption.isEmpty() ? field->name : field->caption) + u')');
        // Optional, so a field the model found nothing for can stay nil.
        code.line(u"var "_qs + analysis.objectName(*field) + u": String?"_qs);
    }
    code.close(u"}"_qs);
    // The blank line belongs to this block, because screenStateFile puts the state struct straight
    // after it.
    code.line({});
    return code.lines;
}

QStringList screenBehaviour(const SwiftGenerator& analysis, const KScreen& screen,
                            const ScreenOptions& options)
{
    Code code;
    if (!screenBehaviour(code, analysis, screen, options, false)) return {};
    return code.lines;
}

// Gathers everything first and writes afterwards, so a false result means that code was left
// untouched, without even the blank line that spaced asks for.
bool screenBehaviour(Code& code, const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options,
                     bool spaced)
{
    // The screen holds its objects and their handlers while the file is written.
    QList<std::pair<const KelvasterObject*, const EventHandler*>> functions;
    // A handler without steps gets no function at all. The pointers are raw because the shared
    // ones stay in the screen.
    for (const auto& object : screen.allObjects())
        for (const auto& handler : std::as_const(object->handlers))
            if (!handler->steps.isEmpty()) functions.append({object.get(), handler.get()});
    // The check of the required fields, for the steps that add or save a record here.
    QList<const KTextField*> required;
    if (analysis.checkedForms.contains(screen.id))
        for (const auto& field : screen.scrollForm->fields)
            if (isTextEntry(field->kind()))
                if (const auto* text = static_cast<const KTextField*>(field.get()); text->isRequired)
                    required.append(text);
    // Either one is enough to open the extension: a screen whose objects have no handlers can
    // still need the check of its required fields.
    if (functions.isEmpty() && required.isEmpty()) return false;

    if (spaced) code.line({});
    code.line(u"// MARK: - What "_qs + screen.name + u" does"_qs);
    code.line({});
    code.open(u"extension AppModel {"_qs);
    if (!required.isEmpty()) {
        code.addLines(requireFunction(analysis, screen, required));
        if (!functions.isEmpty()) code.line({});
    }
    // Blank lines go between functions, not after them. With a check and two handlers the order is
    // check, blank, first, blank, second.
    for (qsizetype i = 0; i < functions.size(); ++i) {
        if (i > 0) code.line({});
        handlerFunction(code, analysis, *functions.at(i).first, *functions.at(i).second, screen, options);
    }
    code.close(u"}"_qs);
    return true;
}

// The app's handlers belong to no screen, yet handlerFunction needs one, so they are written
// against the start screen, or the first screen where that isn't set or isn't found.
QStringList appBehaviour(const SwiftGenerator& analysis, const ScreenOptions& options)
{
    const KelvasterProject& project = analysis.project;
    if (project.screens.isEmpty() || !project.app) return {};
    KScreenPtr context = project.startScreenID ? project.screen(project.startScreenID) : nullptr;
    if (!context) context = project.screens.first();
    Code code;
    // The heading and the opening brace wait for the first handler that has steps. With three
    // handlers of which the first is empty, the second brings the heading and the third a blank
    // line.
    bool first = true;
    for (const auto& handler : std::as_const(project.app->handlers)) {
        if (handler->steps.isEmpty()) continue;
        if (first) {
            code.line(u"// MARK: - What the app does"_qs);
            code.line({});
            code.open(u"extension AppModel {"_qs);
        } else {
            code.line({});
        }
        first = false;
        handlerFunction(code, analysis, *project.app, *handler, *context, options);
    }
    // Still true when no handler had steps; nothing was opened, so there is no brace to close.
    if (first) return {};
    code.close(u"}"_qs);
    return code.lines;
}

QString screenFile(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options)
{
    const QString base = analysis.screenBaseOf(screen);
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  "_qs + base + u"Screen.swift"_qs);
    code.line(u"//  Generated from the screen "_qs + screen.name + u"."_qs);
    code.line(u"//"_qs);
    code.explain(u"The view that draws "_qs + base + u"State. What the screen shows and the methods its controls "_qs
                     u"call are in "_qs + base + u"State.swift."_qs,
                 u"The view reads and writes the app model and does nothing else, so everything the screen "
                 u"does can be run without drawing it."_qs);
    code.line({});
    code.line(u"import SwiftUI"_qs);
    // Charts is imported just for a screen with a chart among its form's fields.
    if (std::ranges::any_of(screen.scrollForm->fields, [](const KelvasterObjectPtr& field) {
            return field->kind() == ObjectKind::chart;
        }))
        code.line(u"import Charts"_qs);
    code.line({});
    screenView(code, analysis, screen, options);
    return code.text();
}

QString screenStateFile(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options)
{
    const QString base = analysis.screenBaseOf(screen);
    Code code;
    code.line(u"//"_qs);
    code.line(u"//  "_qs + base + u"State.swift"_qs);
    code.line(u"//  Generated from the screen "_qs + screen.name + u"."_qs);
    code.line(u"//"_qs);
    code.explain(
        u"What this screen is showing ("_qs + base +
            u"State) and the methods its controls call; "_qs + base + u"Screen.swift draws it."_qs,
        u"State kept in one struct on AppModel rather than @State inside the view, because a step on "
        u"one screen routinely writes to a control on another — a detail screen is filled from the "
        u"list that opened it."_qs,
        std::nullopt,
        u"@State per control would be more idiomatic SwiftUI, but then nothing outside the view could "
        u"reach it and every cross-screen step would need a binding passed down by hand."_qs);
    code.line({});
    code.line(u"import SwiftUI"_qs);
    // Asked once and used twice, so the import and the @Generable type that needs it appear
    // together or not at all.
    const bool extracts = extractFills(analysis, screen);
    if (extracts) code.line(u"import FoundationModels"_qs);
    code.line({});
    if (extracts) code.addLines(extractionFormType(analysis, screen));
    screenState(code, analysis, screen);
    // The order of this list is the order of the blocks in the Swift file.
    for (const QStringList& lines :
         {formClearing(analysis, screen), formFillers(analysis, screen), databaseOptions(analysis, screen),
          ganttHeights(analysis, screen), canvasRecordExtension(analysis, screen), modelRecordExtensions(analysis, screen),
          ganttRecordExtension(analysis, screen), cameraRecordExtension(analysis, screen)}) {
        if (lines.isEmpty()) continue;
        code.line({});
        code.addLines(lines);
    }
    // The result can be ignored: the call writes its own leading blank line, and nothing when
    // there is no behaviour.
    screenBehaviour(code, analysis, screen, options, true);
    // Tied to a single screen so that the app's functions are declared once in the generated
    // program; the same extension in every state file would redeclare them.
    if (const auto start = startScreen(analysis.project); start && start->id == screen.id)
        if (const QStringList lines = appBehaviour(analysis, options); !lines.isEmpty()) {
            code.line({});
            code.addLines(lines);
        }
    return code.text();
}

} // namespace kv::swiftgen
