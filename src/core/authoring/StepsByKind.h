#pragma once

// What an object's kind decides about its handlers: the verbs its steps may use and the ones
// suggested first, the values a step can read from it, how its row events are named, which facts
// its events hand to the steps, and the kind's explanation in the palette and the class browser.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/ValueRef.h"
#include "core/models/objects/ObjectKind.h"
#include "core/values/ColumnType.h"

#include <QList>
#include <QString>

#include <optional>

namespace kv {

class KelvasterObject;

// One fact a triggering event brings to the steps (the tapped row, the picked day, ...).
struct ActionTriggerFact
{
    QString name;      // as the person sees it, capitalised
    QString swiftName; // the identifier in the generated app
    ColumnType type = ColumnType::integer;

    bool operator==(const ActionTriggerFact&) const = default;
};

size_t qHash(const ActionTriggerFact& fact, size_t seed = 0);

// The kinds whose objects show table rows; only on these may a step delete the selected row.
QList<ObjectKind> rowKinds();
bool showsRows(ObjectKind kind);

// The events the kind offers; empty for a value past the last kind.
QList<ActionTrigger> offeredTriggers(ObjectKind kind);

// The verbs a step in a handler of an object of the kind may use, in declaration order; empty for
// a kind without events, since such an object cannot have handlers.
QList<ActionVerb> otherVerbs(ObjectKind kind);

// The verbs suggested first for the kind: a subset of otherVerbs.
QList<ActionVerb> suitedVerbs(ObjectKind kind);

// The kinds on which the verb is suggested, in the order shown.
QList<ObjectKind> suitedKinds(ActionVerb verb);

// The steps of the app as a whole: every verb suggested on no kind, except Call Module.
QList<ActionVerb> appWide();

// The properties a step can read from the object, by its class.
QList<ValueRef::Property> offeredProperties(const KelvasterObject& object);
QList<ValueRef::Property> offeredProperties(ObjectKind kind);

// The event's title on the kind: the kind's own name for a row event, else the trigger's title.
QString titleForKind(ActionTrigger trigger, ObjectKind kind);

// The kind's own phrase for a row event; none where callers use the trigger's general phrase.
std::optional<QString> phraseForKind(ActionTrigger trigger, ObjectKind kind);

// What the event brings to the steps on the kind: at most one fact.
QList<ActionTriggerFact> facts(ActionTrigger trigger, ObjectKind kind);

// One or two sentences on the kind, for the palette and the class browser.
QString explanation(ObjectKind kind);

} // namespace kv
