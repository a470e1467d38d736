#pragma once

// Where a table's rows come from when the designed app runs.

#include "core/values/EnumTable.h"
#include "core/values/JsonReader.h"
#include "core/values/WriteBack.h"

#include <QDebug>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace kv {

struct TableSource
{
    enum class Kind { local, file, web, cloud };

    Kind kind = Kind::local;
    QString fileName;
    QString delimiter; // only its first character counts; empty: guessed
    QString url;
    QString method = u"GET"_qs;
    QMap<QString, QString> headers; // values may be secrets: never logged, never shown
    QString recordsPath;
    QString recordType;
    QString keyColumn;
    QMap<QString, QString> fieldMap;
    QString lastLoaded;
    qint64 knownRowCount = 0;
    WriteBack writeBack;

    bool operator==(const TableSource&) const = default;

    // One line that tells the designer where the rows come from.
    QString summary() const;

    // Whether what the app saves into the table is kept apart from the rows the source gives,
    // because the source never takes it: a data file that comes with the app. Reading such a
    // source again must keep what was saved, changed and deleted since.
    bool keepsChangesApart() const { return kind == Kind::file; }

    static TableSource decode(JsonReader& reader);
    QJsonObject encode() const;
};

size_t qHash(const TableSource& source, size_t seed = 0);

// For diagnostics: header names only, their values masked.
QDebug operator<<(QDebug debug, const TableSource& source);

struct TableSourceKindRow
{
    TableSource::Kind value;
    std::u16string_view raw;
    std::u16string_view caption; // where the rows come from, in one sentence
};

template <> struct EnumTable<TableSource::Kind>
{
    static constexpr std::array rows = std::to_array<TableSourceKindRow>({
        {TableSource::Kind::local, u"Local", u"Rows typed here."},
        {TableSource::Kind::file, u"File", u"A CSV or JSON file in the project's data folder."},
        {TableSource::Kind::web, u"Web", u"JSON fetched from a URL."},
        {TableSource::Kind::cloud, u"Cloud",
         u"Rows in iCloud \u2014 every device signed in to the same account sees them."},
    });
};
static_assert(tableIsInDeclarationOrder<TableSource::Kind>());

inline QString sourceCaption(TableSource::Kind kind)
{
    return staticText(enumRow(kind).caption);
}

} // namespace kv
