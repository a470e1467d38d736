#pragma once

// A design that holds one of everything the exported app can be asked for: a control of every kind
// a form holds (the boards bound to a table with the columns they draw from), bar buttons and a tab
// bar, a handler for every event each object offers, a step of every verb with every gap filled in
// from the verbs' own table, tables of every source, variables of every scope, preferences of every
// kind, modules with inputs and a schedule, areas, a paper, the app's own events and every
// capability. Tests export it as it is, add names to it, or move its steps elsewhere.

#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"

#include <functional>

namespace kv::generatortest {

struct WholeDesign
{
    KelvasterProjectPtr app;
    // Home's form holds a control of every kind; Detail is the form the steps fill and read.
    KScreenPtr home;
    KScreenPtr detail;
    KScreenPtr other;
    // The button whose handler holds a step of every verb.
    KelvasterObjectPtr go;
    KelvaModulePtr greet;
    KelvaModulePtr daily;

    // The step of the verb with every gap the verb shows filled in, read on Home. The control gaps
    // take the first control of Home whose kind the gap offers.
    ActionRulePtr filledStep(ActionVerb verb) const;
    // The control of Home of the kind; null when Home holds none.
    KelvasterObjectPtr control(ObjectKind kind) const;
};

// The whole design; `steps` says where each verb's step goes (by default into Go's handler).
WholeDesign wholeDesign();

} // namespace kv::generatortest
