/*
 * Builds the editor for one gap of a step: a widget paired with a refresh function that fills it
 * from the step as it is now. makeGapsEditorField() picks a builder by the slot's kind of gap, and
 * many builders rest on the shared gapsMenu() and gapsTextField(). Edits run the other way: a
 * handler passes a property name and a value to the view's write(), or calls its wire, cut or
 * add-case method, and leaves the step itself alone. Handlers hold the view by reference, so it
 * must outlive the widgets, while what they need of the slot is copied. Menus stay empty until the
 * first refresh.
 */
#include "designer/steps/GapsEditorFields.h"

#include "core/authoring/GapRules.h"
#include "core/authoring/NewStep.h"
#include "core/authoring/StepProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/steps/StepGapsView.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

using Items = QList<InspectorMenu::Item>;

// Hands back the box and, through `layout`, the row to fill; `layout` must not be null. With a
// null parent the box still needs one from whoever places it.
QWidget* gapsHStack(QWidget* parent, int spacing, QHBoxLayout** layout)
{
    auto* box = new QWidget(parent);
    *layout = new QHBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

// Looked up at each call instead of being kept, so a closure that runs later reads the project the
// store holds then. The store must hold one.
const KelvasterProject& gapsProject(const StepGapsView& view)
{
    return *view.store().project();
}

// A menu over identifiers, texts or any key: the items and the chosen key are taken afresh on
// each refresh.
GapsEditorField gapsMenu(StepGapsView& view, std::function<std::pair<Items, QString>(const ActionRule&)> items,
                         std::function<QString(const ActionRule&)> chosen, const QString& property)
{
    // The picked key is written as it stands under `property`, so the keys made by `items` must be
    // in the form write() takes for that property, and `chosen` must return the same form.
    auto* menu = new InspectorMenu({}, {}, [&view, property](const QString& key) { view.write(property, key); });
    menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The closure keeps its own copies of both functions, as it runs long after this call has
    // returned. The new items go in before the key is chosen among them.
    return {menu, [menu, items, chosen](const ActionRule& step) {
                auto [values, placeholder] = items(step);
                menu->setItems(std::move(values), std::move(placeholder));
                menu->setSelection(chosen(step));
            }};
}

// The text itself is the key, and `title` changes only what is displayed. Without a title function
// the text serves as both.
Items gapsTextItems(const QStringList& texts, const std::function<QString(const QString&)>& title = {})
{
    Items items;
    for (const QString& text : texts)
        items.append({text, title ? title(text) : text, {}, {}});
    return items;
}

InspectorTextField* gapsTextField(StepGapsView& view, const QString& placeholder, const QString& property)
{
    auto* field = new InspectorTextField(placeholder, false);
    // The field is the connection's context, so the handler goes when the field does. The property
    // name is copied into it.
    QObject::connect(field, &InspectorTextField::textEdited, field,
                     [&view, property](const QString& text) { view.write(property, text); });
    return field;
}

// A menu of the controls the slot accepts, keyed by their ids as text. It suits only a slot whose
// first written field is an id field, since the chosen key is read through idField().
GapsEditorField gapsControlPicker(StepGapsView& view, const VerbSlot& slot)
{
    const StepField field = slot.writes.front();
    return gapsMenu(
        view,
        [&view, slot](const ActionRule& step) {
            const KelvasterProject& project = gapsProject(view);
            const QList<KelvasterObjectPtr> offered = GapRules::offeredControls(slot, view.stepScreen(), project);
            // False only for a module's step with no screen to go by. A screen's step counts as
            // having one even when stepScreen() is null, and so does a module's step when a screen
            // is given.
            const bool hasScreen = !view.owner().isModule() || view.stepScreen();
            Items items;
            // Leaving the gap empty is a choice of its own where the step works without a control.
            if (const auto without = GapRules::withoutControlTitle(slot, step, hasScreen))
                items.append({QString(), *without, {}, {}});
            for (const KelvasterObjectPtr& object : offered)
                items.append({StepProperties::idText(object->id),
                              GapRules::offeredLabel(object, view.stepScreen(), project), {}, {}});
            // A need the rules state for this step comes first as the placeholder; otherwise the
            // text depends on whether there is any control to offer and whether there is a screen.
            return std::pair{items, GapRules::controlNeed(slot, step, offered)
                                        .value_or(GapRules::controlPlaceholder(!offered.isEmpty(), hasScreen))};
        },
        [field](const ActionRule& step) { return StepProperties::idText(*const_cast<ActionRule&>(step).idField(field)); },
        rawText(field));
}

// Lists every screen of the project, keyed by id. As with controls, the slot's first written field
// must be an id field; the const_cast is there to reach the accessor and the step is only read.
GapsEditorField gapsScreenPicker(StepGapsView& view, const VerbSlot& slot)
{
    const StepField field = slot.writes.front();
    // Worked out once, up front, because the slot is only borrowed for this call and the closure
    // runs later.
    const QString placeholder = slot.placeholder.empty() ? u"Choose a screen"_qs : staticText(slot.placeholder);
    return gapsMenu(
        view,
        [&view, placeholder](const ActionRule&) {
            Items items;
            for (const KScreenPtr& screen : gapsProject(view).screens)
                items.append({StepProperties::idText(screen->id), GapRules::screenTitle(gapsProject(view), screen->id), {}, {}});
            return std::pair{items, placeholder};
        },
        [field](const ActionRule& step) { return StepProperties::idText(*const_cast<ActionRule&>(step).idField(field)); },
        rawText(field));
}

// One row with two faces: a text field and a wire button while the value is typed, the wired value
// and scissors once step.valueRef is set. All four widgets exist from the start and refresh only
// shows or hides them, so neither wiring nor cutting rebuilds the row.
GapsEditorField gapsValueSource(StepGapsView& view)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    QHBoxLayout* row = nullptr;
    // The row's box becomes a child of `box`, and the four widgets added to the row below end up
    // inside it.
    stack->addWidget(gapsHStack(box, 5, &row));
    // A wire picked over a typed text says what became of the text, which it hides.
    QLabel* note = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, box);
    note->setObjectName(u"wiredTextNote"_qs);
    note->setWordWrap(true);
    // Hidden explicitly so that it stays out of sight if the box is shown before the first
    // refresh.
    note->hide();
    stack->addWidget(note);
    box->setObjectName(u"valueSource"_qs);
    InspectorTextField* text = gapsTextField(view, u"Text"_qs, u"stringValue"_qs);
    auto* wire = new QToolButton(box);
    wire->setObjectName(u"wireMenu"_qs);
    const QString wireSymbol = u"point.topleft.down.curvedto.point.bottomright.up"_qs;
    wire->setText(Symbol::glyph(wireSymbol));
    wire->setProperty("systemImage", wireSymbol);
    wire->setToolTip(u"Wire this value to a control or a module input"_qs);
    wire->setAutoRaise(true);
    // A press opens the menu at once; the button has no action of its own, so the arrow is taken
    // out by the style sheet too.
    wire->setPopupMode(QToolButton::InstantPopup);
    wire->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_qs);
    FocusRing::ringWhileFocused(*wire);
    FocusRing::pressOnReturn(*wire);
    auto* menu = new QMenu(wire);
    wire->setMenu(menu);
    auto* wired = new QLabel(box);
    wired->setObjectName(u"wiredValue"_qs);
    QFont mono = Theme::font(Theme::Font::code);
    mono.setPointSizeF(12);
    wired->setFont(mono);
    Theme::setInk(wired, Theme::accent());
    auto* scissors = new ChromeButton(QString(), u"scissors"_qs, false, [&view] { view.cutWire(); });
    scissors->setObjectName(u"cutWire"_qs);
    row->addWidget(text, 1);
    row->addWidget(wire);
    row->addWidget(wired, 1);
    row->addWidget(scissors);
    // Wired or typed, the row is as tall: the rows below it stay where the pointer left them.
    box->setMinimumHeight(text->sizeHint().height());
    // Filled as it opens, from the project as it is then.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&view, menu] {
        // The same has-a-screen test as in the control picker: it decides whether the menu gets
        // the "On this screen" heading even with nothing to list there.
        fillWireMenu(menu,
                     GapRules::wireChoices(gapsProject(view), view.owner(), view.store().editingModuleID(),
                                           view.stepScreen()),
                     !view.owner().isModule() || view.stepScreen(), [&view](const ValueRef& ref) { view.wire(ref); });
    });
    return {box, [&view, text, wire, wired, scissors, note](const ActionRule& step) {
                const bool isWired = step.valueRef.has_value();
                text->setVisible(!isWired);
                wire->setVisible(!isWired);
                wired->setVisible(isWired);
                scissors->setVisible(isWired);
                // Set even while the field is hidden by a wire, so the text is current when the
                // field shows again.
                text->setText(step.stringValue);
                // Only a wired step has a reference to read, and the label is hidden without one,
                // so its old text does no harm.
                if (isWired) wired->setText(GapRules::wiredValueText(gapsProject(view), *step.valueRef));
                const QString said = GapRules::wiredTextNote(step);
                note->setText(said);
                // An empty note is hidden, not just blank, so that it takes no height below the
                // row.
                note->setVisible(!said.isEmpty());
            }};
}

// Two segments over the step's boolValue, with the "on" title first. The picker asks for its state
// through a function, so it holds no copy that could go stale.
GapsEditorField gapsChoiceSwitch(StepGapsView& view, const VerbSlot& slot)
{
    auto* picker = new SegmentedPicker(
        {staticText(slot.choices.whenOn), staticText(slot.choices.whenOff)},
        [&view]() -> std::optional<qsizetype> {
            // Looked up through the view because the picker calls this when it needs the state,
            // with no step at hand. No step means no chosen segment.
            const ActionRulePtr step = view.step();
            if (!step) return std::nullopt;
            // Segment 0 stands for true: a step with boolValue false shows segment 1, and a press
            // on segment 0 writes true. The write handler's index == 0 is the reverse and must
            // change with it.
            return step->boolValue ? 0 : 1;
        },
        [&view](qsizetype index) { view.write(u"boolValue"_qs, index == 0); });
    // The step passed in is not needed, as the redraw makes the picker ask for its state again.
    return {picker, [picker](const ActionRule&) { picker->update(); }};
}

// Good numbers go to write() as numberValue, while input the field refuses goes to `warn`, which
// the caller supplies to show the message.
GapsEditorField gapsNumberField(StepGapsView& view, const std::function<void(const QString&)>& warn)
{
    auto* field = new InspectorNumberField([&view](double value) { view.write(u"numberValue"_qs, value); });
    QObject::connect(field, &InspectorNumberField::refused, field, warn);
    return {field, [field](const ActionRule& step) { field->setValue(step.numberValue); }};
}

GapsEditorField gapsRadiusRow(StepGapsView& view, const VerbSlot& slot,
                              const std::function<void(const QString&)>& warn)
{
    QHBoxLayout* row = nullptr;
    QWidget* box = gapsHStack(nullptr, 4, &row);
    // Copied out of the slot, as the closure below needs it after the slot may be gone.
    const double metres = slot.metres;
    // A refused distance leaves the last good one.
    auto* field = new InspectorNumberField([&view](double value) { view.write(u"numberValue"_qs, value); });
    QObject::connect(field, &InspectorNumberField::refused, field, warn);
    field->edit()->setFixedWidth(80);
    row->addWidget(field);
    row->addWidget(Theme::label(u"m"_qs, Theme::Font::note, Theme::Colour::inkTertiary, box));
    row->addStretch(1);
    return {box, [field, metres](const ActionRule& step) {
                // Zero or less counts as not set and shows the slot's own distance, without
                // writing it to the step. With 100 in the slot, a step at 0 shows 100 and still
                // holds 0, and a step at 250 shows 250.
                field->setValue(step.numberValue > 0 ? step.numberValue : metres);
            }};
}

// The formula is kept in the step's stringValue, as typed text is, and a line below it tells how
// it reads.
GapsEditorField gapsFormula(StepGapsView& view)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    InspectorTextField* text = gapsTextField(view, QString(), u"stringValue"_qs);
    auto* hint = new QLabel(box);
    hint->setObjectName(u"formulaHint"_qs);
    hint->setWordWrap(true);
    hint->setFont(Theme::font(Theme::Font::note));
    stack->addWidget(text);
    stack->addWidget(hint);
    return {box, [&view, text, hint](const ActionRule& step) {
                text->setText(step.stringValue);
                // The hint is worked out from the step, its screen, the project and the owning
                // module, so it can change without an edit to the formula, for instance when
                // something it refers to changes.
                const FormulaHint line = GapRules::formulaHint(step, view.stepScreen(), &gapsProject(view),
                                                               GapRules::ownerModule(view.owner()));
                hint->setText(line.text);
                // The ink is set on both paths: after an error the label would otherwise stay red
                // once the formula reads well.
                Theme::setInk(hint, line.isError ? QColor(Qt::red)
                                                 : Theme::colour(Theme::Colour::inkTertiary, hint));
            }};
}

// Shows how many cases the step has and adds one. The cases themselves are not edited here; the
// button leaves the adding to the view.
GapsEditorField gapsCases(StepGapsView& view)
{
    QHBoxLayout* row = nullptr;
    QWidget* box = gapsHStack(nullptr, 6, &row);
    QLabel* count = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, box);
    count->setObjectName(u"caseCount"_qs);
    auto* add = new ChromeButton(u"Add a case"_qs, u"plus"_qs, false, [&view] { view.addCase(); });
    row->addWidget(count);
    row->addWidget(add);
    row->addStretch(1);
    return {box, [count](const ActionRule& step) { count->setText(GapRules::casesText(step)); }};
}

// A plain text field over one text property of the step. It writes under the field's raw name and
// reads the same field back, so the two can't drift apart.
GapsEditorField gapsTextOn(StepGapsView& view, const QString& placeholder, StepField field)
{
    InspectorTextField* text = gapsTextField(view, placeholder, rawText(field));
    return {text, [text, field](const ActionRule& step) {
                // stringValue is a plain string on the step, while the other text fields are
                // optionals reached through optionalTextField(). An unset one shows as an empty
                // field. Any other `field` passed here must be one that accessor knows.
                if (field == StepField::stringValue)
                    text->setText(step.stringValue);
                else
                    text->setText(const_cast<ActionRule&>(step).optionalTextField(field)->value_or(QString()));
            }};
}

// A typed coordinate is kept only once it reads as one; the field says what is wrong meanwhile.
GapsEditorField gapsCoordinate(StepGapsView& view, const VerbSlot& slot)
{
    auto* text = new InspectorTextField(staticText(slot.placeholder), false);
    QObject::connect(text, &InspectorTextField::textEdited, text,
                     [&view](const QString& typed) { view.write(u"place"_qs, typed); });
    // An unset place shows as an empty field.
    return {text, [text](const ActionRule& step) { text->setText(step.place.value_or(QString())); }};
}

// A table menu with a button beside it that asks for the data window. Tables are keyed by name,
// which is what the step stores.
GapsEditorField gapsTable(StepGapsView& view)
{
    QHBoxLayout* row = nullptr;
    QWidget* box = gapsHStack(nullptr, 5, &row);
    GapsEditorField menu = gapsMenu(
        view,
        [&view](const ActionRule&) {
            return std::pair{gapsTextItems(gapsProject(view).schema.tableNames()), u"Choose a table"_qs};
        },
        [](const ActionRule& step) { return step.targetTable.value_or(QString()); }, u"targetTable"_qs);
    auto* data = new ChromeButton(u"Data"_qs, u"tablecells"_qs, false, [&view] {
        // The request is a flag in the store; it is set only while down, so pressing again makes
        // no second change.
        if (!view.store().wantsDataWindow()) view.store().setWantsDataWindow(true);
    });
    data->setObjectName(u"dataButton"_qs);
    row->addWidget(menu.widget, 1);
    row->addWidget(data);
    // The menu's refresh serves for the whole row, as the button never changes.
    return {box, menu.refresh};
}

// A menu of the variables the step can see, with a button to make one that shows only while there
// are none. The chosen name is kept in the step's columnName, the same property the column menus
// use.
GapsEditorField gapsVariablePicker(StepGapsView& view)
{
    QHBoxLayout* row = nullptr;
    QWidget* box = gapsHStack(nullptr, 5, &row);
    GapsEditorField menu = gapsMenu(
        view,
        [&view](const ActionRule& step) {
            const QList<ProjectVariable> visible =
                GapRules::visibleVariables(gapsProject(view), view.stepScreen(), GapRules::ownerModule(view.owner()));
            Items items;
            // The empty key has a row only until a variable is chosen; the refresh after that
            // drops it, so the menu offers no way back to none.
            if (step.columnName.value_or(QString()).isEmpty()) items.append({QString(), u"Pick one"_qs, {}, {}});
            for (const ProjectVariable& variable : visible) {
                // The step stores a name only, so rows that share a name show the type and scope
                // of the first of them: with a number "total" listed before a text "total", both
                // rows carry the number's symbols. The search can't fail, as the variable matches
                // itself.
                const auto first = std::ranges::find_if(
                    visible, [&](const ProjectVariable& other) { return other.name == variable.name; });
                items.append({variable.name, variable.name, symbol(first->type),
                              GapRules::variableScopeSymbol(*first)});
            }
            return std::pair{items, u"\u2014"_qs};
        },
        [](const ActionRule& step) { return step.columnName.value_or(QString()); }, u"columnName"_qs);
    auto* make = new ChromeButton(u"Make one\u2026"_qs, u"plus"_qs, false, [&view] {
        if (!view.store().wantsVariableWindow()) view.store().setWantsVariableWindow(true);
    });
    make->setObjectName(u"makeVariable"_qs);
    make->setToolTip(
        u"Opens Variables \u2014 the app's own. A note for one screen is made in that screen's Inspector."_qs);
    row->addWidget(menu.widget, 1);
    row->addWidget(make);
    // The button has to be settled on every refresh too, so the menu's own refresh is wrapped
    // instead of being returned as it is.
    return {box, [&view, menu, make](const ActionRule& step) {
                menu.refresh(step);
                make->setVisible(GapRules::visibleVariables(gapsProject(view), view.stepScreen(),
                                                            GapRules::ownerModule(view.owner()))
                                     .isEmpty());
            }};
}

GapsEditorField gapsAreaPicker(StepGapsView& view)
{
    return gapsMenu(
        view,
        [&view](const ActionRule&) {
            Items items;
            for (const AppAreaPtr& area : gapsProject(view).areas) items.append({StepProperties::idText(area->id), area->name, {}, {}});
            // The list decides the placeholder: with no areas it says where to add one, else it
            // asks for a choice.
            return std::pair{items, items.isEmpty() ? u"No areas yet \u2014 add one under App"_qs : u"Choose an area"_qs};
        },
        [&view](const ActionRule& step) {
            // An area no longer there shows as none chosen.
            for (const AppAreaPtr& area : gapsProject(view).areas)
                if (step.areaID == area->id) return StepProperties::idText(area->id);
            // An unset areaID ends up here as well, since an empty optional equals no id. The step
            // keeps whatever id it holds; only the display is empty.
            return QString();
        },
        u"areaID"_qs);
}

// A menu over a list of texts that doesn't depend on the step, stored in one of its text fields.
// `values` runs at each refresh, so entries added to the project meanwhile appear.
GapsEditorField gapsMenuOnText(StepGapsView& view, std::function<QStringList()> values, QString placeholder,
                               QString emptyPlaceholder, StepField field, std::function<QString(const QString&)> title = {},
                               QString shownWhenEmpty = {})
{
    return gapsMenu(
        view,
        [values, placeholder, emptyPlaceholder, title](const ActionRule&) {
            // `emptyPlaceholder` replaces the usual one when there is nothing to choose from, to
            // say why.
            const QStringList texts = values();
            return std::pair{gapsTextItems(texts, title), texts.isEmpty() ? emptyPlaceholder : placeholder};
        },
        [field, shownWhenEmpty](const ActionRule& step) {
            QString text = field == StepField::stringValue
                               ? step.stringValue
                               : const_cast<ActionRule&>(step).optionalTextField(field)->value_or(QString());
            // `shownWhenEmpty` is a display default only: a sound step with an empty stringValue
            // shows "Tap" as chosen, yet nothing is written until the user picks a row. Left out,
            // an empty text selects the empty key.
            return text.isEmpty() && !shownWhenEmpty.isEmpty() ? shownWhenEmpty : text;
        },
        rawText(field));
}

} // namespace

// Rebuilds the menu from scratch: headings come from the choices' sections, submenus from their
// submenu names, and a triggered row passes its reference to `pick`. The choices must arrive
// grouped by section, because only a change from one choice to the next starts a heading.
void fillWireMenu(QMenu* menu, const QList<WireChoice>& choices, bool hasScreen,
                  const std::function<void(const ValueRef&)>& pick)
{
    menu->clear();
    QString section;
    QHash<QString, QMenu*> submenus;
    bool screenShown = false;
    for (const WireChoice& choice : choices) {
        // Sections A, A, B give two headings, but A, B, A would give three. Leading choices with
        // an empty section get none, as `section` starts out empty.
        if (section != choice.section) {
            section = choice.section;
            menu->addSection(section);
            screenShown = screenShown || section == u"On this screen"_qs;
        }
        QMenu* into = menu;
        if (!choice.submenu.isEmpty()) {
            // A submenu is made at its first choice and found by name afterwards. One name
            // therefore means one submenu in the whole menu, placed under the section where it
            // first came up.
            into = submenus.value(choice.submenu);
            if (!into) submenus.insert(choice.submenu, into = menu->addMenu(choice.submenu));
        }
        QString title = choice.title;
        // The leading glyph opens the row and the second glyph, if any, follows it: lead, symbol,
        // title. A choice with a symbol but no leading one shows its title alone.
        if (!choice.leadingSymbol.isEmpty())
            title = Symbol::glyph(choice.leadingSymbol) + u"  "_qs +
                    (choice.symbol.isEmpty() ? QString() : Symbol::glyph(choice.symbol) + u"   "_qs) + title;
        QAction* action = into->addAction(title);
        // The displayed text may start with glyphs, so the bare title is kept as the action's
        // data.
        action->setData(choice.title);
        // Copied for the handler, which runs when the row is picked, after the loop and perhaps
        // the list of choices are gone.
        const ValueRef ref = choice.ref;
        QObject::connect(action, &QAction::triggered, menu, [pick, ref] { pick(ref); });
    }
    // A step that has a screen gets this heading even when no choice belongs to it; the flag keeps
    // it from being added twice.
    if (hasScreen && !screenShown) menu->addSection(u"On this screen"_qs);
}

// The result pairs a widget, which the caller has to place, with the function that fills it. The
// slot may go away after the call, but `view` may not. `warn` is used by the number and radius
// fields alone.
GapsEditorField makeGapsEditorField(StepGapsView& view, const VerbSlot& slot,
                                    const std::function<void(const QString&)>& warn)
{
    switch (slot.gap) {
    case GapField::controlPicker:
        return gapsControlPicker(view, slot);
    case GapField::screenPicker:
        return gapsScreenPicker(view, slot);
    case GapField::valueSourceGap:
        return gapsValueSource(view);
    case GapField::choiceSwitch:
        return gapsChoiceSwitch(view, slot);
    case GapField::numberField:
        return gapsNumberField(view, warn);
    case GapField::pickerOptionPicker:
        return gapsMenu(
            view,
            [&view](const ActionRule& step) {
                // The options stay empty when the step has no target, when the target is no longer
                // in the project or when it isn't a picker. All three lead to the same placeholder
                // as a picker without options.
                QStringList options;
                if (step.targetObjectID)
                    if (const auto picker =
                            std::dynamic_pointer_cast<KPicker>(gapsProject(view).object(*step.targetObjectID)))
                        options = picker->shownOptions(gapsProject(view).schema);
                return std::pair{gapsTextItems(options), options.isEmpty() ? u"This picker has no options"_qs
                                                                           : u"Choose an option"_qs};
            },
            [](const ActionRule& step) { return step.stringValue; }, u"stringValue"_qs);
    case GapField::settingPicker:
        return gapsMenuOnText(
            view,
            [&view] {
                QStringList names;
                for (const AppPreference& preference : gapsProject(view).preferences) names.append(preference.name);
                return names;
            },
            u"Choose a setting"_qs, u"No settings yet \u2014 add one under App"_qs, StepField::targetPreference);
    case GapField::variablePicker:
        return gapsVariablePicker(view);
    case GapField::areaPicker:
        return gapsAreaPicker(view);
    case GapField::soundPicker:
        return gapsMenuOnText(view, [] { return systemSoundNames(); }, u"Choose a sound"_qs, u"Choose a sound"_qs,
                              StepField::stringValue, {}, u"Tap"_qs);
    case GapField::tableGap:
        return gapsTable(view);
    case GapField::columnPicker: {
        // Unlike the other column menus, this one takes the property from the slot, so one case
        // serves every slot that stores a column in an optional text field.
        const StepField field = slot.writes.front();
        return gapsMenu(
            view,
            [&view](const ActionRule& step) {
                // The list follows the step's table: choosing another table changes the columns
                // offered at the next refresh, and the placeholder tells whether there are any.
                const QStringList columns = GapRules::tableColumns(gapsProject(view), step.targetTable);
                return std::pair{gapsTextItems(columns), GapRules::columnPlaceholder(!columns.isEmpty())};
            },
            [field](const ActionRule& step) {
                return const_cast<ActionRule&>(step).optionalTextField(field)->value_or(QString());
            },
            rawText(field));
    }
    case GapField::likenessColumnPicker:
        return gapsMenu(
            view,
            [&view](const ActionRule& step) {
                // The empty key stands for no column named. A step with columnName unset selects
                // this row, and picking it writes the empty key.
                Items items{{QString(), u"First column"_qs, {}, {}}};
                items.append(gapsTextItems(GapRules::likenessColumns(gapsProject(view), step)));
                return std::pair{items, u"\u2014"_qs};
            },
            [](const ActionRule& step) { return step.columnName.value_or(QString()); }, u"columnName"_qs);
    case GapField::formulaGap:
        return gapsFormula(view);
    case GapField::casesGap:
        return gapsCases(view);
    case GapField::caseValueField:
        return gapsTextOn(view, u"anything else"_qs, StepField::stringValue);
    case GapField::optionPicker: {
        // A slot that names no menu gets the one for rows. Only this value is captured, so the
        // closures don't need the slot.
        const OptionMenu menu = slot.menu.value_or(OptionMenu::rows);
        return gapsMenu(
            view,
            [menu](const ActionRule&) {
                // The key is the option's own text and the title is made for display, so the
                // wording can change without touching what steps store.
                return std::pair{gapsTextItems(VerbSlots::optionTexts(menu),
                                               [menu](const QString& text) { return GapRules::optionTitle(menu, text); }),
                                 u"\u2014"_qs};
            },
            [menu](const ActionRule& step) { return GapRules::optionSelection(step, menu); }, u"option"_qs);
    }
    case GapField::moduleCallEditor:
        // This gap gets no editor from here, so the caller must cope with a field that has no
        // widget.
        return {};
    case GapField::paperPicker:
        return gapsMenu(
            view,
            [&view](const ActionRule&) {
                // The step stores a paper's name, so the name is the key here, not an id. The
                // empty key means no paper named and reads as this screen.
                Items items{{QString(), u"This screen"_qs, {}, {}}};
                for (const KelvasterPaperPtr& paper : gapsProject(view).papers)
                    items.append({paper->name, paper->name, {}, {}});
                return std::pair{items, u"\u2014"_qs};
            },
            [](const ActionRule& step) { return step.paperName.value_or(QString()); }, u"paperName"_qs);
    case GapField::paperScopePicker:
        return gapsMenu(
            view,
            [&view](const ActionRule& step) {
                // Whether the table scope is offered is judged by the store's current screen, not
                // by the view's stepScreen(), and the paper's table note below goes by the same
                // one.
                const bool shows =
                    GapRules::showsPaperTable(gapsProject(view), step, view.store().currentScreen());
                // The scopes' titles are the keys as well, so paperScopeTitle() has to return the
                // very wording used in this list for the chosen row to be found.
                return std::pair{gapsTextItems(GapRules::paperScopes(shows)), u"\u2014"_qs};
            },
            [](const ActionRule& step) { return GapRules::paperScopeTitle(step); }, u"option"_qs);
    case GapField::paperNotes: {
        // Two lines of text with nothing to edit: the refresh words them anew from the step, and
        // the second one goes away when it has nothing to say.
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        QLabel* scope = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, box);
        QLabel* table = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, box);
        scope->setObjectName(u"paperScopeNote"_qs);
        table->setObjectName(u"paperTableNote"_qs);
        // Both wrap in a narrow inspector rather than being cut at its edge.
        scope->setWordWrap(true);
        table->setWordWrap(true);
        stack->addWidget(scope);
        stack->addWidget(table);
        return {box, [&view, scope, table](const ActionRule& step) {
                    scope->setText(GapRules::paperScopeNote(step));
                    const QString note =
                        GapRules::paperTableNote(gapsProject(view), step, view.store().currentScreen());
                    table->setText(note);
                    table->setVisible(!note.isEmpty());
                }};
    }
    case GapField::addressField:
        return gapsTextOn(view, u"An address or a coordinate"_qs, StepField::place);
    case GapField::placeField:
        // A slot that wants a coordinate gets its own editor; other places are free text. Both
        // store what they keep in the step's place.
        if (GapRules::readsCoordinate(slot)) return gapsCoordinate(view, slot);
        return gapsTextOn(view, staticText(slot.placeholder), StepField::place);
    case GapField::radiusRow:
        return gapsRadiusRow(view, slot, warn);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new kind
    // of gap without a case. Such a value would get an empty field here.
    return {};
}

} // namespace kv
