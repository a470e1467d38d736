#pragma once

// A small contacts app to read sentences against: a list screen with a search field and a button
// that opens a form, and the form with a required name, a picker, a switch and a save button.

#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/TestStep.h"

#include "support/QStringPrinting.h"

#include <QStringList>

#include <ostream>

namespace kv::test {

struct Contacts
{
    std::shared_ptr<KelvasterProject> project =
        KelvasterProject::make(u"Contacts"_qs, u"com.example.contacts"_qs);
    std::shared_ptr<KScreen> list = KScreen::make(u"Kunden"_qs, u"Kundenliste"_qs);
    std::shared_ptr<KScreen> form = KScreen::make(u"Kontakt"_qs, u"Neuer Kontakt"_qs);
    std::shared_ptr<KListBox> customers = std::make_shared<KListBox>(u"Kunden"_qs, u"Kunden"_qs);
    std::shared_ptr<KTextField> search = std::make_shared<KTextField>(u"Suche"_qs, u"Suchen"_qs);
    std::shared_ptr<KButton> add = std::make_shared<KButton>(u"ButtonNeu"_qs, u"Neu"_qs);
    std::shared_ptr<KTextField> name = std::make_shared<KTextField>(u"Name"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextField> town = std::make_shared<KTextField>(u"TextFieldOrt"_qs, u"Wohnort"_qs);
    std::shared_ptr<KPicker> colour =
        std::make_shared<KPicker>(u"Farbe"_qs, QStringList{u"Rot"_qs, u"Blau"_qs}, u"Farbe"_qs);
    std::shared_ptr<KSwitch> notify =
        std::make_shared<KSwitch>(u"Benachrichtigungen"_qs, u"Notifications"_qs);
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"Speichern"_qs, u"Speichern"_qs);
    std::shared_ptr<KButton> reset = std::make_shared<KButton>(u"Zurücksetzen"_qs, u"Zurücksetzen"_qs);
    std::shared_ptr<KLabel> total = std::make_shared<KLabel>(u"Summe"_qs, QString());

    Contacts();
};

// A table of text columns with that many rows, each cell its row number.
DatabaseTable table(const QString& name, const QStringList& columns, qsizetype rows);

// A chart Umsatz, a 3D model Modell and a map Karte, each bound to Kunden, added to the list
// screen's form in that order.
QList<KelvasterObjectPtr> addBoundViews(const Contacts& c);

// A step as the readers make it, its id aside: kind, target, text and count.
QString described(const TestStep& step);
QStringList described(const QList<TestStep>& steps);

} // namespace kv::test
