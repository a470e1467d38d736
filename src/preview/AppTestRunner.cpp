#include "preview/AppTestRunner.h"

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "preview/PreviewStepPerformer.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

const QString noScreenName = u"no screen"_qs;

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holds(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

QString withoutBlanks(QString text)
{
    text.remove(u' ');
    return text;
}

QString rowsWord(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" row"_qs : u" rows"_qs);
}

QString quoted(const QString& text)
{
    return u"\u201C"_qs + text + u"\u201D"_qs;
}

QCoro::Task<> bringUp(std::shared_ptr<PreviewRuntime> runtime, std::shared_ptr<KelvasterProject> project,
                      std::shared_ptr<KScreen> screen)
{
    if (AppTestRunner::isShownAsSheet(*project, *screen)) {
        runtime->setModalScreenID(screen->id);
        auto opened = runtime->screenOpened(screen);
        co_await opened;
    } else {
        auto opened = runtime->openScreen(screen->id, project);
        co_await opened;
    }
}

} // namespace

AppTestRunner::AppTestRunner(PreviewRuntime::Services services) : m_services(std::move(services))
{
    if (!m_services.performer) m_services.performer = PreviewStepPerformer::make();
}

QCoro::Task<TestResult> AppTestRunner::run(AppTest test, std::shared_ptr<KelvasterProject> project,
                                           std::optional<QString> projectFolder) const
{
    const auto runtime = PreviewRuntime::make(m_services);
    runtime->setProjectURL(projectFolder);

    std::optional<QUuid> start = project->startScreenID;
    if (!start && !project->screens.isEmpty()) start = project->screens.first()->id;
    if (!start)
        co_return TestResult{
            TestResult::Verdict::failed, std::nullopt, u"The app has no screen to start on."_qs, {}};

    // The budget holds the whole test, its start included; a play that spends it stops there.
    const auto budgetSpent = [&] { return runtime->stepsSpent() >= stepBudget; };
    runtime->setStepBudget(stepBudget);
    auto starting = runtime->start(project, *start);
    co_await starting;
    const auto spentSentence = [&] {
        return u"The app ran more than "_qs + QString::number(stepBudget) +
               u" steps without coming to rest \u2014 a screen or a module probably opens itself again and again."_qs;
    };

    if (!test.hasExpectation()) {
        if (budgetSpent())
            co_return TestResult{TestResult::Verdict::failed, std::nullopt, spentSentence(), trail(*runtime)};
        co_return TestResult::checksNothing();
    }
    if (budgetSpent())
        co_return TestResult{TestResult::Verdict::failed, std::nullopt, spentSentence(), trail(*runtime)};

    for (const TestStep& step : test.steps) {
        auto playing = playStep(step, runtime, project);
        const auto failure = co_await playing;
        if (failure) co_return TestResult{TestResult::Verdict::failed, step.id, *failure, trail(*runtime)};
        if (budgetSpent())
            co_return TestResult{TestResult::Verdict::failed, step.id, spentSentence(), trail(*runtime)};
    }
    co_return TestResult{TestResult::Verdict::passed, std::nullopt, QString(), trail(*runtime)};
}

QStringList AppTestRunner::trail(const PreviewRuntime& runtime)
{
    const auto& trace = runtime.trace();
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(0, trace.size() - 6); i < trace.size(); ++i)
        lines.append(trace.at(i).text + u" ["_qs + rawText(trace.at(i).outcome) + u"]"_qs);
    return lines;
}

QCoro::Task<std::optional<QString>> AppTestRunner::playStep(TestStep step,
                                                            std::shared_ptr<PreviewRuntime> runtime,
                                                            std::shared_ptr<KelvasterProject> project)
{
    PreviewRuntime& rt = *runtime;
    using Kind = TestStep::Kind;
    const auto notFound = [&](const QString& opening) {
        return opening + step.target + u" on "_qs + shownScreenName(rt, *project) + u"."_qs;
    };

    switch (step.kind) {
    case Kind::open: {
        const auto screen = screenNamed(*project, step.target);
        if (!screen) co_return u"There is no screen called "_qs + step.target + u"."_qs;
        auto opening = bringUp(runtime, project, screen);
        co_await opening;
        co_return std::nullopt;
    }
    case Kind::back:
        if (rt.navigationStack().size() >= 2) {
            auto back = rt.goBack(project);
            co_await back;
            co_return std::nullopt;
        }
        co_return u"There is nowhere to go back to from "_qs + shownScreenName(rt, *project) + u"."_qs;
    case Kind::dismiss:
        if (rt.modalScreenID()) {
            auto dismissing = rt.dismissModal(project);
            co_await dismissing;
            co_return std::nullopt;
        }
        co_return u"No sheet is open on "_qs + shownScreenName(rt, *project) + u"."_qs;
    case Kind::confirm:
        if (rt.pendingConfirmation()) {
            auto confirming = rt.confirm();
            co_await confirming;
            co_return std::nullopt;
        }
        co_return u"Nothing asked a question."_qs;
    case Kind::expectScreen: {
        const auto screen = screenNamed(*project, step.target);
        if (!screen) co_return u"There is no screen called "_qs + step.target + u"."_qs;
        if (rt.currentScreenID() == screen->id) co_return std::nullopt;
        co_return u"The screen on show is "_qs + shownScreenName(rt, *project) + u", not "_qs + screen->name +
            u"."_qs;
    }
    case Kind::expectAlert: {
        const auto message = rt.alertMessage();
        if (!message) co_return u"No alert is up."_qs;
        // An alert waiting behind the one on show is up too: the person sees it next.
        if (step.text.isEmpty() || holds(*message, step.text) ||
            std::ranges::any_of(rt.alertsWaiting(),
                                [&](const QString& waiting) { return holds(waiting, step.text); }))
            co_return std::nullopt;
        co_return u"The alert says "_qs + quoted(*message) + u" and does not mention "_qs +
            quoted(step.text) + u"."_qs;
    }
    case Kind::expectNoAlert:
        if (!rt.alertMessage()) co_return std::nullopt;
        co_return u"An alert is up: "_qs + quoted(*rt.alertMessage()) + u"."_qs;
    case Kind::expectTableCount:
    case Kind::expectTableContains: {
        std::optional<DatabaseTable> table;
        for (const DatabaseTable& each : project->schema.tables)
            if (each.name == step.target) {
                table = each;
                break;
            }
        if (!table)
            for (const DatabaseTable& each : project->schema.tables)
                if (same(each.name, step.target)) {
                    table = each;
                    break;
                }
        if (!table) co_return u"There is no table called "_qs + step.target + u"."_qs;
        const QStringList columns = table->columnNames();
        QList<QStringList> rows;
        for (const Record& record : rt.database().value(table->name)) {
            QStringList cells;
            for (const QString& column : columns)
                cells.append(record.value(column));
            rows.append(cells);
        }
        if (step.kind == Kind::expectTableCount) {
            const qint64 expected = step.count.value_or(0);
            if (rows.size() == expected) co_return std::nullopt;
            co_return u"The table "_qs + table->name + u" holds "_qs + rowsWord(rows.size()) + u", not "_qs +
                QString::number(expected) + u"."_qs;
        }
        if (std::ranges::any_of(rows, [&](const QStringList& row) { return rowHolds(row, step.text); }))
            co_return std::nullopt;
        co_return u"No row of the table "_qs + table->name + u" holds "_qs + quoted(step.text) + u"."_qs;
    }
    default:
        break;
    }

    auto reaching = reachControlNamed(step.target, runtime, project);
    const auto reached = co_await reaching;
    const KelvasterObjectPtr control = reached ? reached->control : nullptr;

    switch (step.kind) {
    case Kind::tap: {
        if (!control) co_return notFound(u"There is nothing called "_qs);
        if (!rt.isVisible(*control)) co_return control->name + u" is hidden, so it cannot be tapped."_qs;
        if (!rt.isEnabled(*control)) co_return control->name + u" is disabled, so the tap does nothing."_qs;
        if (control->kind() == ObjectKind::listBox) {
            const qint64 n = step.count.value_or(1);
            const qsizetype count = rt.rows(static_cast<const KListBox&>(*control)).size();
            if (n < 1 || n > count)
                co_return control->name + u" has "_qs + rowsWord(count) + u", so there is no row "_qs +
                    QString::number(n) + u" to tap."_qs;
            rt.selectRow(*control, n - 1);
            auto firing = rt.fire(ActionTrigger::rowSelected, control, reached->screen, n - 1);
            co_await firing;
            co_return std::nullopt;
        }
        if (control->kind() == ObjectKind::tabItem && reached->screen->tabBar) {
            const auto& items = reached->screen->tabBar->items;
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items.at(i)->id == control->id) {
                    auto selecting = rt.selectTab(i, reached->screen->tabBar, reached->screen, project);
                    co_await selecting;
                    co_return std::nullopt;
                }
        }
        const QList<ActionTrigger> offered = control->offeredTriggers();
        if (offered.isEmpty())
            co_return control->name + u" is a "_qs + control->kindName() +
                u" \u2014 it has no event to tap."_qs;
        const ActionTrigger trigger =
            offered.contains(ActionTrigger::tapped) ? ActionTrigger::tapped : offered.first();
        auto firing = rt.fire(trigger, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::type: {
        if (!control) co_return notFound(u"There is no field called "_qs);
        if (!isTextField(*control))
            co_return control->name + u" is a "_qs + control->kindName() + u", not a field to type into."_qs;
        // What the field keeps of the typing, as it keeps it when a person types on the canvas.
        rt.setTextValue(static_cast<const KTextField&>(*control).storedText(step.text), *control);
        auto firing = rt.fire(ActionTrigger::textChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::pick: {
        if (!control || control->kind() != ObjectKind::picker)
            co_return notFound(u"There is no picker called "_qs);
        const QStringList options = rt.pickerOptions(static_cast<const KPicker&>(*control));
        std::optional<qsizetype> chosen;
        for (qsizetype i = 0; i < options.size() && !chosen; ++i)
            if (same(options.at(i), step.text)) chosen = i;
        for (qsizetype i = 0; i < options.size() && !chosen; ++i)
            if (holds(options.at(i), step.text)) chosen = i;
        if (!chosen)
            co_return control->name + u" offers "_qs + options.join(u", "_qs) + u" \u2014 not "_qs +
                step.text + u"."_qs;
        rt.setIndexValue(*chosen, *control);
        auto firing = rt.fire(ActionTrigger::valueChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::toggle: {
        if (!control || control->kind() != ObjectKind::switchControl)
            co_return notFound(u"There is no switch called "_qs);
        rt.setBoolValue(step.text != u"off", *control);
        auto firing = rt.fire(ActionTrigger::valueChanged, control, reached->screen);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::selectRow: {
        if (!control || control->kind() != ObjectKind::listBox)
            co_return notFound(u"There is no list called "_qs);
        const QList<QStringList> rows = rt.rows(static_cast<const KListBox&>(*control));
        qint64 row = -1;
        if (!step.count) {
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rowHolds(rows.at(i), step.text)) {
                    row = i;
                    break;
                }
            if (row < 0)
                co_return u"No row of "_qs + control->name + u" holds "_qs + quoted(step.text) + u"."_qs;
        } else {
            const qint64 n = *step.count;
            if (n < 1 || n > rows.size())
                co_return control->name + u" has "_qs + rowsWord(rows.size()) + u", so there is no row "_qs +
                    QString::number(n) + u"."_qs;
            row = n - 1;
        }
        rt.selectRow(*control, row);
        auto firing = rt.fire(ActionTrigger::rowSelected, control, reached->screen, row);
        co_await firing;
        co_return std::nullopt;
    }
    case Kind::expectText: {
        // "Shows" means the control shows that text, blanks around it and letter case aside; a text
        // it only contains is asked for with "contains".
        if (!control) co_return notFound(u"There is nothing called "_qs);
        const QString shown = shownText(rt, *control);
        if (same(trimSpacesAndTabs(shown), trimSpacesAndTabs(step.text))) co_return std::nullopt;
        co_return control->name + u" reads "_qs + quoted(shown) + u", not "_qs + quoted(step.text) + u"."_qs;
    }
    case Kind::expectTextContains: {
        if (!control) co_return notFound(u"There is nothing called "_qs);
        const QString shown = shownText(rt, *control);
        if (holds(shown, step.text)) co_return std::nullopt;
        co_return control->name + u" reads "_qs + quoted(shown) + u", which does not contain "_qs +
            quoted(step.text) + u"."_qs;
    }
    case Kind::expectEmpty: {
        if (!control) co_return notFound(u"There is nothing called "_qs);
        const QString shown = shownText(rt, *control);
        if (trimSpacesAndTabs(shown).isEmpty()) co_return std::nullopt;
        co_return control->name + u" reads "_qs + quoted(shown) + u", not nothing."_qs;
    }
    case Kind::expectRowContains:
    case Kind::expectRowMissing:
    case Kind::expectRowCount: {
        if (!control) co_return notFound(u"There is no list called "_qs);
        const auto rows = shownRows(rt, *control);
        if (!rows) co_return control->name + u" is a "_qs + control->kindName() + u", not a list."_qs;
        const bool found =
            std::ranges::any_of(*rows, [&](const QStringList& row) { return rowHolds(row, step.text); });
        if (step.kind == Kind::expectRowContains) {
            if (found) co_return std::nullopt;
            co_return u"No row of "_qs + control->name + u" holds "_qs + quoted(step.text) +
                u" \u2014 it shows "_qs + rowsSummary(*rows) + u"."_qs;
        }
        if (step.kind == Kind::expectRowMissing) {
            if (!found) co_return std::nullopt;
            co_return u"A row of "_qs + control->name + u" holds "_qs + quoted(step.text) + u"."_qs;
        }
        const qint64 expected = step.count.value_or(0);
        if (rows->size() == expected) co_return std::nullopt;
        co_return control->name + u" has "_qs + rowsWord(rows->size()) + u", not "_qs +
            QString::number(expected) + u" \u2014 it shows "_qs + rowsSummary(*rows) + u"."_qs;
    }
    case Kind::expectVisible:
    case Kind::expectHidden:
    case Kind::expectEnabled:
    case Kind::expectDisabled: {
        if (!control) co_return notFound(u"There is nothing called "_qs);
        const bool visible = rt.isVisible(*control);
        const bool enabled = rt.isEnabled(*control);
        if (step.kind == Kind::expectVisible && !visible) co_return control->name + u" is hidden."_qs;
        if (step.kind == Kind::expectHidden && visible) co_return control->name + u" is visible."_qs;
        if (step.kind == Kind::expectEnabled && !enabled) co_return control->name + u" is disabled."_qs;
        if (step.kind == Kind::expectDisabled && enabled) co_return control->name + u" is enabled."_qs;
        co_return std::nullopt;
    }
    default:
        co_return std::nullopt;
    }
}

// ---- Finding things ----------------------------------------------------------------------------------

std::shared_ptr<KScreen> AppTestRunner::screenNamed(const KelvasterProject& project, const QString& name)
{
    const QString wanted = trimSpacesAndTabs(name);
    for (const auto& screen : project.screens)
        if (same(screen->name, wanted)) return screen;
    for (const auto& screen : project.screens)
        if (same(screen->title, wanted)) return screen;
    const QString prefixed = u"Screen"_qs + withoutBlanks(wanted);
    for (const auto& screen : project.screens)
        if (same(screen->name, prefixed)) return screen;
    return nullptr;
}

QString AppTestRunner::visibleLabel(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::button:
        return static_cast<const KButton&>(object).caption;
    case ObjectKind::barButton:
        return static_cast<const KBarButton&>(object).caption;
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(object);
        return field.caption.isEmpty() ? field.placeholder : field.caption;
    }
    case ObjectKind::label:
        return static_cast<const KLabel&>(object).text;
    case ObjectKind::switchControl:
        return static_cast<const KSwitch&>(object).caption;
    case ObjectKind::picker:
        return static_cast<const KPicker&>(object).caption;
    case ObjectKind::tabItem:
        return static_cast<const KTabItem&>(object).caption;
    default:
        return QString();
    }
}

KelvasterObjectPtr AppTestRunner::controlNamed(const KScreen& screen, const QString& name)
{
    const QString wanted = trimSpacesAndTabs(name);
    if (wanted.isEmpty()) return nullptr;
    QList<KelvasterObjectPtr> candidates;
    for (const auto& object : screen.allObjects()) {
        const ObjectKind kind = object->kind();
        if (kind == ObjectKind::screen || kind == ObjectKind::scrollForm || kind == ObjectKind::navigationBar)
            continue;
        candidates.append(object);
    }
    for (const auto& object : candidates)
        if (same(object->name, wanted)) return object;
    for (const auto& object : candidates)
        if (same(visibleLabel(*object), wanted)) return object;
    const QString ending = withoutBlanks(wanted).toLower();
    for (const auto& object : candidates)
        if (object->name.toLower().endsWith(ending)) return object;
    for (const auto& object : candidates) {
        const QString label = visibleLabel(*object);
        if (!label.isEmpty() && holds(label, wanted)) return object;
    }
    return nullptr;
}

bool AppTestRunner::isShownAsSheet(const KelvasterProject& project, const KScreen& screen)
{
    const auto presents = [&](const QList<ActionRulePtr>& steps) {
        return std::ranges::any_of(steps, [&](const ActionRulePtr& step) {
            return step->verb == ActionVerb::presentModal && step->targetObjectID == screen.id;
        });
    };
    if (walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) { return presents(handler->steps); }))
        return true;
    for (const auto& module : project.modules)
        if (presents(module->steps)) return true;
    return false;
}

QString AppTestRunner::shownScreenName(const PreviewRuntime& runtime, const KelvasterProject& project)
{
    const auto current = runtime.currentScreenID();
    if (!current) return noScreenName;
    for (const auto& screen : project.screens)
        if (screen->id == *current) return screen->name;
    return noScreenName;
}

QCoro::Task<std::optional<AppTestRunner::Reached>>
AppTestRunner::reachControlNamed(QString name, std::shared_ptr<PreviewRuntime> runtime,
                                 std::shared_ptr<KelvasterProject> project)
{
    const auto current = runtime->currentScreenID();
    QList<std::shared_ptr<KScreen>> order;
    for (const auto& screen : project->screens)
        if (current && screen->id == *current) order.append(screen);
    for (const auto& screen : project->screens)
        if (!current || screen->id != *current) order.append(screen);
    for (const auto& screen : order) {
        const auto control = controlNamed(*screen, name);
        if (!control) continue;
        if (!current || screen->id != *current) {
            auto opening = bringUp(runtime, project, screen);
            co_await opening;
        }
        co_return Reached{control, screen};
    }
    co_return std::nullopt;
}

// ---- What the app shows -------------------------------------------------------------------------------

QString AppTestRunner::shownText(const PreviewRuntime& runtime, const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return runtime.textValue(static_cast<const KTextField&>(control));
    case ObjectKind::label:
        return runtime.labelText(static_cast<const KLabel&>(control));
    case ObjectKind::picker: {
        const auto& picker = static_cast<const KPicker&>(control);
        const QStringList options = runtime.pickerOptions(picker);
        const qint64 index = runtime.indexValues().value(picker.id, picker.selectedIndex);
        return index >= 0 && index < options.size() ? options.at(index) : QString();
    }
    case ObjectKind::switchControl:
        return runtime.boolValue(static_cast<const KSwitch&>(control)) ? u"on"_qs : u"off"_qs;
    case ObjectKind::datePicker: {
        const auto shown = runtime.pickerText().constFind(control.id);
        return shown != runtime.pickerText().constEnd()
                   ? *shown
                   : static_cast<const KDatePicker&>(control).valueText();
    }
    default:
        return QString();
    }
}

std::optional<QList<QStringList>> AppTestRunner::shownRows(const PreviewRuntime& runtime,
                                                           const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::listBox:
        return runtime.rows(static_cast<const KListBox&>(control));
    case ObjectKind::photoGrid:
    case ObjectKind::calendar:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
        return runtime.rowsForBoundControl(control, boundTable(control));
    case ObjectKind::map:
        return runtime.mapPinRows(static_cast<const KMap&>(control));
    default:
        return std::nullopt;
    }
}

bool AppTestRunner::rowHolds(const QStringList& row, const QString& text)
{
    return std::ranges::any_of(row, [&](const QString& cell) { return holds(cell, text); });
}

QString AppTestRunner::rowsSummary(const QList<QStringList>& rows)
{
    if (rows.isEmpty()) return u"nothing"_qs;
    QStringList firsts;
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), 4); ++i) {
        QString first;
        for (const QString& cell : rows.at(i))
            if (!cell.isEmpty()) {
                first = cell;
                break;
            }
        firsts.append(first);
    }
    QString summary = firsts.join(u", "_qs);
    if (rows.size() > 4) summary += u", \u2026"_qs;
    return summary;
}

} // namespace kv
