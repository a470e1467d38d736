#pragma once

// The small arithmetic language of calculate steps and computed fields: a formula is read once
// into a tree, which is then evaluated against named values, listed, said in plain words or
// written as code for the exported app. The two number routines every cell and value goes
// through live here as well: the lenient reading of a text as a number and the text of a number.

#include "core/models/project/AppPreference.h"
#include "core/models/project/ProjectVariable.h"
#include "core/values/ColumnType.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kv {

class KelvasterObject;

struct Formula
{
    struct Node;
    // Children are immutable and may be shared between copies of a tree.
    using NodePtr = std::shared_ptr<const Node>;

    struct Number
    {
        double value = 0;
        friend bool operator==(const Number& a, const Number& b) { return a.value == b.value; }
    };
    struct Reference
    {
        QString name;
        friend bool operator==(const Reference&, const Reference&) = default;
    };
    struct Negate
    {
        NodePtr operand;
        friend bool operator==(const Negate& a, const Negate& b);
    };
    // `op` is always one of + - * /; the other signs a person may type are stored as these.
    struct Binary
    {
        QChar op;
        NodePtr left;
        NodePtr right;
        friend bool operator==(const Binary& a, const Binary& b);
    };
    struct Round
    {
        NodePtr value;
        NodePtr places; // null when no places were given
        friend bool operator==(const Round& a, const Round& b);
    };
    struct Sum
    {
        QString list;
        QString column;
        // Where the column's name stands in the source, its braces included: from, up to (not
        // including) to. Not part of equality.
        qsizetype columnFrom = -1;
        qsizetype columnTo = -1;
        friend bool operator==(const Sum& a, const Sum& b) { return a.list == b.list && a.column == b.column; }
    };

    struct Node
    {
        std::variant<Number, Reference, Negate, Binary, Round, Sum> value;
        // Levels below and including this node; kept so that reading can refuse trees too deep
        // to walk safely. Not part of equality.
        int height = 1;

        friend bool operator==(const Node& a, const Node& b) { return a.value == b.value; }
    };

    struct ParseError
    {
        QString message;
    };

    // How deeply brackets, minus signs and functions may nest, and how many levels a tree may
    // have, before a formula is refused rather than read.
    static constexpr int nestingLimit = 256;
    static constexpr int heightLimit = 1024;

    QString source;
    std::optional<Node> root;     // set when the text was read
    std::optional<QString> error; // set when it was not: the first error's sentence

    // Reads the text; never fails (a text that cannot be read gives a formula with an error).
    explicit Formula(const QString& text);

    friend bool operator==(const Formula&, const Formula&) = default;

    using NameValue = std::function<double(const QString& name)>;
    using SumValue = std::function<std::optional<double>(const QString& list, const QString& column)>;
    using NameCode = std::function<QString(const QString& name)>;
    using SumCode = std::function<QString(const QString& list, const QString& column)>;

    // The value of a tree, or none (division by zero, a sum without a value).
    static std::optional<double> evaluate(const Node& node, const NameValue& nameValue,
                                          const SumValue& sumValue);

    // Appends each referenced name not yet in the list, in reading order.
    static void collectReferences(const Node& node, QStringList& names);
    // Appends the (list, column) pair of every sum in reading order, repeats included.
    static void collectSums(const Node& node, QList<std::pair<QString, QString>>& sums);
    // The source with the column of every sum that `renames` (given the sum's list and column)
    // picks written as `column`, in a form that reads back as that name, the rest of the text as
    // it was. None when no sum is picked, the source was not read, or the name cannot be written
    // in a formula (it holds a closing brace, or blanks at an end).
    using SumPick = std::function<bool(const QString& list, const QString& column)>;
    std::optional<QString> withSumColumnsRenamed(const SumPick& renames, const QString& column) const;

    // The formula in plain words; `enclosing` is the operator of the enclosing node (none at the root).
    static QString describe(const Node& node, std::optional<QChar> enclosing = std::nullopt);

    // The formula as an expression of the exported app's code.
    static QString code(const Node& node, const NameCode& nameCode, const SumCode& sumCode);

    // One object a formula name may mean. `caption` is given only for text fields, pickers and
    // switches, whose captions a name may also match.
    struct Candidate
    {
        QString name;
        std::optional<QString> caption;
    };
    // How far a name reaches among the controls: to the one it names or captions only, or, failing
    // that, also to one whose name ends with it where a word of the name begins ("total" finds
    // TextFieldTotal, "rate" does not find TextFieldSeparate).
    enum class Reach { named, namedOrEnding };
    // The index of the candidate a formula name means, or none.
    static std::optional<qsizetype> resolveReference(const QString& name, const QList<Candidate>& candidates,
                                                     Reach reach = Reach::namedOrEnding);
    // The control a formula name means among the objects, in the caller's order, or null.
    static std::shared_ptr<KelvasterObject>
    resolveReference(const QString& name, const QList<std::shared_ptr<KelvasterObject>>& objects,
                     Reach reach = Reach::namedOrEnding);

    // What a name of a formula stands for where its step plays. The preview reads the value through
    // it, the exported app's code is written through it and the export checks ask it, so the three
    // agree. In this order: an input of the module the step runs in (letter case ignored), a control
    // of the screen's form that the name names or captions, a variable in sight (the module's own
    // among them), one of the app's settings (letter case ignored), and last a control whose name
    // ends with the name where a word begins. A variable or a setting comes before such an ending: a
    // module's own Rate is never a field TextFieldSeparate.
    struct NameMeaning
    {
        std::optional<QString> input; // as the inputs list spells it
        std::shared_ptr<KelvasterObject> control;
        std::optional<ProjectVariable> variable;
        std::optional<AppPreference> setting;
        bool found() const { return input || control || variable || setting; }
    };
    static NameMeaning meaningOf(const QString& name, const QStringList& inputs,
                                 const QList<std::shared_ptr<KelvasterObject>>& fields,
                                 const std::optional<QUuid>& screen, const std::optional<QUuid>& module,
                                 const QList<ProjectVariable>& variables,
                                 const QList<AppPreference>& settings = {});

    // The lenient reading of a cell or field text as a number; 0 when nothing reads.
    static double readNumber(QStringView text);
    // The same reading of a cell known to be plain ASCII, straight from its bytes.
    static double readAsciiNumber(QByteArrayView text);
    // The text of a result: whole values below 10^15 without decimals, other values rounded to
    // two places with a full stop. Always in the C locale. Infinite values and values that are
    // not numbers give "inf", "-inf" and "nan".
    static QString numberText(double value);
    // The text of a result written into a cell of a number column of the type: with the column's
    // places (none for whole numbers), rounded once half away from zero; as numberText writes it
    // when it is too big for them.
    static QString numberText(double value, ColumnType type, qint64 scale);
    // What a calculation puts into its field: the text of its value, nothing when it has none.
    static QString resultText(const std::optional<double>& value);
};

} // namespace kv
