#pragma once

// Rows of cell texts (a list of lists of texts) in a design object's JSON.

#include "core/values/JsonReader.h"

#include <QJsonArray>
#include <QList>
#include <QStringList>

namespace kv::TextRows {

// The rows under the key; absent gives none. Anything but lists of texts fails the reader at the
// offending element ("rows[1][0]").
QList<QStringList> read(JsonReader& reader, QStringView key);
QJsonArray json(const QList<QStringList>& rows);

} // namespace kv::TextRows
