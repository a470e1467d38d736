// What the steps read of the controls beyond what the controls' own views read: which controls'
// text, selected row and shown rows some step reads (SwiftGenerator::stepTextReads and the rest).

#include "analysis/SwiftGenerator.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/Formula.h"
#include "core/models/project/ProjectWalk.h"
#include "core/models/records/FormColumns.h"

namespace kv {

namespace {

// Whether the step writes into its target, or changes a member of the target's own (a 3D model's
// view, a control's enabled or visible flag), rather than reading what the target shows.
bool writesIntoTarget(ActionVerb verb)
{
    if (answersIntoControl(verb) || worksOnModel(verb)) return true;
    switch (verb) {
    case ActionVerb::setValue:
    case ActionVerb::toggleValue:
    case ActionVerb::copyValue:
    case ActionVerb::setText:
    case ActionVerb::calculate:
    case ActionVerb::lookupValue:
    case ActionVerb::addUp:
    case ActionVerb::fetchURL:
    case ActionVerb::putTheTimeIn:
    case ActionVerb::classify:
    case ActionVerb::setEnabled:
    case ActionVerb::setVisible:
        return true;
    default:
        return false;
    }
}

} // namespace

void SwiftGenerator::noteStepReads(const ActionRule& step, const KScreen* screen, StepReadScan& scan)
{
    // A control bound to no table the schema has: a step that needs the table's rows writes nothing.
    const auto hasRows = [this](const QUuid& id) {
        const KelvasterObjectPtr control = object(id);
        return control && project.schema.table(boundTable(*control)).has_value();
    };
    const auto read = [&](const std::optional<QUuid>& id, bool text, bool selection, bool rows) {
        if (!id) return;
        if (text) stepTextReads.insert(*id);
        if (selection && hasRows(*id)) stepSelectionReads.insert(*id);
        if (rows) stepRowReads.insert(*id);
    };
    const bool intoTarget = writesIntoTarget(step.verb);
    // Adding, deleting, loading and sorting rows leave the selection; a Fill Form From Row takes the
    // picked row from the control's table, and Share File shares the control's file.
    const bool keepsSelection = step.verb == ActionVerb::addRow || step.verb == ActionVerb::deleteRecord ||
                                step.verb == ActionVerb::loadRecords || step.verb == ActionVerb::sortList;
    const bool rowsAside = step.verb == ActionVerb::fillFormFromRow || step.verb == ActionVerb::shareFile;
    if (!intoTarget) read(step.targetObjectID, true, !keepsSelection, !rowsAside);
    // Copy Value copies its source's text.
    const bool copies = step.verb == ActionVerb::copyValue;
    read(step.sourceObjectID, true, !copies, !rowsAside && !copies);
    if (step.condition && step.condition->subjectObjectID) {
        // Whether a row is selected is asked of the control itself, table or none.
        stepTextReads.insert(*step.condition->subjectObjectID);
        stepSelectionReads.insert(*step.condition->subjectObjectID);
    }
    const auto readRef = [&](const std::optional<ValueRef>& ref) {
        if (!ref) return;
        read(ref->objectID, true, true, ref->property == ValueRef::Property::rowCount);
        // A step's result is read where that step wrote it.
        if (ref->property == ValueRef::Property::result && ref->stepID)
            if (const ActionRule* earlier = scan.stepsByID.value(*ref->stepID)) read(earlier->targetObjectID, true, false, false);
    };
    readRef(step.valueRef);
    for (const ModuleArgument& argument : step.arguments) readRef(argument.valueRef);
    if ((step.verb == ActionVerb::startScanning || step.verb == ActionVerb::stopScanning) && step.targetObjectID)
        scannedCameras.insert(*step.targetObjectID);
    if (!screen) return;
    switch (step.verb) {
    case ActionVerb::addRow:
        checkedForms.insert(screen->id);
        break;
    case ActionVerb::calculate:
        // The fields the formula names, as the step's code finds them.
        if (const Formula formula(step.stringValue); formula.root) {
            QStringList names;
            Formula::collectReferences(*formula.root, names);
            for (const QString& named : names)
                if (const auto control = Formula::meaningOf(named, {}, screen->scrollForm->fields, screen->id,
                                                            stepPlaces.value(step.id).module, project.variables,
                                                            project.preferences)
                                             .control)
                    stepTextReads.insert(control->id);
        }
        break;
    case ActionVerb::saveRecord:
    case ActionVerb::updateRecord:
    case ActionVerb::addToCalendar: {
        if (step.verb != ActionVerb::addToCalendar) checkedForms.insert(screen->id);
        // The fields of the form that fill a column of the record or the event, as the preview
        // pairs them.
        const KelvasterObjectPtr calendar = object(step.targetObjectID);
        const auto table = project.schema.table(step.verb == ActionVerb::addToCalendar
                                                    ? (calendar ? boundTable(*calendar) : std::nullopt)
                                                    : step.targetTable);
        if (!table) break;
        // An appointment takes only the columns its calendar draws its entries from.
        QSet<qsizetype> drawn;
        if (step.verb == ActionVerb::addToCalendar && calendar->kind() == ObjectKind::calendar) {
            const KCalendar::ColumnPositions at = static_cast<const KCalendar&>(*calendar).columnPositions(&*table);
            for (const auto position : {std::optional<qint64>(at.date), at.time, at.endTime,
                                        std::optional<qint64>(at.title), at.subtitle})
                if (position) drawn.insert(qsizetype(*position));
        }
        // Every save of a screen into a table pairs its form alike: it is paired once.
        QList<qsizetype> positions(drawn.begin(), drawn.end());
        std::ranges::sort(positions);
        QString key = screen->id.toString(QUuid::WithoutBraces) + u'\u001f' + table->name;
        for (const qsizetype position : positions) key += u'\u001f' + QString::number(position);
        if (scan.pairedForms.contains(key)) break;
        scan.pairedForms.insert(key);
        for (const FormColumn& filled : formColumns(*screen, table->columnNames()))
            if (drawn.isEmpty() || drawn.contains(filled.column)) stepTextReads.insert(filled.control->id);
        break;
    }
    case ActionVerb::makeDocument:
        // The form of the screen the step runs on, and of a screen it names, printed whole.
        stepReadForms.insert(screen->id);
        if (const auto named = this->screen(step.sourceObjectID)) stepReadForms.insert(named->id);
        break;
    default:
        break;
    }
}

bool SwiftGenerator::stepReadsText(const KelvasterObject& control) const
{
    if (stepTextReads.contains(control.id)) return true;
    const auto placed = objectsByID.constFind(control.id);
    return placed != objectsByID.cend() && placed->screen && stepReadForms.contains(placed->screen->id);
}

void SwiftGenerator::findFormSteps()
{
    forEachStep(project, [&](const ActionRule& step, const StepContext& context) {
        if (step.verb != ActionVerb::clearForm && step.verb != ActionVerb::fillFormFromRow) return;
        KScreenPtr played = context.screen ? project.screen(*context.screen) : nullptr;
        const KelvaModule* module = nullptr;
        if (context.module)
            for (const auto& candidate : project.modules)
                if (candidate->id == *context.module) {
                    module = candidate.get();
                    played = moduleScreen(*candidate);
                }
        if (step.verb == ActionVerb::fillFormFromRow) {
            if (!played) return;
            const KScreenPtr named = screen(step.sourceObjectID);
            formFills[(named ? named : played)->id].append({&step, played});
            return;
        }
        if (!context.module) {
            if (context.screen) clearedForms.insert(*context.screen);
            return;
        }
        if (!module || !played) return;
        clearedForms.insert(played->id);
        if (writtenPerCaller(*module))
            for (const KScreenPtr& caller : moduleCallerScreens.value(module->id)) clearedForms.insert(caller->id);
    });
}

} // namespace kv
