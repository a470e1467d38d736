// The window's own clipboard: copied controls travel as JSON with their handlers; pasting and
// duplicating give them fresh ids, names and steps. Delete, and the drops on a screen's form.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/JsonWriter.h"
#include "storage/ProjectArchive.h"
#include "store/StepCopies.h"

namespace kv {

namespace {

// The kinds that Copy, Duplicate and a drop from the palette work with.
bool isControl(ObjectKind kind)
{
    return (kind >= ObjectKind::label && kind <= ObjectKind::model) || kind == ObjectKind::settingsList ||
           kind == ObjectKind::areaGrid;
}

struct Clipping
{
    KelvasterObjectPtr object;
    QList<ProjectArchive::HandlerRecord> handlers;
    std::optional<QUuid> screen; // the screen it was copied from, where the clipping says
};

std::optional<Clipping> decodeClipping(const QByteArray& bytes)
{
    auto decoded = JsonReader::decodeBytes(bytes, [](JsonReader& r) {
        Clipping clipping;
        if (!r.has(u"object") && r.ok()) r.fail(JsonError::Kind::missingKey, u"object");
        if (auto object = r.optObject(u"object", KelvasterObjectFactory::decode)) clipping.object = *object;
        // Both keys are required: a clipping without its handlers would paste a control that has
        // silently lost its steps.
        if (!r.has(u"handlers") && r.ok()) r.fail(JsonError::Kind::missingKey, u"handlers");
        clipping.handlers = r.objectList(u"handlers", ProjectArchive::HandlerRecord::decode);
        clipping.screen = r.optUuid(u"screen");
        return clipping;
    });
    if (!decoded || !decoded->object) return std::nullopt;
    return *decoded;
}

// "A", "A and B", "A, B and C".
QString inWords(const QStringList& items)
{
    if (items.size() < 2) return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(u", "_qs) + u" and "_qs + items.last();
}

} // namespace

QByteArray StoreClipboardCommands::clipping(const KelvasterObject& object, const std::optional<QUuid>& screen)
{
    QJsonArray handlers;
    for (const auto& h : object.handlers)
        handlers.append(
            ProjectArchive::HandlerRecord{object.id, h->trigger, h->steps, std::nullopt}.encode());
    JsonWriter w;
    w.set(u"object", object.encode());
    w.set(u"handlers", handlers);
    if (screen) w.set(u"screen", uuidText(*screen));
    return jsonFileBytes(w.take());
}

QList<KelvasterObjectPtr> StoreClipboardCommands::pasteClippings(const QList<QByteArray>& bytes,
                                                                 const KScreenPtr& screen,
                                                                 std::optional<QUuid> anchor, const QString& done)
{
    if (!screen) return {};
    QList<Clipping> clippings;
    for (const auto& one : bytes)
        if (auto clipping = decodeClipping(one)) clippings.append(std::move(*clipping));
    if (clippings.isEmpty()) return {};
    const ProjectStore::ChangeBatch batch(self());
    // Every control of one paste gets its fresh id first, so that a step of one that points at
    // another pasted with it (a search field's filter of the list beside it) points at its copy.
    StepCopies copies;
    QHash<QUuid, QUuid> pastedIDs;
    QList<KelvasterObjectPtr> pasted;
    for (auto& clipping : clippings) {
        auto object = clipping.object;
        const QUuid copiedID = object->id;
        object->id = QUuid::createUuid();
        pastedIDs.insert(copiedID, object->id);
        // Named when it goes in, so that two controls of one kind pasted together differ.
        object->handlers.clear();
        for (const auto& record : clipping.handlers)
            object->setHandler(EventHandler::make(record.trigger, copies.copy(record.steps)));
        pasted.append(object);
    }
    copies.finish(pastedIDs);

    // On another screen than the one it was copied from, a step aimed at a control left behind
    // there would act on a screen that is not shown: it is let go of, and said, so that the flow
    // findings mark it as pointing at nothing until the person chooses a control of this screen.
    QStringList droppedSteps;
    QStringList droppedTargets;
    QString leftOn;
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const auto& from = clippings[i].screen;
        if (!from || *from == screen->id) continue;
        const KScreenPtr source = self().project()->screen(*from);
        if (!source) continue;
        for (const auto& handler : pasted[i]->handlers)
            for (const auto& step : flattenSteps(handler->steps)) {
                if (!step->targetObjectID || *step->targetObjectID == source->id) continue;
                const KelvasterObjectPtr target = source->object(*step->targetObjectID);
                if (!target || pastedIDs.values().contains(target->id)) continue;
                step->targetObjectID.reset();
                if (const QString verb = u"“"_qs + title(step->verb) + u"”"_qs; !droppedSteps.contains(verb))
                    droppedSteps.append(verb);
                if (!droppedTargets.contains(target->name)) droppedTargets.append(target->name);
                leftOn = source->name;
            }
    }

    auto& fields = screen->scrollForm->fields;
    QStringList names;
    for (const auto& object : pasted) {
        object->name = self().project()->newObjectName(object->kind());
        qsizetype at = fields.size();
        if (anchor)
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields[i]->id == *anchor) {
                    at = i + 1;
                    break;
                }
        fields.insert(at, object);
        anchor = object->id;
        names.append(object->name);
    }
    self().setCurrentScreenID(screen->id);
    self().setSelectedObjectID(pasted.last()->id);
    QString told = done + u' ' + inWords(names);
    if (!droppedSteps.isEmpty()) {
        const bool one = droppedSteps.size() == 1;
        told += u". "_qs + (names.size() == 1 ? u"Its "_qs : u"Their "_qs) + inWords(droppedSteps) +
                (one ? u" step no longer points at "_qs : u" steps no longer point at "_qs) + inWords(droppedTargets) +
                (droppedTargets.size() == 1 ? u", which stays on "_qs : u", which stay on "_qs) + leftOn +
                u": choose "_qs + (one ? u"its control"_qs : u"their controls"_qs) + u" on "_qs + screen->name;
    }
    self().setStatusMessage(told + (droppedSteps.isEmpty() ? QString() : u"."_qs),
                            droppedSteps.isEmpty() ? ProjectStore::StatusKind::success : ProjectStore::StatusKind::warning);
    core().markChanged(*screen);
    return pasted;
}

KelvasterObjectPtr StoreClipboardCommands::pasteHandlers(const QByteArray& clipping, const KScreenPtr& screen,
                                                        const std::optional<QUuid>& anchor)
{
    const auto pasted = pasteClippings({clipping}, screen, anchor, u"Pasted"_qs);
    return pasted.isEmpty() ? nullptr : pasted.last();
}

void StoreClipboardCommands::copySelection()
{
    QList<KelvasterObjectPtr> controls;
    for (const auto& o : self().selectedObjects())
        if (isControl(o->kind())) controls.append(o);
    if (controls.isEmpty()) {
        self().setStatusMessage(u"Only controls can be copied."_qs);
        return;
    }
    QList<QByteArray> clippings;
    for (const auto& control : controls) {
        const KScreenPtr home = self().project()->screenContaining(control->id);
        const std::optional<QUuid> from = home ? std::optional(home->id) : std::nullopt;
        if (QByteArray bytes = self().clipping(*control, from); !bytes.isEmpty()) clippings.append(bytes);
    }
    core().setPasteboard(clippings);
    self().setCanPaste(!self().pasteboard().isEmpty());
    self().setStatusMessage(controls.size() == 1 ? u"Copied "_qs + controls.first()->name
                                          : u"Copied %1 controls"_qs.arg(controls.size()),
                            ProjectStore::StatusKind::success);
}

void StoreClipboardCommands::cutSelection()
{
    QStringList names;
    for (const auto& o : self().selectedObjects())
        if (isControl(o->kind())) names.append(o->name);
    self().copySelection();
    if (names.isEmpty()) return;
    self().deleteSelection();
    // The status says what was done, a cut, not the copy it began with.
    self().setStatusMessage(names.size() == 1 ? u"Cut "_qs + names.first() : u"Cut %1 controls"_qs.arg(names.size()),
                            ProjectStore::StatusKind::success);
}

void StoreClipboardCommands::selectPasted(const QList<KelvasterObjectPtr>& pasted)
{
    QSet<QUuid> ids;
    for (const auto& o : pasted)
        ids.insert(o->id);
    self().setSelectionIDs(ids);
    self().setSelectedObjectID(pasted.isEmpty() ? std::nullopt : std::optional(pasted.last()->id));
}

KelvasterObjectPtr StoreClipboardCommands::paste()
{
    auto screen = self().currentScreen();
    if (self().pasteboard().isEmpty() || !screen) return nullptr;
    const auto pasted = pasteClippings(self().pasteboard(), screen, self().selectedObjectID(), u"Pasted"_qs);
    self().selectPasted(pasted);
    return pasted.isEmpty() ? nullptr : pasted.last();
}

KelvasterObjectPtr StoreClipboardCommands::duplicateSelection()
{
    QList<KelvasterObjectPtr> controls;
    for (const auto& o : self().selectedObjects())
        if (isControl(o->kind())) controls.append(o);
    auto screen = self().currentScreen();
    if (controls.isEmpty() || !screen) {
        self().setStatusMessage(u"Only controls can be duplicated."_qs);
        return nullptr;
    }
    QList<QByteArray> clippings;
    for (const auto& control : controls)
        clippings.append(self().clipping(*control, screen->id));
    const auto copies = pasteClippings(clippings, screen, controls.last()->id, u"Duplicated"_qs);
    self().selectPasted(copies);
    return copies.isEmpty() ? nullptr : copies.last();
}

void StoreClipboardCommands::deleteSelection()
{
    const auto selected = self().selectedObjects();
    if (selected.size() >= 2) {
        auto screen = self().currentScreen();
        if (!screen) return;
        QSet<QUuid> ids;
        for (const auto& o : selected)
            ids.insert(o->id);
        screen->scrollForm->fields.removeIf([&](const KelvasterObjectPtr& f) { return ids.contains(f->id); });
        self().setSelectionIDs({});
        self().setSelectedObjectID(screen->id);
        self().setStatusMessage(u"Removed %1 controls"_qs.arg(selected.size()), ProjectStore::StatusKind::success);
        core().markChanged();
        QStringList names;
        for (const auto& o : selected)
            names.append(o->name);
        warnOfTests(names);
        return;
    }
    if (!self().selectedObjectID()) return;
    auto object = self().project()->object(*self().selectedObjectID());
    auto screen = self().selectedObjectScreen();
    if (!object || !screen) return;
    switch (object->kind()) {
    case ObjectKind::screen:
        self().deleteScreen(std::static_pointer_cast<KScreen>(object));
        return;
    case ObjectKind::navigationBar:
    case ObjectKind::scrollForm:
        self().setStatusMessage(object->kindName() + u" is part of every screen and cannot be removed."_qs);
        return;
    case ObjectKind::barButton: {
        const auto same = [&](const auto& b) { return b->id == object->id; };
        screen->navigationBar->leftButtons.removeIf(same);
        screen->navigationBar->rightButtons.removeIf(same);
        break;
    }
    case ObjectKind::tabBar:
        screen->tabBar.reset();
        screen->showTabBar = false;
        break;
    case ObjectKind::tabItem:
        if (screen->tabBar)
            screen->tabBar->items.removeIf([&](const auto& item) { return item->id == object->id; });
        break;
    default:
        screen->scrollForm->fields.removeIf([&](const KelvasterObjectPtr& f) { return f->id == object->id; });
        break;
    }
    self().setSelectedObjectID(screen->id);
    core().markChanged();
    QStringList names{object->name};
    if (object->kind() == ObjectKind::tabBar)
        for (const auto& item : static_cast<const KTabBar&>(*object).items)
            names.append(item->name);
    warnOfTests(names);
}

void StoreClipboardCommands::warnOfTests(const QStringList& removed)
{
    // A test that names what is gone fails at its next run: the person hears so now, not then.
    const QStringList sentences = self().testsNaming(removed);
    if (sentences.isEmpty()) return;
    const QString what = removed.size() == 1 ? removed.first() : u"them"_qs;
    self().setStatusMessage(
        sentences.size() == 1
            ? u"Removed "_qs + (removed.size() == 1 ? removed.first() : u"the controls"_qs) +
                  u" \u2014 the app test \u201C"_qs + sentences.first() + u"\u201D names "_qs +
                  (removed.size() == 1 ? u"it"_qs : u"one of them"_qs) + u" and will fail until it is read again."_qs
            : u"Removed "_qs + (removed.size() == 1 ? removed.first() : u"the controls"_qs) + u" \u2014 "_qs +
                  QString::number(sentences.size()) + u" app tests name "_qs + what +
                  u" and will fail until they are read again; the Tests tab shows them."_qs,
        ProjectStore::StatusKind::warning);
}

// --- Drags

QString StoreDragPayload::text() const
{
    struct Writer
    {
        QString operator()(const Kind& k) const { return u"kelvaster.kind:"_qs + rawText(k.kind); }
        QString operator()(const Object& o) const { return u"kelvaster.object:"_qs + uuidText(o.id); }
        QString operator()(const Verb& v) const { return u"kelvaster.verb:"_qs + rawText(v.verb); }
        QString operator()(const Module& m) const { return u"kelvaster.module:"_qs + uuidText(m.id); }
        QString operator()(const Screen& s) const { return u"kelvaster.screen:"_qs + s.name; }
    };
    return std::visit(Writer{}, value);
}

std::optional<StoreDragPayload> StoreDragPayload::fromString(QStringView text)
{
    const auto rest = [&](QStringView prefix) -> std::optional<QStringView> {
        if (!text.startsWith(prefix, Qt::CaseSensitive)) return std::nullopt;
        return text.mid(prefix.size());
    };
    if (auto r = rest(u"kelvaster.kind:"))
        if (auto kind = enumFromRaw<ObjectKind>(*r)) return StoreDragPayload{Kind{*kind}};
    if (auto r = rest(u"kelvaster.object:"))
        if (auto id = JsonReader::parseUuid(*r)) return StoreDragPayload{Object{*id}};
    if (auto r = rest(u"kelvaster.verb:"))
        if (auto verb = enumFromRaw<ActionVerb>(*r)) return StoreDragPayload{Verb{*verb}};
    if (auto r = rest(u"kelvaster.module:"))
        if (auto id = JsonReader::parseUuid(*r)) return StoreDragPayload{Module{*id}};
    if (auto r = rest(u"kelvaster.screen:")) return StoreDragPayload{Screen{r->toString()}};
    return std::nullopt;
}

void StoreClipboardCommands::drop(const DragPayload& payload, qint64 position)
{
    if (const auto* object = std::get_if<DragPayload::Object>(&payload.value)) {
        const auto home = self().project()->screenContaining(object->id);
        if (!home) return;
        const ProjectStore::ChangeBatch batch(self());
        moveObject(object->id, position);
        if (home->id == self().currentScreenID()) self().setSelectedObjectID(object->id);
        return;
    }
    auto screen = self().currentScreen();
    if (!screen) return;
    auto& form = *screen->scrollForm;
    if (const auto* kind = std::get_if<DragPayload::Kind>(&payload.value)) {
        // A bar goes where the screen keeps its bars, wherever over the form it was let go: a tab
        // bar (or its next tab, where the screen has one), a button of the navigation bar.
        if (kind->kind == ObjectKind::tabBar) {
            if (screen->tabBar)
                self().addTabItem();
            else
                self().addTabBar();
            return;
        }
        if (kind->kind == ObjectKind::navigationBar || kind->kind == ObjectKind::barButton) {
            self().addBarButton(true);
            return;
        }
        if (!isControl(kind->kind)) return;
        auto object = KelvasterObjectFactory::makeNew(kind->kind, self().project()->newObjectName(kind->kind));
        form.insert(object, position);
        self().setSelectedObjectID(object->id);
        self().setSidebarTab(SidebarTab::inspector);
        core().markChanged(*screen);
    } else if (std::holds_alternative<DragPayload::Verb>(payload.value) ||
               std::holds_alternative<DragPayload::Module>(payload.value)) {
        self().setStatusMessage(u"Drop actions onto the Wire board."_qs);
    }
}

bool StoreClipboardCommands::moveObject(const QUuid& id, qint64 position)
{
    const auto home = self().project()->screenContaining(id);
    if (!home) return false;
    home->scrollForm->move(id, position);
    core().markChanged(*home);
    return true;
}

bool StoreClipboardCommands::moveSelection(qint64 offset)
{
    const auto screen = self().currentScreen();
    if (!screen || offset == 0) return false;
    auto objects = self().selectedObjects();
    // Down, the last goes first so that a run of neighbours moves together.
    if (offset > 0) std::ranges::reverse(objects);
    const ProjectStore::ChangeBatch batch(self());
    // A control that stays (at the end of the form, or behind one of the selection that stays)
    // holds the ones behind it: a run of neighbours keeps its order.
    QSet<QUuid> staying;
    bool moved = false;
    for (const auto& object : objects) {
        const auto& fields = screen->scrollForm->fields;
        const auto at = std::find_if(fields.begin(), fields.end(),
                                     [&](const KelvasterObjectPtr& field) { return field->id == object->id; });
        if (at == fields.end()) continue;
        const qint64 from = at - fields.begin();
        const qint64 to = from + (offset > 0 ? 1 : -1);
        if (to < 0 || to >= fields.size() || staying.contains(fields[to]->id)) {
            staying.insert(object->id);
            continue;
        }
        // Past the neighbour below is before the one after it.
        moved = moveObject(object->id, offset > 0 ? to + 1 : to) || moved;
    }
    // The press is marked even when nothing could move, as every press of the order buttons is.
    if (!moved) core().markChanged(*screen);
    return moved;
}

} // namespace kv
