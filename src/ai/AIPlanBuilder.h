#pragma once

// Turns a plan into a project. The builder never fails and never asks: what it cannot use it drops
// or changes, and says so in one plain sentence per decision, in the order the decisions arose.
//
// Inside one build, screens and controls are found by the exact name the plan gave them, and the
// last object made under a name wins; kind words, verb words, option words and language names are
// compared ignoring letter case. Names are never made unique.

#include "ai/AIPlan.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/AddUpMode.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/project/AppCapability.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapOptions.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace kv::AIPlanBuilder {

struct Result
{
    KelvasterProjectPtr project;
    QStringList notes;
};

// The working tables of one build: what the plan's names lead to.
using ObjectsByName = QHash<QString, KelvasterObjectPtr>; // controls and bar buttons
using ScreensByName = QHash<QString, KScreenPtr>;
using CapabilityKinds = QSet<AppCapability::Kind>;

Result build(const AIDesigner::Plan& plan);

// One capability per kind, with a fresh id and no usage sentence of its own.
QList<AppCapability> capabilities(const CapabilityKinds& kinds);
// The tab item leading to the screen made under the plan screen's name; none when there is none.
std::shared_ptr<KTabItem> tabItem(const AIDesigner::Plan::Screen& screen, const ScreensByName& screens);

// The control of a plan field; none for a blank name, and none with a note for a kind word that
// names no control.
KelvasterObjectPtr control(const AIDesigner::Plan::Field& field, QStringList& notes);
ButtonStyle buttonStyle(const std::optional<QString>& word);

// Lookups by the exact name the plan used. The named ones note a name the plan never made.
KScreenPtr screenNamed(const std::optional<QString>& name, const ScreensByName& screens, QStringList& notes);
KelvasterObjectPtr objectNamed(const std::optional<QString>& name, const ObjectsByName& objects,
                               QStringList& notes);
std::optional<QUuid> objectID(const std::optional<QString>& name, const ObjectsByName& objects);
// Reads the object's text.
ValueRef textOf(const KelvasterObject& object);
// The table of a list box, calendar, photo grid or chart; none for any other control.
std::optional<QString> boundTable(const KelvasterObject& object);
// "German" → "de", "The device's language" → "device"; any other word unchanged.
QString languageCode(const QString& word);
// "openscreen" → "OpenScreen"; a word that names no verb unchanged.
QString verbName(const QString& word);
// The option words of a step, matched ignoring letter case; none when nothing matches.
std::optional<MapZoomLevel> zoomLevel(const AIDesigner::Plan::Step& step);
std::optional<AddUpMode> addUpMode(const AIDesigner::Plan::Step& step);
std::optional<LocationPart> locationPart(const AIDesigner::Plan::Step& step);
std::optional<TravelMode> travelMode(const AIDesigner::Plan::Step& step);

// One plan step as a step; none when it cannot be placed (the notes say why, except for an empty
// verb, a record step without a table, a variable without a name and a map step on another control).
// A step whose `onlyIf` names a control runs only when that control is not empty.
ActionRulePtr steps(const AIDesigner::Plan::Step& step, const ObjectsByName& objects,
                    const ScreensByName& screens, const CapabilityKinds& declared, QStringList& notes);

// What the steps of a plan take: for each verb a plan may use, the fields of a plan step it reads,
// at times with a few words on what the step does. Keyed by the verb's raw name ("OpenScreen");
// built once.
const QHash<QString, QString>& verbTakes();

} // namespace kv::AIPlanBuilder
