/*
 * Builds the project in memory, anew for each CustomerApp. The members are set up in the order
 * they are declared, so a screen has to stand above the objects placed on it. The constructor then
 * wires the two buttons by screen id and makes the project last, from the same shared screens. A
 * test can therefore change an object through its member here and the project sees the change.
 */
#pragma once

// A small customer app for the suggestion tests: a list screen, a detail screen opened from it, a
// new-record sheet, and two tables of which Orders refers to Customers.

#include "core/models/objects/KApp.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "support/ProjectFixtures.h"

namespace kv::test {

struct CustomerApp
{
    // The screen has the same name as the Customers table, so an offer's title can mean either of
    // them.
    KScreenPtr list = screen(QStringLiteral("Customers"));
    std::shared_ptr<KLabel> count = place<KLabel>(list, QStringLiteral("Count"), QString());
    std::shared_ptr<KTextField> search = place<KTextField>(list, QStringLiteral("Search"));
    // People has to stay ahead of OrderList: lookups that want a screen's first list expect this
    // one.
    std::shared_ptr<KListBox> people = place<KListBox>(list, QStringLiteral("People"), QStringLiteral("Customers"));
    std::shared_ptr<KListBox> orders = place<KListBox>(list, QStringLiteral("OrderList"), QStringLiteral("Orders"));
    std::shared_ptr<KButton> open = place<KButton>(list, QStringLiteral("OpenButton"), QStringLiteral("Open"));
    std::shared_ptr<KButton> add = place<KButton>(list, QStringLiteral("AddButton"), QStringLiteral("Add"));

    KScreenPtr details = screen(QStringLiteral("Customer Details"));
    // The last text is the column. The field's own name differs from it, so a match with the
    // Customers table has to come through the column.
    std::shared_ptr<KTextField> name =
        place<KTextField>(details, QStringLiteral("NameField"), QString(), QStringLiteral("Name"));
    std::shared_ptr<KTextField> email =
        place<KTextField>(details, QStringLiteral("EmailField"), QString(), QStringLiteral("Email"));
    // The German captions here and on the Cancel button show that words other than English are
    // recognised.
    std::shared_ptr<KButton> save = place<KButton>(details, QStringLiteral("SaveButton"), QStringLiteral("Speichern"));

    KScreenPtr newCustomer = screen(QStringLiteral("New Customer"));
    std::shared_ptr<KTextField> newName =
        place<KTextField>(newCustomer, QStringLiteral("NewName"), QString(), QStringLiteral("Name"));
    std::shared_ptr<KButton> cancel = place<KButton>(newCustomer, QStringLiteral("CancelButton"), QStringLiteral("ABBRECHEN"));

    std::shared_ptr<KelvasterProject> project;

    CustomerApp()
    {
        handle(*open, ActionTrigger::tapped,
               {step(ActionVerb::openScreen, [&](ActionRule& s) { s.targetObjectID = details->id; })});
        // Presented as a sheet, unlike Customer Details above. This difference decides whether
        // offers end in dismissModal or goBack.
        handle(*add, ActionTrigger::tapped,
               {step(ActionVerb::presentModal, [&](ActionRule& s) { s.targetObjectID = newCustomer->id; })});
        // The Customer column is what makes Orders a child of Customers.
        project = KelvasterProject::make(
            QStringLiteral("Shop"), QStringLiteral("com.example.shop"),
            {.screens = {list, details, newCustomer},
             .schema = {{table(QStringLiteral("Customers"), {QStringLiteral("Name"), QStringLiteral("Email")}),
                         table(QStringLiteral("Orders"), {QStringLiteral("Customer"), QStringLiteral("Total")})}}});
    }
};

} // namespace kv::test
