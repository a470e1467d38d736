// The frame of the step performer: the target, the required-field gate of the record steps, the
// dispatch over every verb, and the values steps take and put into controls.

#include "preview/PreviewStepPerformer.h"

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/TextRules.h"
#include "preview/papers/PaperMaker.h"
#include "preview/papers/PaperPainter.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/values/RichCells.h"
#include "storage/CredentialStore.h"

#include <QNetworkAccessManager>

namespace kv {

namespace {

} // namespace

PreviewStepPerformer::PreviewStepPerformer() : PreviewStepPerformer(Services{}) {}

// Painters left empty get the defaults here, so later code can call either without checking.
// Credentials and network may stay empty; they are resolved when first needed.
PreviewStepPerformer::PreviewStepPerformer(Services services) : m_services(std::move(services))
{
    if (!m_services.paintPaper) m_services.paintPaper = &PaperPainter::pdf;
    if (!m_services.paintScreen) m_services.paintScreen = &PaperMaker::makePDF;
}

// Defined here, where QNetworkAccessManager is a complete type: the header only forward-declares
// it, and the unique_ptr member needs the full type to delete it.
PreviewStepPerformer::~PreviewStepPerformer() = default;

// A manager handed in wins and stays its owner's to delete. Otherwise one is created on first use
// and kept for later calls, which is why the member is mutable in this const method.
QNetworkAccessManager* PreviewStepPerformer::network() const
{
    if (m_services.network) return m_services.network;
    if (!m_ownNetwork) m_ownNetwork = std::make_unique<QNetworkAccessManager>();
    return m_ownNetwork.get();
}

QString PreviewStepPerformer::writeBackTokenAccount(const QString& tokenName)
{
    return u"kelvaster.writeBack."_qs + tokenName;
}

// Gives none alike for an empty name, an absent store and a failed read, so a caller can't tell
// these apart. The empty name is turned away first because it would otherwise address the bare
// account prefix.
std::optional<QString> PreviewStepPerformer::readToken(const QString& tokenName) const
{
    if (tokenName.isEmpty()) return std::nullopt;
    const auto store = m_services.credentials ? m_services.credentials : CredentialStore::system();
    if (!store) return std::nullopt;
    const auto read = store->read(writeBackTokenAccount(tokenName));
    if (!read) return std::nullopt;
    return *read;
}

// Resolves the target and applies the required-field gate before perform picks the verb's group.
// The answer tells the runner whether the flow may go on.
QCoro::Task<bool> PreviewStepPerformer::performStep(std::shared_ptr<PreviewRuntime> runtime,
                                                    StepRequest request)
{
    // Stays null when the step names no target; the group functions receive it as it is.
    KelvasterObjectPtr target;
    if (request.step->targetObjectID) target = request.project->object(*request.step->targetObjectID);

    // Only verbs that write the form's values into a record are gated. Deleting a record or row
    // needs no filled-in form, so those verbs pass.
    switch (request.step->verb) {
    case ActionVerb::addRow:
    case ActionVerb::saveRecord:
    case ActionVerb::updateRecord:
        if (!checkRequiredFields(*runtime, *request.screen)) co_return false;
        break;
    default:
        break;
    }
    // The request is moved away here, so everything that reads it, the target lookup and the gate
    // included, has to come earlier.
    auto work = perform(runtime, std::move(request), std::move(target));
    co_return co_await work;
}

// Sends each verb to the function of its group. Groups that may wait are coroutines and take the
// request by value, so it lives in their own frame across suspensions; the others finish before
// returning and borrow it by reference. Runtime is a shared pointer held by this frame, which
// keeps the rt reference valid throughout.
QCoro::Task<bool> PreviewStepPerformer::perform(Runtime runtime, StepRequest request,
                                                KelvasterObjectPtr target)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    // The switch has no default, so a compiler with switch warnings on can point out a verb added
    // to the enum but not placed in a group.
    switch (step.verb) {
    case ActionVerb::openScreen:
    case ActionVerb::goBack:
    case ActionVerb::presentModal:
    case ActionVerb::dismissModal:
    case ActionVerb::goToTab:
    case ActionVerb::openArea:
    case ActionVerb::leaveArea: {
        // After this move neither request nor the step reference should be read; the same goes for
        // the other awaited groups below.
        auto moved = navigation(runtime, std::move(request), std::move(target));
        co_return co_await moved;
    }
    case ActionVerb::addRow:
    case ActionVerb::deleteSelectedRow:
    case ActionVerb::saveRecord:
    case ActionVerb::updateRecord:
    case ActionVerb::deleteRecord:
        co_return records(runtime, request, target);
    case ActionVerb::loadRecords:
    case ActionVerb::loadRelated:
    case ActionVerb::filterList:
    case ActionVerb::sortList:
    case ActionVerb::lookupValue:
    case ActionVerb::addUp:
    case ActionVerb::calculate: {
        auto listed = lists(runtime, std::move(request), std::move(target));
        co_return co_await listed;
    }
    case ActionVerb::fillFormFromRow:
        co_return fillFormFromRow(rt, request, target);
    case ActionVerb::showAlert:
    case ActionVerb::setEnabled:
    case ActionVerb::setVisible:
    case ActionVerb::setText:
    case ActionVerb::setValue:
    case ActionVerb::clearText:
    case ActionVerb::clearForm:
    case ActionVerb::toggleValue:
    case ActionVerb::copyValue:
    case ActionVerb::copyToClipboard:
    case ActionVerb::openURL:
    case ActionVerb::setSetting:
    case ActionVerb::startTimer:
    case ActionVerb::stopTimer:
    case ActionVerb::resetTimer:
    case ActionVerb::putTheTimeIn:
    case ActionVerb::playHaptic:
    case ActionVerb::playSound:
        co_return controls(rt, request, target);
    case ActionVerb::share:
    case ActionVerb::shareImage:
    case ActionVerb::shareFile:
    case ActionVerb::startScanning:
    case ActionVerb::stopScanning:
    case ActionVerb::clearCaptures:
    case ActionVerb::pickPhoto:
    case ActionVerb::scheduleReminder:
    case ActionVerb::cancelReminders:
    case ActionVerb::pickContact:
    case ActionVerb::addToCalendar:
    case ActionVerb::loadCalendar:
        co_return devices(rt, request, target);
    case ActionVerb::takePhoto:
    case ActionVerb::readTag:
    case ActionVerb::useLocation:
    case ActionVerb::openDirections:
    case ActionVerb::centerMap:
    case ActionVerb::distanceTo:
    case ActionVerb::addPin:
    case ActionVerb::removePins:
    case ActionVerb::zoomMap:
    case ActionVerb::searchPlaces:
    case ActionVerb::followMe:
    case ActionVerb::watchRadius:
    case ActionVerb::lookUpPlace: {
        auto placed = places(runtime, std::move(request), std::move(target));
        co_return co_await placed;
    }
    case ActionVerb::showDocument:
    case ActionVerb::goToPage:
    case ActionVerb::findInDocument:
    case ActionVerb::printDocument:
    case ActionVerb::makeDocument: {
        auto made = documents(runtime, std::move(request), std::move(target));
        co_return co_await made;
    }
    case ActionVerb::setModelView:
    case ActionVerb::explodeModel:
    case ActionVerb::showOnlyPart:
    case ActionVerb::showAllParts:
    case ActionVerb::colorPart:
    case ActionVerb::placeInSpace:
    case ActionVerb::showModel:
        co_return models(rt, request, target);
    case ActionVerb::translate:
    case ActionVerb::summarize:
    case ActionVerb::rewrite:
    case ActionVerb::extract:
    case ActionVerb::classify:
    case ActionVerb::ask:
    case ActionVerb::sentiment:
    case ActionVerb::detectLanguage:
    case ActionVerb::findSimilar:
    case ActionVerb::dictate:
    case ActionVerb::speak:
        co_return language(rt, request, target);
    case ActionVerb::fetchURL:
        // Returns nothing to await, so the flow goes on at once without learning here how the
        // fetch ended.
        fetchURL(runtime, request, target);
        co_return true;
    case ActionVerb::setVariable: {
        // The variable's name travels in the step's columnName field.
        const QString name = step.columnName.value_or(QString());
        // A missing name is reported as a notice, yet the answer is still true: the steps after
        // this one run.
        if (name.isEmpty()) {
            rt.setMessageField(PreviewRuntime::MessageField::notice,
                               u"That step has no variable to remember anything in."_qs);
            co_return true;
        }
        // The text is resolved first, then setVariable finds the variable in scope and fits the
        // value to its type.
        rt.setVariable(name, rt.stepText(step, *request.project, request.facts));
        co_return true;
    }
    case ActionVerb::forEachRow:
    case ActionVerb::choose:
    case ActionVerb::whenValue:
    case ActionVerb::callModule:
    case ActionVerb::branch:
        // These verbs steer the flow itself and change nothing here; answering true simply lets
        // the flow continue.
        co_return true;
    }
    co_return true;
}

// ---- Step values --------------------------------------------------------------------------------

double PreviewStepPerformer::stepNumber(const PreviewRuntime& runtime, const ActionRule& step,
                                        const KelvasterProject& project, const EventFacts& facts,
                                        double fallback)
{
    // The fallback covers both a step without a value and one whose value resolves to empty text.
    // With a fallback of 1, an empty text field therefore gives 1, not whatever readNumber makes
    // of an empty string.
    if (!step.valueRef) return fallback;
    const QString text = runtime.stepText(step, project, facts);
    if (text.isEmpty()) return fallback;
    return Formula::readNumber(text);
}

void PreviewStepPerformer::putValue(PreviewRuntime& runtime, const QString& text,
                                    const KelvasterObject& control)
{
    // Recorded before the control's kind is looked at, so the step has its result even when the
    // control can't take the text.
    if (const auto running = runtime.runningStep()) runtime.setStepResult(*running, text);
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
    case ObjectKind::label:
        runtime.storeTextValue(text, control.id);
        return;
    case ObjectKind::datePicker: {
        const auto& picker = static_cast<const KDatePicker&>(control);
        // A throwaway picker starts from the date now shown and parses the text by the picker's
        // own rules, leaving the project's control untouched. If its date doesn't move, the text
        // was unreadable or named the same moment, and nothing is stored.
        KDatePicker probe(picker.name, picker.caption, runtime.dateValue(picker), picker.mode);
        const QDateTime before = probe.date;
        probe.setValueText(text);
        if (probe.date == before) return;
        // The text and the parsed date are stored together, so the two maps describe the same
        // choice.
        auto shown = runtime.pickerText();
        shown.insert(control.id, text);
        runtime.setPickerText(std::move(shown));
        auto dates = runtime.dateValues();
        dates.insert(control.id, probe.date);
        runtime.setDateValues(std::move(dates));
        return;
    }
    case ObjectKind::picker: {
        const QStringList options = runtime.pickerOptions(static_cast<const KPicker&>(control));
        // The first option that matches regardless of case wins: with Red, Green, Blue the text
        // "green" selects index 1. Text that matches no option leaves the selection as it was.
        for (qsizetype i = 0; i < options.size(); ++i)
            if (options.at(i).compare(text, Qt::CaseInsensitive) == 0) {
                runtime.setIndexValue(i, control);
                return;
            }
        return;
    }
    case ObjectKind::switchControl:
        runtime.setBoolValue(RichCells::isTruthyCell(text), control);
        return;
    case ObjectKind::slider:
        runtime.setNumberValue(Formula::readNumber(text), control);
        return;
    case ObjectKind::imageView: {
        // The text is taken as the name of the image to show. The map is copied, changed and set
        // back whole, so the change goes through the runtime's setter.
        auto names = runtime.imageNames();
        names.insert(control.id, text);
        runtime.setImageNames(std::move(names));
        return;
    }
    default:
        return;
    }
}

// Goes through the whole form before answering, so one alert names all the missing fields instead
// of one per attempt. A screen without a form has nothing to check and passes.
bool PreviewStepPerformer::checkRequiredFields(PreviewRuntime& runtime, const KScreen& screen)
{
    QSet<QUuid> empty;
    QStringList names;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields) {
            if (!isTextField(*field)) continue;
            // The isTextField check above is what makes this cast valid; keep it first.
            const auto& textField = static_cast<const KTextField&>(*field);
            if (!textField.isRequired) continue;
            // A field holding only spaces or tabs counts as empty.
            if (!trimSpacesAndTabs(runtime.textValue(textField)).isEmpty()) continue;
            empty.insert(field->id);
            names.append(textField.caption.isEmpty() ? textField.name : textField.caption);
        }
    // Set even when nothing is missing, which clears the marks left by an earlier failed attempt.
    runtime.setInvalidFields(empty);
    if (names.isEmpty()) return true;
    // One missing field reads "Please fill in Name."; two read "Please fill in: Name, Email."
    runtime.setMessageField(PreviewRuntime::MessageField::alert,
                            names.size() == 1 ? u"Please fill in "_qs + names.first() + u"."_qs
                                              : u"Please fill in: "_qs + names.join(u", "_qs) + u"."_qs);
    return false;
}

} // namespace kv
