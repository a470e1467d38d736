/*
 * Compares the written-out text of whole projects with a stored text file and with short literals.
 * The first test fills a Shop with modules, handlers and notes, renders its screens through
 * Narration::projectText and expects the fixture text. The second looks only at how long the
 * underlines are. Each test builds its own Shop, so no state passes between them.
 */
#include "NarrationSupport.h"
#include "support/Fixtures.h"

#include "core/authoring/Narration.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::narrationtest;

namespace {

// Reads an expected text as UTF-8. A file that cannot be opened gives a marker text, so the
// comparison fails and shows the cause in its output.
QString fixture(const char* name)
{
    QFile file(kv::test::fixtures(u"/models/") + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) return u"(missing fixture)"_qs;
    QString text = QString::fromUtf8(file.readAll());
    // Removes one final newline only; a second one would stay and count in the comparison.
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
}

} // namespace

TEST(ProjectText, SmallProjectWhole)
{
    const Shop shop;
    const auto tidy = KelvaModule::make(u"Tidy"_qs);
    const auto unused = KelvaModule::make(u"Unused"_qs);
    shop.project->modules = {unused, tidy, shop.greet};
    shop.greet->steps = {made(ActionVerb::showAlert, [](ActionRule& r) {
        r.stringValue = "Hello {}";
        r.valueRef = ValueRef::parameter("name");
    })};
    tidy->steps = {made(ActionVerb::clearForm)};

    const auto amount = shop.id("Amount");
    const auto save = made(ActionVerb::saveRecord, [&](ActionRule& r) {
        r.targetTable = "Orders";
        r.condition = std::make_shared<ActionCondition>(amount, ActionCondition::Test::isNotEmpty, "");
    });
    // The save step is made before the handler because the last step refers to its id.
    auto saveHandler = EventHandler::make(
        ActionTrigger::tapped,
        {save,
         made(ActionVerb::callModule,
              [&](ActionRule& r) {
                  r.moduleID = shop.greet->id;
                  r.arguments = {{"name", ModuleArgument{.literal = "Ann"}}};
              }),
         made(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = ValueRef{.stepID = save->id}; })});
    // The note ids are new on each run, so the fixture can match only while they stay out of the
    // text. The dates are fixed for the same reason.
    saveHandler->notes = {HandlerNote{QUuid::createUuid(), "Save the order and greet",
                                      QDateTime(QDate(2026, 3, 5), QTime(9, 7)), false, "3 steps"},
                          HandlerNote{QUuid::createUuid(), "Say hello",
                                      QDateTime(QDate(2026, 12, 13), QTime(16, 0)), true, "1 step"}};
    shop.objects.value("Save")->handlers = {saveHandler};
    shop.orders->handlers = {
        EventHandler::make(ActionTrigger::opening, {made(ActionVerb::loadRecords, [&](ActionRule& r) {
                               r.targetObjectID = shop.id("OrderList");
                               r.targetTable = "Orders";
                           })})};
    shop.objects.value("OrderList")->handlers = {EventHandler::make(ActionTrigger::rowSelected)};
    shop.objects.value("Agenda")->handlers = {EventHandler::make(
        ActionTrigger::rowSelected, {made(ActionVerb::branch, [&](ActionRule& r) {
            r.condition = std::make_shared<ActionCondition>(amount, ActionCondition::Test::isGreater, "100");
            r.thenSteps = {made(ActionVerb::showAlert, [](ActionRule& s) { s.stringValue = "Big order"; }),
                           made(ActionVerb::callModule, [&](ActionRule& s) { s.moduleID = tidy->id; })};
            r.elseSteps = {made(ActionVerb::goBack)};
        })})};

    EXPECT_EQ(Narration::projectText(shop.project->screens, *shop.project, u"Shop app"_qs),
              fixture("project-text.txt"));

    // Without a title the text starts with the first screen's empty line.
    const QString untitled = Narration::projectText({shop.details}, *shop.project);
    EXPECT_EQ(untitled, u"\nDetails\n-------\n(nothing yet)"_qs);
}

TEST(ProjectText, UnderlinesCountCharactersAsRead)
{
    const Shop shop;
    // The e and its combining accent are two code units but one character as read, so five units
    // get four dashes.
    shop.details->name = u"Caf\u0065\u0301"_qs;
    EXPECT_EQ(Narration::projectText({shop.details}, *shop.project, u"Z\u00fcrich"_qs),
              u"Z\u00fcrich\n======\n\nCaf\u0065\u0301\n----\n(nothing yet)"_qs);
}
