/*
 * Prints a Paper on one line for GoogleTest's messages and plays back a recogniser's answer,
 * logging the settings of each call before it chooses between failure and pieces.
 */
#include "ai/PaperSupport.h"

namespace kv::PaperToApp {

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the
// namespace of Paper.
void PrintTo(const Paper& paper, std::ostream* out)
{
    QStringList fields;
    for (const Field& field : paper.fields)
        fields.append(field.caption + u'=' + field.example);
    QStringList rows;
    for (const QStringList& row : paper.tableRows)
        rows.append(u'[' + row.join(u'|') + u']');
    *out << "{title " << paper.title.toStdString() << "; fields " << fields.join(u"; "_qs).toStdString()
         << "; columns " << paper.tableColumns.join(u'|').toStdString() << "; rows "
         << rows.join(QString()).toStdString() << "; unplaced "
         << paper.unplaced.join(u" / "_qs).replace(u'\t', u"\\t"_qs).toStdString() << '}';
}

} // namespace kv::PaperToApp

namespace kv::test {

std::expected<QList<RecognizedText>, TextRecognizer::Failure>
CannedRecognizer::recognize(const QImage&, const Settings& settings)
{
    asked.append(settings);
    if (failure) return std::unexpected(*failure);
    return pieces;
}

} // namespace kv::test
