#pragma once

// What the suggestions work out once before any family of offers runs.

#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

struct SuggestionContext
{
    const KelvasterProject& project;
    StepSuggestions::ScreenPtr screen;
    StepSuggestions::ObjectPtr object;
    ActionTrigger trigger = ActionTrigger::tapped;
    QList<StepSuggestions::ObjectPtr> formFields;
    QList<StepSuggestions::TextFieldPtr> textFields;
    QList<StepSuggestions::ListBoxPtr> listBoxes;
    QList<StepSuggestions::ObjectPtr> boundObjects;
    QList<StepSuggestions::ObjectPtr> labels;
    QList<DatabaseTable> tables;
    bool isSheet = false;
    QString buttonWords;
    bool isFilledFromRow = false;

    // The save-form offer of a form whose fields match the table.
    StepOffer saveFormOffer(const DatabaseTable& table) const;
};

// The button family, word groups first.
void appendButtonOffers(const SuggestionContext& context, QList<StepOffer>& offers);
// The families of the other controls, chosen by the object's exact class; false for a class
// without a family of its own here.
bool appendControlOffers(const SuggestionContext& context, QList<StepOffer>& offers);

} // namespace kv
