// Playing the designed app in the preview: the commands that switch modes, tap, type, toggle,
// enter areas, play app events, walk and try flows, and the answers they give once the play has
// done its part.

#include "core/authoring/Narration.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "preview/PostTask.h"
#include "preview/PreviewRuntime.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

namespace {

// Starts a play of the preview on a later turn of the event loop, so the command's answer shows
// the preview as the command found it.
void playLater(ProjectStore& store,
               std::function<QCoro::Task<>(ProjectStore&, std::shared_ptr<PreviewRuntime>)> play)
{
    // The closure outlives this call and the store may not, so it holds a guarded pointer. The
    // runtime is fetched when the task runs, not now, and if there is none by then the play is
    // dropped silently.
    QPointer<ProjectStore> target(&store);
    postTask(&store, [target, play = std::move(play)] {
        if (!target) return;
        const auto runtime = target->playRuntime();
        if (!runtime) return;
        // The closure that holds the play function is gone soon after this call. The functions
        // passed in must therefore return the task of another call, as they do here, and not be
        // coroutines themselves: a coroutine lambda reads its captures from the closure, even
        // after a suspension.
        QCoro::Task<> task = play(*target, runtime);
        Q_UNUSED(task);
    });
}

QString outcomeText(const ProjectStore& store, const QUuid& step, const QString& none)
{
    // The caller chooses the word for a step that has no outcome: walkAnswer passes an empty
    // string and tryAnswer a dash.
    const auto outcome = store.tryOutcomes().find(step);
    return outcome == store.tryOutcomes().end() ? none : rawText(*outcome);
}

// The object a play command names and the screen that holds it; none when either is missing.
std::optional<std::pair<KelvasterObjectPtr, KScreenPtr>> objectOnScreen(const QJsonObject& command,
                                                                        const ProjectStore& store)
{
    const auto object = objectNamed(command.value(u"name"_qs), store);
    if (!object) return std::nullopt;
    // An object that was found but sits on no screen counts as missing too, because firing a
    // trigger needs both.
    const auto screen = store.project()->screenContaining(object->id);
    if (!screen) return std::nullopt;
    return std::pair{object, screen};
}

} // namespace

QString remote::screenOnShow(const ProjectStore& store)
{
    // Reads the play's current screen, not the one open in the designer; without a runtime the
    // name is empty.
    const auto runtime = store.playRuntime();
    if (!runtime) return {};
    const auto screen = store.project()->screen(runtime->currentScreenID());
    return screen ? screen->name : QString();
}

// --- Answers after the awaited play

QJsonObject remote::modeAnswer(const ProjectStore& store)
{
    // The mode is read back from the store, so the answer shows the mode in force and not the word
    // that was sent.
    return okAnswer(rawText(store.mode()));
}

QJsonObject remote::areaAnswer(const AppArea& area, const ProjectStore& store)
{
    return okAnswer(QJsonObject{
        {u"area"_qs, area.name}, {u"screen"_qs, screenOnShow(store)}, {u"tabs"_qs, titleList(area.tabs)}});
}

QJsonObject remote::walkAnswer(qint64 length, const KScreen& screen, const ProjectStore& store)
{
    // The position is 0 when the store has none. The length comes from the caller, which knows
    // whether the walk ended early.
    QJsonObject walk{{u"position"_qs, store.walkPosition().value_or(0)}, {u"of"_qs, length}};
    const auto runtime = store.playRuntime();
    // The "step" and "outcome" keys appear only while a walking step is set and its owner can
    // still be found; "wrote" needs a recorded result as well.
    if (const auto& id = store.walkingStepID()) {
        if (const auto owned = store.ownerOfStep(*id)) {
            // The narration works on lists, so the step goes in as a list of one and the first
            // sentence is taken; an empty narration gives an empty text.
            const auto narrated = Narration::stepsOf({owned->step}, *store.project(), screen);
            walk.insert(u"step"_qs, narrated.isEmpty() ? QString() : narrated.first().text);
            walk.insert(u"outcome"_qs, outcomeText(store, *id, QString()));
            if (runtime) {
                const auto wrote = runtime->stepResults().find(*id);
                if (wrote != runtime->stepResults().end()) walk.insert(u"wrote"_qs, *wrote);
            }
        }
    }
    walk.insert(u"screen"_qs, screenOnShow(store));
    if (runtime && runtime->alertMessage()) walk.insert(u"alert"_qs, *runtime->alertMessage());
    return okAnswer(walk);
}

QJsonObject remote::appEventAnswer(ActionTrigger trigger, const ProjectStore& store)
{
    QJsonObject answer{{u"event"_qs, rawText(trigger)}, {u"screen"_qs, screenOnShow(store)}};
    const auto runtime = store.playRuntime();
    const auto& app = store.project()->app;
    // Each fact is read from the app like a column, by its stored word, and put in the answer
    // under that word in lower case. Without a runtime or an app the keys remain, with empty
    // values.
    for (const auto fact : allCases<KApp::Fact>())
        answer.insert(rawText(fact).toLower(),
                      runtime && app ? runtime->cellValue(*app, rawText(fact)) : QString());
    return okAnswer(answer);
}

QJsonObject remote::tryAnswer(const KelvasterObject& object, ActionTrigger trigger, const ProjectStore& store)
{
    QJsonArray steps;
    // Goes through the handler's own step list without flattening it. An object without a handler
    // for the trigger answers an empty list, not an error.
    if (const auto handler = object.handler(trigger))
        for (const auto& step : handler->steps)
            steps.append(QJsonObject{{u"verb"_qs, rawText(step->verb)},
                                     {u"outcome"_qs, outcomeText(store, step->id, u"—"_qs)}});
    return okAnswer(steps);
}

// --- The commands that await their play

QCoro::Task<QJsonObject> RemoteControl::Commands::mode(RemoteControl&, QJsonObject command,
                                                       ProjectStore* store)
{
    // The awaiting commands take the store as a pointer and the command by value, since a
    // reference to the caller's command could dangle after the first suspension. The store can
    // also be destroyed during the await, so it is tested before the answer is read from it.
    QPointer<ProjectStore> alive(store);
    const QString mode = text(command, u"value"_qs).value_or(u"design"_qs).toLower();
    // Any word other than "preview", and a missing one too, means design mode.
    co_await store->switchMode(mode == u"preview"_qs ? DesignerMode::preview : DesignerMode::design);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    co_return modeAnswer(*store);
}

QCoro::Task<QJsonObject> RemoteControl::Commands::area(RemoteControl&, QJsonObject command,
                                                       ProjectStore* store)
{
    QPointer<ProjectStore> alive(store);
    if (!store->isPreviewing()) co_return errorAnswer(u"Only while previewing — mode: preview"_qs);
    QString name = text(command, u"name"_qs).value_or(text(command, u"value"_qs).value_or(QString()));
    const auto project = store->project();
    // An empty name or "out" leaves the area. The screen's name is taken first and the leaving is
    // queued, so the answer names the screen that was showing before.
    if (name.isEmpty() || name.toLower() == u"out"_qs) {
        const QString shown = screenOnShow(*store);
        playLater(*store, [](ProjectStore& target, std::shared_ptr<PreviewRuntime> runtime) {
            return runtime->leaveArea(target.project());
        });
        co_return okAnswer(shown);
    }
    const auto area = project->areaNamed(name);
    if (!area)
        co_return errorAnswer(u"No area called "_qs + name + u" — there are: "_qs +
                              areaNames(project->areas).join(u", "_qs));
    // Checked before entering, so an area whose first screen is not in the project is reported and
    // the preview stays where it is.
    if (!project->screen(area->firstScreenID()))
        co_return errorAnswer(area->name + u" has no tab pointing at a screen"_qs);
    // Without a runtime nothing is entered, and the answer then carries an empty screen name.
    if (const auto runtime = store->playRuntime()) co_await runtime->enterArea(area, project);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    co_return areaAnswer(*area, *store);
}

QCoro::Task<QJsonObject> RemoteControl::Commands::appEvent(RemoteControl&, QJsonObject command,
                                                           ProjectStore* store)
{
    QPointer<ProjectStore> alive(store);
    const QString name = text(command, u"name"_qs).value_or(text(command, u"value"_qs).value_or(QString()));
    const auto trigger = appEventNamed(name);
    // The refusal lists the accepted words, taken from the same appEvents list that the lookup
    // searched.
    if (!trigger)
        co_return errorAnswer(u"No app event called that — "_qs + triggerNames(appEvents()).join(u", "_qs));
    // Awaited, so the facts and the screen in the answer are those after the event has been
    // played.
    co_await store->simulateSystemEvent(*trigger);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    co_return appEventAnswer(*trigger, *store);
}

namespace {

// The flow a "walk" or "try" names: an object on a screen and one of its triggers; otherwise the
// answer that says what is missing.
struct PlayedFlow
{
    KelvasterObjectPtr object;
    KScreenPtr screen;
    ActionTrigger trigger;
};

std::expected<PlayedFlow, QJsonObject> playedFlow(const QJsonObject& command, const ProjectStore& store)
{
    const auto found = objectOnScreen(command, store);
    if (!found) return std::unexpected(RemoteControl::errorAnswer(u"Unknown object"_qs));
    // A wrong trigger word does not fail here, since resolveTrigger falls back to the first
    // offered one. The second error is left for objects that offer none.
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *found->first);
    if (!trigger)
        return std::unexpected(RemoteControl::errorAnswer(found->first->kindName() + u" has no events"_qs));
    return PlayedFlow{found->first, found->second, *trigger};
}

} // namespace

QCoro::Task<QJsonObject> RemoteControl::Commands::tryFlow(RemoteControl&, QJsonObject command,
                                                          ProjectStore* store)
{
    QPointer<ProjectStore> alive(store);
    const auto flow = playedFlow(command, *store);
    if (!flow) co_return flow.error();
    // The outcomes must be read after this await, as tryAnswer takes them from the store by step
    // id.
    co_await store->tryFlow(flow->object, flow->trigger, flow->screen);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    co_return tryAnswer(*flow->object, flow->trigger, *store);
}

QCoro::Task<QJsonObject> RemoteControl::Commands::walk(RemoteControl&, QJsonObject command,
                                                       ProjectStore* store)
{
    QPointer<ProjectStore> alive(store);
    const auto flow = playedFlow(command, *store);
    if (!flow) co_return flow.error();
    // Comes after the flow has been resolved, so a "stop" also has to name an object that exists
    // and has events.
    if (flag(command, u"stop"_qs) == true) {
        store->endWalk();
        co_return okAnswer(QJsonObject{{u"walking"_qs, false}});
    }
    // Counts the steps of the handler for this trigger; the number is the upper limit for
    // "forward" below.
    const qint64 length =
        store->countSteps(store->ownerSteps(StepOwner::handler(flow->object->id, flow->trigger)), 0);
    const auto position = store->walkPosition();
    qint64 target = 0;
    // A number is passed on with its fraction cut off, so 2.9 means 2. For anything that is not a
    // string, toString gives an empty text, which leaves the target at 0, as does an unknown word.
    if (const QJsonValue to = command.value(u"to"_qs); to.isDouble()) {
        target = qint64(to.toDouble());
    } else if (to.toString() == u"forward"_qs) {
        // With 5 steps, position 2 goes to 3 and position 5 stays at 5. Without a position the
        // walk goes to 1, or to 0 when the flow has no steps.
        target = std::min(position ? *position + 1 : 1, length);
    } else if (to.toString() == u"back"_qs) {
        // Position 2 goes to 1, and position 0 stays at 0.
        target = position ? std::max<qint64>(*position - 1, 0) : 0;
    }
    co_await store->walkFlow(target, flow->object, flow->trigger, flow->screen);
    if (!alive) co_return errorAnswer(u"No project open"_qs);
    // A flow found ended (a step refused, a call skipped) is as long as the walk got, as the board
    // counts it.
    const qint64 shownLength =
        store->walkReachedTheEnd() && store->walkPosition() ? *store->walkPosition() : length;
    co_return walkAnswer(shownLength, *flow->screen, *store);
}

// --- The commands that start a play and answer at once

QJsonObject RemoteControl::Commands::runtime(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // Works in design mode too, as previewView fills in empty values when no preview is running.
    return okAnswer(previewView(store));
}

QJsonObject RemoteControl::Commands::back(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // Taken before the step back is queued, so the answer shows the screen being left. Its
    // canGoBack tells whether there was a screen to return to; the result of the step has to be
    // asked for with a later command.
    const QJsonObject view = previewView(store);
    playLater(store, [](ProjectStore& target, std::shared_ptr<PreviewRuntime> runtime) {
        return runtime->goBack(target.project());
    });
    return okAnswer(view);
}

QJsonObject RemoteControl::Commands::dismissAlert(RemoteControl&, const QJsonObject&, ProjectStore& store)
{
    // The alert and the notice are cleared together and at once, with no play queued. Without a
    // runtime there is nothing to clear, and the answer is true all the same.
    if (const auto runtime = store.playRuntime()) {
        runtime->dismissAlert();
        runtime->setNotice(std::nullopt);
    }
    return okAnswer(true);
}

QJsonObject RemoteControl::Commands::data(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto value = text(command, u"value"_qs);
    // A missing value and an unknown word take the same path and get the list of accepted words.
    const auto situation = value ? situationNamed(*value) : std::nullopt;
    if (!situation) return errorAnswer(u"Unknown situation — one of: "_qs + situationNames().join(u", "_qs));
    store.setSituation(*situation);
    return okAnswer(rawText(*situation) + u" — "_qs + situationDetail(*situation));
}

QJsonObject RemoteControl::Commands::device(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto name = text(command, u"value"_qs);
    std::optional<DeviceSize> size = name ? deviceSizeNamed(*name) : std::nullopt;
    // Text that is no known device name is tried as a size. "390 X 844" is lowered, split into
    // "390 " and " 844", trimmed and read as 390 by 844.
    if (!size && name) {
        const QStringList pieces = splitSize(name->toLower());
        bool wide = false;
        bool high = false;
        const double width = pieces.size() == 2 ? pieces[0].trimmed().toDouble(&wide) : 0;
        const double height = pieces.size() == 2 ? pieces[1].trimmed().toDouble(&high) : 0;
        // Both flags start false and are set by a successful conversion, so one piece, three
        // pieces or a piece that is not a number leaves the size unset.
        if (wide && high) size = deviceSizeWithPoints(width, height);
    }
    if (!size) return errorAnswer(u"Unknown device — try `{\"cmd\":\"devices\"}` for the list"_qs);
    // The size is added to the store before it is made the current one, for a named device as well
    // as for typed points.
    store.addDeviceSize(*size);
    store.setDeviceSize(*size);
    return okAnswer(modelLabel(name.value_or(QString()), *size));
}

QJsonObject RemoteControl::Commands::type(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    if (!store.isPreviewing()) return errorAnswer(u"Switch to preview first"_qs);
    const auto runtime = store.playRuntime();
    const auto found = objectOnScreen(command, store);
    const auto field = found ? std::dynamic_pointer_cast<KTextField>(found->first) : nullptr;
    if (!field) return errorAnswer(u"Unknown text field"_qs);
    // The text is set now and the textChanged flow plays later, so its steps find the new text in
    // place. A command without "text" sets the field to an empty string.
    if (runtime) runtime->setTextValue(text(command, u"text"_qs).value_or(QString()), *field);
    const QJsonObject view = previewView(store);
    // The field can be set only if the object was found, so reading its screen here is valid. Both
    // are captured as shared pointers and stay alive until the play starts.
    playLater(store, [field, screen = found->second](ProjectStore&, std::shared_ptr<PreviewRuntime> play) {
        return play->fire(ActionTrigger::textChanged, field, screen);
    });
    return okAnswer(view);
}

QJsonObject RemoteControl::Commands::toggle(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    if (!store.isPreviewing()) return errorAnswer(u"Switch to preview first"_qs);
    const auto runtime = store.playRuntime();
    const auto found = objectOnScreen(command, store);
    const auto toggle = found ? std::dynamic_pointer_cast<KSwitch>(found->first) : nullptr;
    if (!toggle) return errorAnswer(u"Unknown switch"_qs);
    if (runtime)
        runtime->setBoolValue(flag(command, u"value"_qs).value_or(!runtime->boolValue(*toggle)), *toggle);
    const QJsonObject view = previewView(store);
    playLater(store, [toggle, screen = found->second](ProjectStore&, std::shared_ptr<PreviewRuntime> play) {
        return play->fire(ActionTrigger::valueChanged, toggle, screen);
    });
    return okAnswer(view);
}

QJsonObject RemoteControl::Commands::tap(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    if (!store.isPreviewing()) return errorAnswer(u"Switch to preview first"_qs);
    const auto runtime = store.playRuntime();
    const auto found = objectOnScreen(command, store);
    if (!found) return errorAnswer(u"Unknown object"_qs);
    const KelvasterObjectPtr object = found->first;
    const KScreenPtr screen = found->second;
    const auto trigger = resolveTrigger(command.value(u"trigger"_qs), *object);
    if (!trigger) return errorAnswer(object->kindName() + u" has no events"_qs);
    const auto row = integer(command, u"row"_qs);
    // Only lists and maps have rows to select; for other objects "row" is just handed on to the
    // trigger.
    const bool picksRows = object->kind() == ObjectKind::listBox || object->kind() == ObjectKind::map;
    // The row is selected before the flow is queued, so steps that read the selected row find this
    // one.
    if (picksRows && row && runtime) runtime->selectRow(*object, *row);
    const QJsonObject view = previewView(store);
    // A map with both "lat" and "lon" is tapped at that point, and the trigger and row are not
    // passed on. With one of the two missing, the tap goes on below like that of any other object.
    if (const auto map = std::dynamic_pointer_cast<KMap>(object)) {
        const auto latitude = decimal(command, u"lat"_qs);
        const auto longitude = decimal(command, u"lon"_qs);
        if (latitude && longitude) {
            playLater(store, [map, screen, latitude, longitude](ProjectStore&,
                                                                std::shared_ptr<PreviewRuntime> play) {
                return play->tapMap(map, screen, *latitude, *longitude);
            });
            return okAnswer(view);
        }
    }
    // The captures are copies of shared pointers and values, because this function has returned by
    // the time the play runs.
    playLater(store, [object, screen, trigger, row](ProjectStore&, std::shared_ptr<PreviewRuntime> play) {
        return play->fire(*trigger, object, screen, row);
    });
    return okAnswer(view);
}

} // namespace kv
