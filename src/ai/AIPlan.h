#pragma once

// The design of an app as the language model writes it: one JSON object with the app's name, its
// tables with sample rows, screens with fields and bar buttons, areas, the capabilities it needs,
// variables and open questions.
//
// The reader forgives in a fixed set of ways (missing keys take defaults, blank trimmed texts count
// as missing, text lists and cells take numbers and booleans, flags take a few yes-words, variables
// fall back key by key, a step's verb may stand under "step" or "action") and is strict beyond
// them: a wrong JSON type in a text or a record list makes the whole plan unreadable. It checks no
// vocabulary; kind words, verbs, column types and the like pass through as texts.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

namespace kv::AIDesigner {

struct Plan
{
    struct Step
    {
        QString verb; // also read under "step" or "action"; always written under "verb"
        std::optional<QString> screen;
        std::optional<QString> table;
        std::optional<QString> list;
        std::optional<QString> target;
        std::optional<QString> text;
        std::optional<QString> column;
        std::optional<bool> on;
        std::optional<QString> onlyIf;
        std::optional<QString> area;

        QJsonObject encode() const;
        bool operator==(const Step&) const = default;
    };

    struct Field
    {
        QString kind;
        QString name;
        std::optional<QString> caption;
        std::optional<QString> text;
        std::optional<QString> placeholder;
        std::optional<bool> heading;
        std::optional<bool> required;
        std::optional<QString> style;
        std::optional<QStringList> options;
        std::optional<QString> table;
        std::optional<QStringList> columns;
        std::optional<QString> labelColumn;
        std::optional<QString> valueColumn;
        std::optional<QString> imageColumn;
        std::optional<QString> captionColumn;
        std::optional<double> minimum;
        std::optional<double> maximum;
        std::optional<double> height;
        std::optional<QString> groupByColumn;
        std::optional<bool> fills;
        std::optional<bool> showsSubtitle;
        std::optional<QList<Step>> steps; // absent is not the same as an empty list

        QJsonObject encode() const;
        bool operator==(const Field&) const = default;
    };

    struct Table
    {
        struct Column
        {
            QString name = u"Column"_qs;
            QString type = u"Text"_qs;

            QJsonObject encode() const;
            bool operator==(const Column&) const = default;
        };

        QString name = u"Table"_qs;
        QList<Column> columns;
        QList<QStringList> rows; // any number of cells each; not fitted to the columns

        QJsonObject encode() const;
        bool operator==(const Table&) const = default;
    };

    struct Screen
    {
        struct BarButton
        {
            QString name = u"BarButton1"_qs;
            QString caption;
            std::optional<QString> icon;
            QString side = u"right"_qs;
            std::optional<QList<Step>> steps;

            QJsonObject encode() const;
            bool operator==(const BarButton&) const = default;
        };

        QString name = u"Screen1"_qs;
        QString title = u"Screen1"_qs; // the name when the plan gives no title
        bool start = false;
        std::optional<QString> tab;
        std::optional<QString> tabIcon;
        QList<Field> fields;
        QList<BarButton> barButtons;

        QJsonObject encode() const;
        bool operator==(const Screen&) const = default;
    };

    struct Area
    {
        struct Tab
        {
            QString caption = u"Tab"_qs;
            QString icon = u"square"_qs;
            QString screen;

            QJsonObject encode() const;
            bool operator==(const Tab&) const = default;
        };

        QString name = u"Area"_qs;
        QString subtitle;
        QString symbol = u"square.grid.2x2"_qs;
        QString badgeTable;
        QList<Tab> tabs;

        QJsonObject encode() const;
        bool operator==(const Area&) const = default;
    };

    // Read key by key: a key that is missing or of the wrong type takes its default.
    struct Variable
    {
        QString name;
        QString type = u"text"_qs;
        QString screen;
        bool remember = false;
        QString startValue;

        QJsonObject encode() const;
        bool operator==(const Variable&) const = default;
    };

    // Two questions are the same question when their texts and their options are equal.
    struct Question
    {
        QString question;
        QStringList options;

        QJsonObject encode() const;
        bool operator==(const Question&) const = default;
    };

    QString name = u"My App"_qs;
    QList<Table> tables;
    QList<Screen> screens;
    QList<Area> areas;
    QString summary;
    QStringList capabilities;
    QList<Variable> variables;
    QList<Question> questions;

    QJsonObject encode() const;
    bool operator==(const Plan&) const = default;
};

// Why a plan could not be read: what the reader expected, and where.
struct DecodingError
{
    enum class Kind {
        typeMismatch,  // a value of another JSON type than the one expected
        valueNotFound, // null where a value is required (an item of a record list or of the rows)
        dataCorrupted, // not JSON at all
    };

    Kind kind = Kind::dataCorrupted;
    // The keys and indexes leading to the value: ".screens[2].fields[0].kind"; empty for the top level.
    QString codingPath;
    // The reader's short name of the type it expected: "String", "Array" or "Dictionary".
    QString expectedType;
    // The reader's own explanation ("Expected to decode String but found a number instead.").
    QString explanation;

    bool operator==(const DecodingError&) const = default;
};

// A JSON value of any type read as a text: a string unchanged, a number in decimal digits (whole
// numbers without a fraction), a boolean as "yes" or "no", anything else as the empty text.
struct LooseString
{
    QString value;

    static LooseString read(const QJsonValue& json);
    QJsonValue encode() const { return value; }
    bool operator==(const LooseString&) const = default;
};

// Reads a plan from the bytes of one JSON object.
std::expected<Plan, DecodingError> readPlan(const QByteArray& json);

// The plan as it goes back to the model: compact, every object's keys sorted, a slash written
// as "\/".
QString planTextForModel(const Plan& plan);

} // namespace kv::AIDesigner
