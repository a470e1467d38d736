#pragma once

// Test input written as text: JSON objects and lists of UTF-8 literals.

#include "core/values/JsonReader.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>

#include <initializer_list>

namespace kv::test {

// The JSON object a test writes as text; a text that is no object fails the test and gives {}.
inline QJsonObject parse(const char* text)
{
    auto object = JsonReader::parseObject(QByteArray(text));
    EXPECT_TRUE(object.has_value()) << text;
    return object.value_or(QJsonObject());
}

inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

} // namespace kv::test
