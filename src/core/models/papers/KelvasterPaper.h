#pragma once

#include "core/models/papers/PaperBlock.h"

namespace kv {

enum class PaperLook { modern, classic, ledger, workshop, historic };

struct PaperLookRow
{
    PaperLook value;
    std::u16string_view raw;
    bool usesAccent;
    bool isSerif;
    bool hasHeadBar;
};

template <> struct EnumTable<PaperLook>
{
    static constexpr auto rows = std::to_array<PaperLookRow>({
        {PaperLook::modern, u"modern", true, false, true},
        {PaperLook::classic, u"classic", false, true, false},
        {PaperLook::ledger, u"ledger", true, false, false},
        {PaperLook::workshop, u"workshop", true, false, true},
        {PaperLook::historic, u"historic", false, true, false},
    });
};
static_assert(tableIsInDeclarationOrder<PaperLook>());

inline bool usesAccent(PaperLook look)
{
    return enumRow(look).usesAccent;
}
inline bool isSerif(PaperLook look)
{
    return enumRow(look).isSerif;
}
inline bool hasHeadBar(PaperLook look)
{
    return enumRow(look).hasHeadBar;
}

enum class PaperDensity { tight, normal, airy };

template <> struct EnumTable<PaperDensity>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperDensity>>({
        {PaperDensity::tight, u"tight"},
        {PaperDensity::normal, u"normal"},
        {PaperDensity::airy, u"airy"},
    });
};

// The band at the top of every page.
struct PaperHead
{
    bool isOn = true;
    QString logo;
    QString name;
    QString line;
    QStringList contact;

    static PaperHead decode(JsonReader& reader);
    QJsonObject encode() const;
};

// The band at the bottom of every page.
struct PaperFoot
{
    bool isOn = true;
    QList<QStringList> columns;
    bool showsPageNumber = true;

    static PaperFoot decode(JsonReader& reader);
    QJsonObject encode() const;
};

// A printable document of the designed app. Shared by reference, identified by its id.
class KelvasterPaper
{
public:
    QUuid id = QUuid::createUuid();
    QString name = u"Sheet"_qs;
    QString tableName;
    PaperLook look = PaperLook::modern;
    QString accent = u"3D8BFF"_qs;
    PaperDensity density = PaperDensity::normal;
    PaperHead head;
    PaperFoot foot;
    QList<PaperBlockPtr> blocks;
    QString stamp;
    bool showsMarks = true;

    KelvasterPaper() = default;
    KelvasterPaper(QString name, QString tableName, PaperLook look, QList<PaperBlockPtr> blocks = {});

    // The first paper of the list whose name is exactly the given one (letter case counts), or null.
    static std::shared_ptr<KelvasterPaper> named(const QList<std::shared_ptr<KelvasterPaper>>& papers,
                                                 const QString& name);

    static std::shared_ptr<KelvasterPaper> decode(JsonReader& reader);
    QJsonObject encode() const;
};

using KelvasterPaperPtr = std::shared_ptr<KelvasterPaper>;

} // namespace kv
