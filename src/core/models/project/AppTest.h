#pragma once

// An app test: a sentence somebody said or typed about the designed app, with the steps it became
// and the parts of it that became none.

#include "core/models/project/TestStep.h"
#include "core/values/JsonReader.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace kv {

struct AppTest
{
    QUuid id;
    QString sentence;
    QDateTime date;
    // Spoken rather than typed.
    bool spoken = false;
    QList<TestStep> steps;
    // Parts of the sentence that did not become a step, as the person said them.
    QStringList unclear;

    // Whether any step is an expectation; a test without one proves nothing.
    bool hasExpectation() const;

    // A test as it is made from a sentence: new id, made now.
    static AppTest made(const QString& sentence, bool spoken, QList<TestStep> steps, QStringList unclear,
                        const Clock& clock);

    // An absent date reads as the moment of reading, taken from the clock.
    static AppTest decode(JsonReader& reader, const Clock& clock);
    static AppTest decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const AppTest&) const = default;
};

size_t qHash(const AppTest& test, size_t seed = 0);

} // namespace kv
