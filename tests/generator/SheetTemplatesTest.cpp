// The paper model and painter an exported app carries: whole Swift sources that declare what the
// generated sheet files and print steps call, and that read every key the designer writes.

#include "GeneratorSupport.h"

#include "generator/export/SheetFiles.h"
#include "support/PaperGolden.h"

#include "core/models/papers/KelvasterPaper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Checks the Swift text of the exported paper files by scanning it, without running a Swift
// compiler. Most tests start from copiedSheets, strip comments and literal contents with codeOnly,
// then search the rest by pattern or by the body of a named type. What they find is held against
// the designer's own side: the JSON that encode writes, the EnumTable rows and the golden paper
// measures. The searches match exact spelling and spacing, so even a change of layout in the Swift
// sources can fail a test here.
struct CopiedSheets
{
    // The texts are kept raw, with comments and literals, because the header and block title
    // checks look for exactly those. A check that counts brackets or looks for declarations has to
    // pass them through codeOnly first.
    QString model;
    QString painter;
    QString bridge;
    QString sheets; // generated: among else the ends and start values of a block's numbers
};

// Exports a one-screen shop with a single paper that names no table. No resource reader is passed
// to sheetFiles, so the copies come from its default source.
CopiedSheets copiedSheets()
{
    auto app = project(u"Shop"_qs, {screen(u"Home"_qs)});
    app->papers.append(std::make_shared<KelvasterPaper>(u"Invoice"_qs, QString(), PaperLook::modern));
    const auto files = swiftgen::sheetFiles(SwiftGenerator(*app));
    // The order must follow the fields of the struct. All four are plain strings, so a swapped
    // pair would still compile and each check would then read the wrong file.
    return {contentsOf(files, u"Sheet.swift"_qs), contentsOf(files, u"SheetPainter.swift"_qs),
            contentsOf(files, u"SheetBridge.swift"_qs), contentsOf(files, u"Sheets.swift"_qs)};
}

// The code without its comments and with every string literal emptied, interpolations included.
QString codeOnly(const QString& swift)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = swift.size();
    while (i < n) {
        if (swift.mid(i, 2) == u"//") {
            // Stops at the newline without eating it. The newline is then copied as ordinary code,
            // which keeps lines apart for bracketFault's line count and for the line-based pattern
            // in caseNames.
            while (i < n && swift[i] != u'\n')
                ++i;
        } else if (swift.mid(i, 2) == u"/*") {
            const qsizetype end = swift.indexOf(u"*/"_qs, i + 2);
            i = end < 0 ? n : end + 2;
        } else if (swift[i] == u'"') {
            // An empty pair of quotes stands in for the literal, so the code still shows that a
            // string was there while brackets and words inside it vanish.
            out += u"\"\""_qs;
            ++i;
            // While this is above zero, a quote belongs to the code inside an interpolation and
            // does not end the literal. In "\(g("x"))" the two quotes around x are skipped this
            // way, and only the last quote ends the literal.
            int interpolation = 0;
            while (i < n) {
                if (swift[i] == u'\\' && i + 1 < n && swift[i + 1] == u'(') {
                    ++interpolation;
                    i += 2;
                } else if (swift[i] == u'\\') {
                    // An escape is skipped as a pair, so an escaped quote does not end the literal
                    // and the second of two backslashes is not taken for the start of another
                    // escape.
                    i += 2;
                } else if (interpolation > 0 && swift[i] == u')') {
                    --interpolation;
                    ++i;
                } else if (interpolation == 0 && swift[i] == u'"') {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
        } else {
            out += swift[i++];
        }
    }
    return out;
}

// Empty when every bracket closes the one opened last; else where it first goes wrong.
QString bracketFault(const QString& code)
{
    // Used as a stack: the last character is the innermost bracket still open. The input should
    // come from codeOnly, since a bracket in a string or comment would be counted like any other.
    QString open;
    int line = 1;
    for (const QChar c : code) {
        if (c == u'\n') ++line;
        if (c == u'(' || c == u'[' || c == u'{') open += c;
        const QChar wanted = c == u')' ? u'(' : c == u']' ? u'[' : c == u'}' ? u'{' : QChar();
        // A null character means c closes nothing. For "[1, 2)" the closing parenthesis wants "("
        // but finds "[" on top, so the fault is reported at that spot.
        if (wanted.isNull()) continue;
        if (open.isEmpty() || open.back() != wanted) return u"line %1: %2"_qs.arg(line).arg(c);
        open.chop(1);
    }
    // What is left is listed from the outermost bracket inwards, so a brace and then a parenthesis
    // left open give "unclosed {(".
    return open.isEmpty() ? QString() : u"unclosed %1"_qs.arg(open);
}

// Collects the first captured group of each match, so the pattern needs one capturing group. The
// result is a set: repeats and order are lost.
QSet<QString> matches(const QString& text, const QString& pattern)
{
    QSet<QString> found;
    const QRegularExpression expression(pattern);
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    return found;
}

// The names a Swift text declares as types, functions and constants.
QSet<QString> declaredNames(const QString& code)
{
    // Finds declarations at any depth, nested types and methods included. Names declared with let
    // or var are not matched, so a caller that needs them has to add them.
    return matches(code, u"\\b(?:struct|class|enum|typealias|protocol|func)\\s+(\\w+)"_qs);
}

// The body of the named type's declaration, from its opening brace to the matching closing one.
QString bodyOf(const QString& code, const QString& keyword, const QString& name)
{
    // The word boundary after the name keeps PaperBlock from matching PaperBlockKind. Whatever
    // stands before the first brace, such as a list of protocols or a function's parameters, is
    // skipped. Only the first declaration of that name is found.
    const QRegularExpression head(u"\\b"_qs + keyword + u"\\s+"_qs + name + u"\\b[^{]*\\{"_qs);
    const auto match = head.match(code);
    if (!match.hasMatch()) return {};
    // Starts at one because the match already took the opening brace. The returned text leaves out
    // both outer braces, and a missing or unclosed declaration gives an empty string.
    int depth = 1;
    for (qsizetype i = match.capturedEnd(); i < code.size(); ++i) {
        if (code[i] == u'{') ++depth;
        if (code[i] == u'}' && --depth == 0) return code.mid(match.capturedEnd(), i - match.capturedEnd());
    }
    return {};
}

// The case names of an enumeration body, in order ("case a, b" and "case c" lines).
QStringList caseNames(const QString& body)
{
    QStringList names;
    // A line must hold nothing but names, commas and spaces after the word case. Branches of a
    // switch such as "case .total:" therefore do not count, even when a method with a switch sits
    // inside the same enumeration.
    const QRegularExpression line(u"^\\s*case\\s+([a-zA-Z][\\w, ]*)$"_qs, QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(body); it.hasNext();)
        for (const QString& name : it.next().captured(1).split(u',', Qt::SkipEmptyParts))
            names.append(name.trimmed());
    return names;
}

// The spellings the designer uses, in table order, ready to compare with caseNames.
template <class E> QStringList rawNames()
{
    QStringList names;
    for (const auto& row : EnumTable<E>::rows)
        names.append(staticText(row.raw));
    return names;
}

// Every key of the object, then of the objects and lists of objects under it, by the path of keys.
void collectKeys(const QJsonObject& object, const QString& type, QHash<QString, QSet<QString>>& keys)
{
    // Takes the keys of this one object and files them under the given Swift type name. The caller
    // steps down to nested objects itself, because only it knows which type each one belongs to.
    for (auto it = object.begin(); it != object.end(); ++it)
        keys[type].insert(it.key());
}

} // namespace

TEST(SheetTemplates, TheCopiedFilesAreWholeSourcesWithBalancedBrackets)
{
    const CopiedSheets sheets = copiedSheets();
    for (const QString& file : {sheets.model, sheets.painter}) {
        // sheetFiles writes an #error line in place of a copy whose resource is missing, so this
        // tells a missing resource from a faulty one.
        EXPECT_FALSE(file.contains(u"#error"_qs));
        EXPECT_TRUE(file.startsWith(u"// Copied unchanged from Core/"_qs));
        EXPECT_EQ(bracketFault(codeOnly(file)), QString());
    }
    // Checked on the raw text, since the file name stands in a comment that codeOnly would remove.
    EXPECT_TRUE(sheets.model.contains(u"\n//  Sheet.swift\n"_qs));
    EXPECT_TRUE(sheets.painter.contains(u"\n//  SheetPainter.swift\n"_qs));
    // The scanner itself finds a fault where there is one.
    EXPECT_EQ(bracketFault(codeOnly(u"func f() { let a = [1, 2) }"_qs)), u"line 1: )"_qs);
    // Here the closing brace sits in a literal and the opening one in a comment. After codeOnly
    // only the brackets of the function remain, and they balance.
    EXPECT_EQ(bracketFault(codeOnly(u"let s = \"}\" // {\nfunc f() { \"\\(g(\"x\"))\" }"_qs)), QString());
}

TEST(SheetTemplates, TheCopiedFilesDeclareWhatTheGeneratedFilesCall)
{
    // Both copies are searched together below, as a name may be declared in either.
    const CopiedSheets sheets = copiedSheets();
    const QString model = codeOnly(sheets.model);
    const QString painter = codeOnly(sheets.painter);
    const QSet<QString> declared = declaredNames(model) + declaredNames(painter);
    // Sheets.swift decodes papers, SheetData.swift builds a source, the print step paints.
    for (const QString& name : {u"KelvasterPaper"_qs, u"PaperBlock"_qs, u"PaperSource"_qs, u"PaperPainter"_qs,
                                u"flattenBlocks"_qs, u"PaperScope"_qs})
        EXPECT_TRUE(declared.contains(name)) << name.toStdString();
    EXPECT_TRUE(model.contains(u"final class KelvasterPaper: Codable"_qs));
    EXPECT_TRUE(painter.contains(
        u"static func pdf(_ paper: KelvasterPaper, records: [[String: String]], source: PaperSource) -> Data?"_qs));

    // The source is built with its memberwise initialiser: these fields, in this order, and no other.
    const QString source = bodyOf(painter, u"struct"_qs, u"PaperSource"_qs);
    // Gathers each line of the struct that starts with var, in source order. Swift's memberwise
    // initialiser takes its labels and their order from the stored properties, so a renamed, moved
    // or added field would break the generated call.
    QStringList fields;
    for (const QString& line : source.split(u'\n'))
        if (line.trimmed().startsWith(u"var "_qs)) fields.append(line.trimmed());
    EXPECT_EQ(fields, (QStringList{
                          u"var rows: (_ table: String, _ keyColumn: String, _ keyValue: String) -> [[String: String]]"_qs,
                          u"var lookup: (_ name: String) -> String?"_qs,
                          u"var type: (_ table: String, _ column: String) -> DatabaseColumn.ColumnType?"_qs,
                          u"var currency: String"_qs,
                          u"var assets: URL?"_qs,
                      }));
}

TEST(SheetTemplates, TheCopiedFilesCallOnlyThePlatformAndTheBridge)
{
    const CopiedSheets sheets = copiedSheets();
    const QString model = codeOnly(sheets.model);
    const QString painter = codeOnly(sheets.painter);
    // declaredNames does not see let and var, so the painter's constants and variables are added
    // by a pattern of their own.
    const QSet<QString> own = declaredNames(model) + declaredNames(painter) +
                              matches(painter, u"\\b(?:let|var)\\s+(\\w+)"_qs);
    // ColumnValue is added by hand because the bridge extends it rather than declaring it, and
    // declaredNames does not look for extensions.
    const QSet<QString> bridge = declaredNames(codeOnly(sheets.bridge)) + QSet<QString>{u"ColumnValue"_qs};
    // The block's number hints are written from the designer's rows into the generated sheets file.
    const QSet<QString> generated = declaredNames(codeOnly(sheets.sheets));
    EXPECT_TRUE(generated.contains(u"PaperHints"_qs));
    // Swift, Foundation, Core Graphics, Core Text, Core Image and Image I/O.
    const QSet<QString> platform{
        u"String"_qs, u"Substring"_qs, u"Double"_qs, u"Int"_qs, u"Int64"_qs, u"UInt64"_qs, u"Bool"_qs,
        u"Array"_qs, u"Data"_qs, u"Date"_qs, u"URL"_qs, u"UUID"_qs, u"Scanner"_qs, u"DateFormatter"_qs,
        u"NSAttributedString"_qs, u"NSMutableData"_qs, u"Decoder"_qs, u"Encoder"_qs, u"Codable"_qs,
        u"CodingKey"_qs, u"CaseIterable"_qs, u"Equatable"_qs, u"Identifiable"_qs, u"Foundation"_qs,
        u"Decodable"_qs, u"Encodable"_qs, u"KeyedDecodingContainer"_qs, u"KeyedEncodingContainer"_qs,
        // The generic parameters of the model's reading and writing helpers.
        u"T"_qs, u"Key"_qs,
        u"CoreGraphics"_qs, u"CoreText"_qs, u"CoreImage"_qs, u"ImageIO"_qs, u"CFString"_qs, u"CFURL"_qs,
        u"CFMutableData"_qs, u"CGFloat"_qs, u"CGPoint"_qs, u"CGRect"_qs, u"CGColor"_qs, u"CGContext"_qs,
        u"CGDataConsumer"_qs, u"CGImage"_qs, u"CGAffineTransform"_qs, u"CTFont"_qs, u"CIFilter"_qs,
        u"CIContext"_qs, u"CGColorSpaceCreateDeviceRGB"_qs, u"CTFontCreateWithName"_qs,
        u"CTLineCreateWithAttributedString"_qs, u"CTLineGetTypographicBounds"_qs,
        u"CTLineCreateTruncatedLine"_qs, u"CTLineDraw"_qs, u"CGImageSourceCreateWithURL"_qs,
        u"CGImageSourceCreateImageAtIndex"_qs, u"Self"_qs};
    // A capitalised name not reached through a dot is a type or a free function somebody declares.
    const QSet<QString> used = matches(model + painter, u"(?<![.\\w])([A-Z]\\w*)"_qs);
    // A capitalised name new to the copies fails here until one of the files declares it or it
    // joins the platform list above. Of DatabaseColumn.ColumnType only the first part is looked
    // up, as the second follows a dot.
    for (const QString& name : used)
        EXPECT_TRUE(own.contains(name) || bridge.contains(name) || generated.contains(name) || platform.contains(name))
            << name.toStdString();
    // The designer names reached through the bridge are the ones it supplies.
    EXPECT_EQ(matches(painter, u"\\bColumnValue\\.(\\w+)"_qs), (QSet<QString>{u"display"_qs}));
    // The sets must be equal, so the painter using one more member of Formula fails here as well
    // as using one fewer.
    EXPECT_EQ(matches(painter, u"\\bFormula\\.(\\w+)"_qs), (QSet<QString>{u"number"_qs, u"text"_qs}));
    EXPECT_TRUE(sheets.bridge.contains(u"static func display(_ raw: String, _ type: DatabaseColumn.ColumnType"_qs));
}

TEST(SheetTemplates, TheModelReadsEveryKeyAndCaseTheDesignerWrites)
{
    const QString model = codeOnly(copiedSheets().model);

    KelvasterPaper paper(u"Invoice"_qs, u"Orders"_qs, PaperLook::ledger);
    auto block = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    auto row = std::make_shared<PaperBlock>(PaperBlockKind::tableRow);
    // One column and one text run are given so that the JSON holds an object of each type. Empty
    // lists would leave no keys to compare.
    row->columns = {PaperColumn{u"Item"_qs, u"Item"_qs, 2, false}};
    row->text = {PaperRun{true, u"Item"_qs}};
    block->children = {row};
    paper.blocks = {block};
    paper.foot.columns = {{u"Bank"_qs}};
    const QJsonObject json = paper.encode();
    QHash<QString, QSet<QString>> keys;
    collectKeys(json, u"KelvasterPaper"_qs, keys);
    collectKeys(json[u"head"_qs].toObject(), u"PaperHead"_qs, keys);
    collectKeys(json[u"foot"_qs].toObject(), u"PaperFoot"_qs, keys);
    // The keys of PaperBlock are taken from the inner row alone, so that row has to write each key
    // the Swift block lists, whatever its kind.
    const QJsonObject child = json[u"blocks"_qs][0][u"children"_qs][0].toObject();
    collectKeys(child, u"PaperBlock"_qs, keys);
    collectKeys(child[u"columns"_qs][0].toObject(), u"PaperColumn"_qs, keys);
    collectKeys(child[u"text"_qs][0].toObject(), u"PaperRun"_qs, keys);
    // Guards the path lookups above. A wrong path yields an empty object, which adds no entry, and
    // its type would otherwise drop out of the loop unnoticed.
    ASSERT_EQ(keys.size(), 6);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const bool isClass = it.key() == u"KelvasterPaper" || it.key() == u"PaperBlock";
        const QString body = bodyOf(model, isClass ? u"final class"_qs : u"struct"_qs, it.key());
        ASSERT_FALSE(body.isEmpty()) << it.key().toStdString();
        // Looked up inside the body of the type and not in the whole model, because both classes
        // have an enumeration of this name and bodyOf returns the first one it meets.
        const QStringList codingKeys = caseNames(bodyOf(body, u"enum"_qs, u"CodingKeys"_qs));
        for (const QString& key : it.value()) {
            EXPECT_TRUE(body.contains(QRegularExpression(u"\\bvar "_qs + key + u"\\b"_qs))) << it.key().toStdString() << " " << key.toStdString();
            if (isClass) {
                EXPECT_TRUE(codingKeys.contains(key)) << it.key().toStdString() << " " << key.toStdString();
            }
            // The closing parenthesis is part of the search, so a longer key that merely begins
            // with this one does not count as a match.
            EXPECT_TRUE(body.contains(u"forKey: ."_qs + key + u')')) << it.key().toStdString() << " decodes " << key.toStdString();
        }
        if (isClass) {
            // Compares both ways: the model may not list a key the designer never writes, either.
            EXPECT_EQ(QSet<QString>(codingKeys.begin(), codingKeys.end()), it.value()) << it.key().toStdString();
        }
    }

    // Enumerations spell their cases as the designer writes them, in the same order.
    EXPECT_EQ(caseNames(bodyOf(model, u"enum"_qs, u"PaperLook"_qs)), rawNames<PaperLook>());
    EXPECT_EQ(caseNames(bodyOf(model, u"enum"_qs, u"PaperDensity"_qs)), rawNames<PaperDensity>());
    EXPECT_EQ(caseNames(bodyOf(model, u"enum"_qs, u"PaperTally"_qs)), rawNames<PaperTally>());
    EXPECT_EQ(caseNames(bodyOf(model, u"enum"_qs, u"PaperImageSource"_qs)), rawNames<PaperImageSource>());
    EXPECT_EQ(caseNames(bodyOf(model, u"enum"_qs, u"PaperBlockKind"_qs)), rawNames<PaperBlockKind>());
    // The raw text is needed here, since codeOnly would empty the titles between their quotes.
    const QString titles = copiedSheets().model;
    for (const auto& row : EnumTable<PaperBlockKind>::rows)
        EXPECT_TRUE(titles.contains(u"case ."_qs + staticText(row.raw) + u": return \""_qs +
                                    staticText(row.title) + u'"'))
            << staticText(row.raw).toStdString();
    // Looks that print in black only, in a serif face, and with a bar under the head.
    const auto lookLine = [](const QString& property, const QString& op, const QString& join, auto test) {
        // Builds the whole Swift property as one line from the rows that pass the test. Two
        // passing looks a and b, with "==" and " || ", give "{ self == .a || self == .b }", so the
        // copy must name the looks in table order.
        QStringList terms;
        for (const auto& row : EnumTable<PaperLook>::rows)
            if (test(row)) terms.append(u"self "_qs + op + u" ."_qs + staticText(row.raw));
        return u"var "_qs + property + u": Bool { "_qs + terms.join(join) + u" }"_qs;
    };
    // Written as a list of exceptions: the rows without an accent are joined by "!=" and "&&",
    // hence the negated test.
    EXPECT_TRUE(titles.contains(lookLine(u"usesAccent"_qs, u"!="_qs, u" && "_qs,
                                         [](const PaperLookRow& r) { return !r.usesAccent; })));
    EXPECT_TRUE(titles.contains(
        lookLine(u"isSerif"_qs, u"=="_qs, u" || "_qs, [](const PaperLookRow& r) { return r.isSerif; })));
    EXPECT_TRUE(titles.contains(lookLine(u"hasHeadBar"_qs, u"=="_qs, u" || "_qs,
                                         [](const PaperLookRow& r) { return r.hasHeadBar; })));
}

// The formulas at the end are compared as source text, so an equal formula written differently
// also fails. With a density factor of 0.8 the body shrinks to 0.8 of its base but the margin only
// to 0.5 + 0.4 = 0.9, and a body of 8 gives small text of 6.0 because 5.76 lies below the floor.
TEST(SheetTemplates, ThePainterCopyKeepsTheGoldenMeasures)
{
    const QString painter = codeOnly(copiedSheets().painter);
    // Each look's margin, body and heading size, read from the copy's table of looks.
    QHash<QString, std::tuple<double, double, double>> looks;
    const QRegularExpression lookLine(
        u"case ((?:\\.\\w+(?:, )?)+): return \\(([\\d.]+), ([\\d.]+), ([\\d.]+)\\)"_qs);
    for (auto it = lookLine.globalMatch(bodyOf(painter, u"func"_qs, u"lookBase"_qs)); it.hasNext();) {
        const auto match = it.next();
        // One line may serve several looks: "case .a, .b: return (40, 11, 20)" stores the same
        // three numbers under a and under b, each without its dot.
        for (const QString& look : match.captured(1).split(u", "_qs))
            looks.insert(look.mid(1), {match.captured(2).toDouble(), match.captured(3).toDouble(),
                                       match.captured(4).toDouble()});
    }
    // Catches a look that only one side knows, and also a line the pattern failed to read.
    ASSERT_EQ(looks.size(), qsizetype(test::paperGoldenLooks.size()));
    for (const auto& golden : test::paperGoldenLooks)
        EXPECT_EQ(looks.value(QString::fromUtf8(golden.look)),
                  std::make_tuple(golden.margin, golden.body, golden.heading))
            << golden.look;
    const QString densities = bodyOf(painter, u"func"_qs, u"densityFactor"_qs);
    // The factor is searched for as it is spelled in Swift: 1.0 with one decimal, any other with
    // two, so 1.2 must stand there as 1.20.
    for (const auto& [name, factor] : test::paperGoldenDensities)
        EXPECT_TRUE(densities.contains(u"case ."_qs + QString::fromUtf8(name) + u": return "_qs +
                                       QString::number(factor, 'f', factor == 1.0 ? 1 : 2)))
            << name;
    // How the measures follow from them.
    for (const QString& rule : {u"s.margin = base.margin * (0.5 + 0.5 * f)"_qs, u"s.body = base.body * f"_qs,
                                u"s.heading = base.heading * f"_qs, u"s.small = max(0.72 * s.body, 6.0)"_qs,
                                u"s.gap = 9 * f"_qs, u"s.leading = 1.42 * s.body"_qs})
        EXPECT_TRUE(painter.contains(rule)) << rule.toStdString();
}
