#pragma once

// One step of an app test: something to do on the app, or something that must then be true.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace kv {

struct TestStep
{
    enum class Kind {
        open,
        tap,
        type,
        pick,
        toggle,
        selectRow,
        back,
        dismiss,
        confirm,
        expectText,
        expectRowContains,
        expectRowMissing,
        expectRowCount,
        expectScreen,
        expectAlert,
        expectNoAlert,
        expectVisible,
        expectHidden,
        expectEnabled,
        expectDisabled,
        expectTableCount,
        expectTableContains,
        expectEmpty,
        // "Shows" asks for the whole text a control shows; expectText asks for a part of it, as
        // every test saved before "shows" meant the whole text does. Then what a person does
        // beyond a control (an area's tile, the app put away and brought back) and what the
        // preview says in its notice line or anywhere on the screen.
        expectWholeText,
        tapArea,
        putAway,
        bringBack,
        expectNotice,
        expectScreenText,
    };

    QUuid id;
    Kind kind = Kind::open;
    // The screen, control, list or table the step is about (for tapArea the area grid); empty
    // when the kind needs none.
    QString target;
    // The text typed, picked, expected or looked for (for tapArea the area's name); empty when
    // the kind needs none.
    QString text;
    // A row number, or an expected number of rows.
    std::optional<qint64> count;
    // The words of the sentence that named the target ("save" for ButtonSave), lowercased; empty
    // when the step was not read from words that name a control. A run checks they still do: a
    // caption renamed under a test makes it fail rather than tap what the sentence no longer says.
    QString named;

    // The step in plain words, as the test list and the exported README show it.
    QString sentence() const;

    // Every key is required except "count" and "named"; a step is read strictly. The kind
    // "expectTextContains", which one designer wrote for a part of a text, reads as expectText.
    static TestStep decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const TestStep&) const = default;
};

size_t qHash(const TestStep& step, size_t seed = 0);

template <> struct EnumTable<TestStep::Kind>
{
    using K = TestStep::Kind;
    static constexpr auto rows = std::to_array<EnumRow<K>>({
        {K::open, u"open"},
        {K::tap, u"tap"},
        {K::type, u"type"},
        {K::pick, u"pick"},
        {K::toggle, u"toggle"},
        {K::selectRow, u"selectRow"},
        {K::back, u"back"},
        {K::dismiss, u"dismiss"},
        {K::confirm, u"confirm"},
        {K::expectText, u"expectText"},
        {K::expectRowContains, u"expectRowContains"},
        {K::expectRowMissing, u"expectRowMissing"},
        {K::expectRowCount, u"expectRowCount"},
        {K::expectScreen, u"expectScreen"},
        {K::expectAlert, u"expectAlert"},
        {K::expectNoAlert, u"expectNoAlert"},
        {K::expectVisible, u"expectVisible"},
        {K::expectHidden, u"expectHidden"},
        {K::expectEnabled, u"expectEnabled"},
        {K::expectDisabled, u"expectDisabled"},
        {K::expectTableCount, u"expectTableCount"},
        {K::expectTableContains, u"expectTableContains"},
        {K::expectEmpty, u"expectEmpty"},
        {K::expectWholeText, u"expectWholeText"},
        {K::tapArea, u"tapArea"},
        {K::putAway, u"putAway"},
        {K::bringBack, u"bringBack"},
        {K::expectNotice, u"expectNotice"},
        {K::expectScreenText, u"expectScreenText"},
    });
};
static_assert(tableIsInDeclarationOrder<TestStep::Kind>());

// Whether the kind is something that must be true rather than something to do.
bool isExpectation(TestStep::Kind kind);

} // namespace kv
