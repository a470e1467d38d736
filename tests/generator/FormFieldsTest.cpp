// The fields that the screen making a record of a table and the screen showing one draw alike: one
// view of the table's draws them on both, each screen binding it to its own state; a field that
// reads more than its own value (a handler of its own) stays on its screen.

#include "GeneratorSupport.h"

#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using namespace kv::swiftgen;

namespace {

// A list of pets, the screen that adds one and the screen that shows the one picked: both draw Kind,
// Born, Indoor and Weight (a number), the new one first a Name, the shown one a label instead.
struct Pets
{
    KScreenPtr list = screen(u"Pets"_qs);
    KScreenPtr adding = screen(u"New Pet"_qs);
    KScreenPtr shown = screen(u"Pet Detail"_qs);
    std::shared_ptr<KListBox> rows = place<KListBox>(list, u"Pet List"_qs, u"Pets"_qs);
    std::shared_ptr<KTextField> name = place<KTextField>(adding, u"New Name"_qs, u"Name"_qs, u"Name"_qs);
    std::shared_ptr<KTextField> kind = place<KTextField>(adding, u"New Kind"_qs, u"Kind"_qs, u"Kind"_qs);
    std::shared_ptr<KButton> save;
    KelvasterProjectPtr app = project(u"Pets"_qs, {list, adding, shown});

    Pets()
    {
        DatabaseTable pets = table(u"Pets"_qs, {u"Name"_qs, u"Kind"_qs, u"Born"_qs, u"Indoor"_qs, u"Weight"_qs});
        pets.columns[2].type = ColumnType::date;
        pets.columns[3].type = ColumnType::boolean;
        pets.columns[4].type = ColumnType::decimal;
        app->schema.tables = {pets};
        const auto fields = [](const KScreenPtr& on, const QString& prefix) {
            place<KDatePicker>(on, prefix + u"Born"_qs, u"Born"_qs);
            place<KSwitch>(on, prefix + u"Indoor"_qs, u"Indoor"_qs);
            place<KTextField>(on, prefix + u"Weight"_qs, u"Weight"_qs, u"Weight"_qs)->type = ColumnType::decimal;
        };
        fields(adding, u"New "_qs);
        save = place<KButton>(adding, u"Save"_qs, u"Save"_qs);
        handle(*save, ActionTrigger::tapped, {step(ActionVerb::saveRecord, [](ActionRule& r) { r.targetTable = u"Pets"_qs; })});
        place<KLabel>(shown, u"Shown Name"_qs, u"Name"_qs);
        place<KTextField>(shown, u"Shown Kind"_qs, u"Kind"_qs, u"Kind"_qs);
        fields(shown, u"Shown "_qs);
        handle(*rows, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [this](ActionRule& r) {
                                                       r.targetObjectID = rows->id;
                                                       r.sourceObjectID = shown->id;
                                                   })});
    }
};

} // namespace

TEST(FormFields, TheFieldsBothScreensDrawAlikeAreOneViewOfTheTable)
{
    Pets p;
    const SwiftGenerator analysis(*p.app);
    const QStringList file = linesOf(formFieldsFile(analysis));
    EXPECT_TRUE(holdsRun(file,
                         {
                             u"/// The fields of a Pet that New Pet and Pet Detail draw alike."_qs,
                             u"struct PetFields: View {"_qs,
                             u"    @Binding var shownKind: String"_qs,
                             u"    @Binding var shownBorn: String"_qs,
                             u"    @Binding var shownIndoor: Bool"_qs,
                             u"    @Binding var shownWeight: String"_qs,
                             u"    let editing: String?"_qs,
                             u"    let focus: FocusState<String?>.Binding"_qs,
                             u""_qs,
                             u"    var body: some View {"_qs,
                             u"        FieldBox(caption: \"Kind\", placeholder: \"Kind\", text: $shownKind)"_qs,
                         }))
        << file.join(u'\n').toStdString();
    EXPECT_TRUE(file.join(u'\n').contains(u"ColumnValue.binding($shownWeight, as: \"decimal\", scale: 2, editing: "
                                          u"editing, key: \"shownWeight\"), keys: .decimalPad, focus: focus, "
                                          u"key: \"shownWeight\")"_qs))
        << file.join(u'\n').toStdString();
    // Each screen binds the view to its own state where the fields stood, and draws the rest itself.
    const QString adding = screenView(analysis, *p.adding).join(u'\n');
    EXPECT_TRUE(adding.contains(u"            PetFields(shownKind: Bindable(model).newPet.newKind, shownBorn: "
                                u"Bindable(model).newPet.newBorn, shownIndoor: Bindable(model).newPet.newIndoor, "
                                u"shownWeight: Bindable(model).newPet.newWeight, editing: editing, focus: $editing)"_qs))
        << adding.toStdString();
    EXPECT_TRUE(adding.contains(u"text: Bindable(model).newPet.newName)"_qs));
    EXPECT_FALSE(adding.contains(u"caption: \"Kind\""_qs));
    const QString shown = screenView(analysis, *p.shown).join(u'\n');
    EXPECT_TRUE(shown.contains(u"            PetFields(shownKind: Bindable(model).petDetail.shownKind, "_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Text(model.petDetail.shownName)"_qs));
    EXPECT_EQ(exportFaultsOf(*p.app), QStringList());
}

// A field that runs a handler of its own reads more than its value: the run is what is left around
// it, and fewer than three fields alike stay on their screens.
TEST(FormFields, AFieldWithAHandlerOfItsOwnStaysOnItsScreen)
{
    Pets p;
    handle(*p.kind, ActionTrigger::textChanged, {step(ActionVerb::showAlert)});
    const SwiftGenerator analysis(*p.app);
    const QString file = formFieldsFile(analysis);
    EXPECT_TRUE(file.contains(u"    @Binding var shownBorn: String"_qs)) << file.toStdString();
    EXPECT_FALSE(file.contains(u"shownKind"_qs)) << file.toStdString();
    EXPECT_TRUE(screenView(analysis, *p.adding).join(u'\n').contains(u"model.newKindTextChanged()"_qs));

    p.adding->scrollForm->fields.removeAt(3); // the new pet's switch
    const SwiftGenerator fewer(*p.app);
    EXPECT_EQ(formFieldsFile(fewer), QString());
    EXPECT_FALSE(screenView(fewer, *p.shown).join(u'\n').contains(u"PetFields"_qs));
}
