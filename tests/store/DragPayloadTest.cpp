/*
 * Checks drag payloads in two stages: as text, then as drops on a screen's form. The first test
 * reads strings with fromString and writes them back with text(), so a payload must survive the
 * trip or be refused. The second hands ready-made payloads to a store and follows the form's
 * fields, the selection, the sidebar tab and the revision. Its steps share one store, so each drop
 * starts from the order the previous ones left.
 */
#include "store/StoreSupport.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

using Payload = ProjectStore::DragPayload;

TEST(DragPayloadTest, TextsReadBackExactlyOrNotAtAll)
{
    // Each text with the text of the payload it reads as; none for no payload.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {u"kelvaster.kind:Label"_qs, u"kelvaster.kind:Label"_qs},
        {u"kelvaster.kind:Screen"_qs, u"kelvaster.kind:Screen"_qs},
        {u"kelvaster.kind:label"_qs, std::nullopt},
        {u"Kelvaster.kind:Label"_qs, std::nullopt},
        {u"kelvaster.kind:Label "_qs, std::nullopt},
        {u" kelvaster.kind:Label"_qs, std::nullopt},
        {u"kelvaster.object:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_qs,
         u"kelvaster.object:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_qs},
        {u"kelvaster.object:0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"_qs,
         u"kelvaster.object:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_qs},
        {u"kelvaster.object:{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"_qs, std::nullopt},
        {u"kelvaster.object:Orders"_qs, std::nullopt},
        {u"kelvaster.object:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D\n"_qs, std::nullopt},
        {u"kelvaster.verb:OpenScreen"_qs, u"kelvaster.verb:OpenScreen"_qs},
        {u"kelvaster.verb:TimeNow"_qs, u"kelvaster.verb:TimeNow"_qs},
        {u"kelvaster.verb:openScreen"_qs, std::nullopt},
        {u"kelvaster.module:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_qs,
         u"kelvaster.module:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_qs},
        {u"kelvaster.screen:"_qs, u"kelvaster.screen:"_qs},
        {u"kelvaster.screen: New: Order "_qs, u"kelvaster.screen: New: Order "_qs},
        {u"Label"_qs, std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto payload = Payload::fromString(text);
        // Both sides are optionals, so one comparison covers refusal and exact text. A lowercase
        // UUID is accepted but comes back in uppercase, which is why its expected text differs
        // from its input.
        EXPECT_EQ(payload ? std::optional(payload->text()) : std::nullopt, expected) << text.toStdString();
    }
    // The table compares text alone; these checks look at which alternative the variant holds and
    // at its value.
    const auto kind = Payload::fromString(u"kelvaster.kind:Switch");
    ASSERT_TRUE(kind);
    ASSERT_TRUE(std::holds_alternative<Payload::Kind>(kind->value));
    EXPECT_EQ(std::get<Payload::Kind>(kind->value).kind, ObjectKind::switchControl);
    const auto screen = Payload::fromString(u"kelvaster.screen:");
    // An empty name still yields a payload, and the assertion must pass before std::get, which
    // throws on the wrong alternative.
    ASSERT_TRUE(screen && std::holds_alternative<Payload::Screen>(screen->value));
    EXPECT_EQ(std::get<Payload::Screen>(screen->value).name, "");
    // The written kind need not match the enumerator: settingsList becomes Settings and areaGrid
    // becomes Areas.
    EXPECT_EQ(Payload{Payload::Kind{ObjectKind::settingsList}}.text(), "kelvaster.kind:Settings");
    EXPECT_EQ(Payload{Payload::Kind{ObjectKind::areaGrid}}.text(), "kelvaster.kind:Areas");
}

TEST(DragPayloadTest, DropsOnTheForm)
{
    StoreFixture f;
    auto& store = *f.store;
    auto screen = store.currentScreen();
    // Starting on the palette makes the later inspector check prove that dropping switched the
    // tab.
    store.setSidebarTab(ProjectStore::SidebarTab::palette);
    // Out-of-range indexes are clamped: 0 gives Label1, 99 appends Button1, and -3 puts TextField1
    // in front, leaving TextField1, Label1, Button1.
    store.drop(Payload{Payload::Kind{ObjectKind::label}}, 0);
    store.drop(Payload{Payload::Kind{ObjectKind::button}}, 99);
    store.drop(Payload{Payload::Kind{ObjectKind::textField}}, -3);
    ASSERT_EQ(screen->scrollForm->fields.size(), 3);
    EXPECT_EQ(screen->scrollForm->fields[0]->name, "TextField1");
    EXPECT_EQ(screen->scrollForm->fields[2]->name, "Button1");
    EXPECT_EQ(store.selectedObjectID(), screen->scrollForm->fields[0]->id);
    EXPECT_EQ(store.sidebarTab(), ProjectStore::SidebarTab::inspector);

    // Taken after the three insertions, as the baseline that ignored drops must leave untouched.
    const qint64 revision = store.revision();
    store.drop(Payload{Payload::Kind{ObjectKind::screen}}, 0);
    store.drop(Payload{Payload::Screen{u"Screen1"_qs}}, 0);
    EXPECT_EQ(store.revision(), revision);
    EXPECT_EQ(screen->scrollForm->fields.size(), 3);

    store.drop(Payload{Payload::Verb{ActionVerb::showAlert}}, 0);
    EXPECT_EQ(store.statusMessage(), "Drop actions onto the Wire board.");
    EXPECT_EQ(store.revision(), revision);

    // Moving a field onto itself or just below changes no order, yet selects it and counts.
    const auto first = screen->scrollForm->fields[0];
    store.drop(Payload{Payload::Object{first->id}}, 1);
    EXPECT_EQ(screen->scrollForm->fields[0], first);
    EXPECT_EQ(store.revision(), revision + 1);
    // The index is a gap counted before the field is taken out: gap 3 of three fields is the end,
    // so the field lands at index 2.
    store.drop(Payload{Payload::Object{first->id}}, 3);
    EXPECT_EQ(screen->scrollForm->fields[2], first);

    // An object that is no field of the form moves nothing but is selected.
    store.drop(Payload{Payload::Object{screen->navigationBar->id}}, 0);
    EXPECT_EQ(store.selectedObjectID(), screen->navigationBar->id);
    EXPECT_EQ(screen->scrollForm->fields[2], first);
}
