/*
 * Makes input files for the import tests without any fixtures on disk. A workbook is put together
 * as XML text and zipped in memory: sheetOfTexts turns texts into cells, sheetXml wraps cells into
 * a worksheet, and makeWorkbook links the worksheets into a package. Databases and other files go
 * to disk, and tempPath gives the names passed to it a common folder. Failed set-up throws, so a
 * test stops there instead of reading a half-made file.
 */
#include "import/ImportSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>

namespace kv::test {

namespace {

// Replaces <, >, & and the double quote. The quote matters because sheet names are written inside
// a double-quoted attribute.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Sheets are numbered from 1 in list order, and three places have to agree on the number: the
// second sheet has r:id "rId2" in the workbook, the relationship rId2 points to
// worksheets/sheet2.xml, and the member is stored as xl/worksheets/sheet2.xml, since targets are
// relative to xl/.
QByteArray makeWorkbook(const QList<SheetPart>& sheets, const QByteArray& sharedStrings,
                        const QByteArray& styles, const QByteArray& extraWorkbookXml)
{
    QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
                          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                          extraWorkbookXml + "<sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QList<ZipMember> members;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray id = "rId" + QByteArray::number(i + 1);
        const QByteArray target = "worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        workbook += "<sheet name=\"" + xmlEscaped(sheets[i].name).toUtf8() + "\" sheetId=\"" +
                    QByteArray::number(i + 1) + "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"worksheet\" Target=\"" + target + "\"/>";
        members.append({u"xl/"_qs + QString::fromUtf8(target), sheets[i].xml});
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    // Prepended in reverse, so the package starts with the workbook, then its relationships, then
    // the sheets.
    members.prepend({u"xl/_rels/workbook.xml.rels"_qs, rels});
    members.prepend({u"xl/workbook.xml"_qs, workbook});
    // An empty argument leaves the part out altogether, so a reader meets a missing part and not
    // an empty one.
    if (!sharedStrings.isEmpty()) members.append({u"xl/sharedStrings.xml"_qs, sharedStrings});
    if (!styles.isEmpty()) members.append({u"xl/styles.xml"_qs, styles});
    return makeZip(members);
}

// Rows are numbered from 1, and the cell XML goes in unescaped, so the caller has to pass
// well-formed cells.
QByteArray sheetXml(const QList<QByteArray>& rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet><sheetData>";
    for (qsizetype i = 0; i < rows.size(); ++i)
        xml += "<row r=\"" + QByteArray::number(i + 1) + "\">" + rows[i] + "</row>";
    return xml + "</sheetData></worksheet>";
}

// Cells carry no reference, so their order alone gives their column. An empty text does not parse
// as a number and becomes an empty inline string, which keeps the cells after it in place.
QByteArray sheetOfTexts(const QList<QStringList>& rows)
{
    QList<QByteArray> cells;
    for (const auto& row : rows) {
        QByteArray xml;
        for (const auto& text : row) {
            bool isNumber = false;
            text.toDouble(&isNumber);
            if (isNumber)
                xml += "<c><v>" + text.toUtf8() + "</v></c>";
            else
                xml += "<c t=\"inlineStr\"><is><t>" + xmlEscaped(text).toUtf8() + "</t></is></c>";
        }
        cells.append(xml);
    }
    return sheetXml(cells);
}

void makeDatabase(const QString& path, const QStringList& statements)
{
    // Removes an earlier file of that name, so the statements start from an empty database.
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the test database");
    for (const auto& statement : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite owns the message, so it is copied before sqlite3_free and before the
            // connection closes.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error("test database statement failed: " + message);
        }
    }
    sqlite3_close(db);
}

QString tempPath(const QString& name)
{
    // Static, so repeated calls with one name give the same path for the whole run.
    static QTemporaryDir folder;
    return folder.filePath(name);
}

// The name may contain folders, which are created first. An existing file is replaced, and a short
// write counts as failure.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = tempPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
    return path;
}

// A file that cannot be opened gives empty bytes, just as an empty file does.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace kv::test
