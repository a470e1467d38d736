#pragma once

// A grooming salon to say steps about: a screen of dogs with a list, a map, a camera, a manual, a
// 3D model, a calendar, a board and a timer; a form for one dog; a screen that edits a dog beside a
// list of its visits; a module, a variable, a setting, an area and a printed paper.

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/KelvasterProject.h"

#include "support/QStringPrinting.h"

#include <QJsonObject>

#include <functional>

namespace kv::test {

struct Kennel
{
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Kennel"_qs, u"com.example.kennel"_qs);
    KScreenPtr dogs = KScreen::make(u"DogsScreen"_qs, u"Dogs"_qs);
    KScreenPtr detail = KScreen::make(u"DogDetail"_qs, u"Dog"_qs);
    KScreenPtr edit = KScreen::make(u"DogEdit"_qs, u"Edit dog"_qs);
    std::shared_ptr<KListBox> dogsList = std::make_shared<KListBox>(u"DogsList"_qs, u"Dogs"_qs);
    std::shared_ptr<KListBox> visitsList = std::make_shared<KListBox>(u"VisitsList"_qs, u"Visits"_qs);
    std::shared_ptr<KTextField> searchField = std::make_shared<KTextField>(u"SearchField"_qs);
    std::shared_ptr<KMap> dogMap = std::make_shared<KMap>(u"DogMap"_qs, u"Dogs"_qs);
    std::shared_ptr<KCamera> scanner = std::make_shared<KCamera>(u"Scanner"_qs, u"Dogs"_qs);
    std::shared_ptr<KDocument> manual = std::make_shared<KDocument>(u"Manual"_qs);
    std::shared_ptr<KModel> engine = std::make_shared<KModel>(u"Engine"_qs, u"Dogs"_qs);
    std::shared_ptr<KCalendar> agenda = std::make_shared<KCalendar>(u"Agenda"_qs, u"Dogs"_qs);
    std::shared_ptr<KCanvas> board = std::make_shared<KCanvas>(u"Board"_qs, u"Dogs"_qs);
    std::shared_ptr<KTimer> washTimer = std::make_shared<KTimer>(u"WashTimer"_qs);
    std::shared_ptr<KButton> addButton = std::make_shared<KButton>(u"AddButton"_qs, u"Add"_qs);
    std::shared_ptr<KTextField> nameField = std::make_shared<KTextField>(u"NameField"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextArea> notesArea = std::make_shared<KTextArea>(u"NotesArea"_qs);
    std::shared_ptr<KLabel> infoLabel = std::make_shared<KLabel>(u"InfoLabel"_qs, QString());
    std::shared_ptr<KLabel> countLabel = std::make_shared<KLabel>(u"CountLabel"_qs, QString());
    std::shared_ptr<KSwitch> vaccinated = std::make_shared<KSwitch>(u"VaccinatedSwitch"_qs, u"Vaccinated"_qs);
    std::shared_ptr<KSlider> sizeSlider = std::make_shared<KSlider>(u"SizeSlider"_qs);
    std::shared_ptr<KPicker> coatPicker = std::make_shared<KPicker>(
        u"CoatPicker"_qs, QStringList{u"Short"_qs, u"Long"_qs, u"Rock'n'Roll"_qs}, u"Coat"_qs);
    std::shared_ptr<KDatePicker> dueDate = std::make_shared<KDatePicker>(u"DueDate"_qs, u"Due"_qs);
    std::shared_ptr<KImageView> dogPhoto = std::make_shared<KImageView>(u"DogPhoto"_qs);
    std::shared_ptr<KButton> saveButton = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
    // The edit screen's fields are captioned like the columns of Dogs; its own list shows visits.
    std::shared_ptr<KTextField> editName = std::make_shared<KTextField>(u"EditName"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextField> editBreed = std::make_shared<KTextField>(u"EditBreed"_qs, QString(), u"Breed"_qs);
    std::shared_ptr<KListBox> editVisits = std::make_shared<KListBox>(u"EditVisits"_qs, u"Visits"_qs);
    std::shared_ptr<KButton> editDone = std::make_shared<KButton>(u"EditDone"_qs, u"Done"_qs);
    KelvaModulePtr groomingPrice = KelvaModule::make(u"GroomingPrice"_qs);
    AppAreaPtr kennelArea = std::make_shared<AppArea>(QUuid::createUuid(), u"Kennel"_qs, QString(), QString(),
                                                      QString(), QList<AreaTab>{}, QString());

    Kennel();

    // The controls of the dog's form, then those of the dogs' screen.
    QList<KelvasterObjectPtr> objects() const;
};

// A step as it is compared: its fields without ids, an option it leaves unset as the one it
// reads as, a formula as its tree says it, and a count without the column it does not read.
QJsonObject comparable(const ActionRule& step);
// The steps so, as one line of JSON.
QString shown(const QList<ActionRulePtr>& steps);
// A step of the verb, set up by the caller.
ActionRulePtr stepOf(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {});

} // namespace kv::test
