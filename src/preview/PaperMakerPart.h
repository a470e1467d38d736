#pragma once

// One part of a simple printed paper: a heading, a caption with its value, a table or a paragraph.
// The preview builds a list of them when a step prints what a screen shows.

#include <QList>
#include <QStringList>

namespace kv {

struct PaperMakerPart
{
    enum class Kind { heading, field, table, note };

    Kind kind = Kind::note;
    QString text;  // heading and note; the caption of a field
    QString value; // the value of a field
    QStringList columns;
    QList<QStringList> rows;

    static PaperMakerPart heading(QString text) { return {Kind::heading, std::move(text), {}, {}, {}}; }
    static PaperMakerPart field(QString caption, QString value)
    {
        return {Kind::field, std::move(caption), std::move(value), {}, {}};
    }
    static PaperMakerPart table(QStringList columns, QList<QStringList> rows)
    {
        return {Kind::table, {}, {}, std::move(columns), std::move(rows)};
    }
    static PaperMakerPart note(QString text) { return {Kind::note, std::move(text), {}, {}, {}}; }

    bool operator==(const PaperMakerPart&) const = default;
};

} // namespace kv
