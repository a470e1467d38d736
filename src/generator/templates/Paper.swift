//
//  Paper.swift
//  What is on a screen, on A4.
//
//  A document viewer shows a file, printing prints one and sharing sends
//  one, and all three need a file that exists. This is where one comes
//  from: the screen's title, its fields as label-and-value rows, and a list
//  on it as a table. Nothing in it is designed, because the screen is
//  already the description.
//

import CoreGraphics
import CoreText
import Foundation

enum Paper {
    enum Part {
        case heading(String)
        case field(String, String)
        case table(columns: [String], rows: [[String]])
        case note(String)
    }

    static let pageWidth: CGFloat = 595
    static let pageHeight: CGFloat = 842
    static let margin: CGFloat = 56

    /// Today as "yyyy-MM-dd".
    static func today() -> String {
        let parts = Calendar(identifier: .gregorian).dateComponents([.year, .month, .day], from: Date())
        return String(format: "%04d-%02d-%02d", parts.year ?? 0, parts.month ?? 0, parts.day ?? 0)
    }

    /// The PDF of the parts under a title, or nil when no PDF can be made.
    static func pdf(title: String, subtitle: String, parts: [Part]) -> Data? {
        let data = NSMutableData()
        var box = CGRect(x: 0, y: 0, width: pageWidth, height: pageHeight)
        guard let consumer = CGDataConsumer(data: data as CFMutableData),
              let context = CGContext(consumer: consumer, mediaBox: &box, nil) else { return nil }
        let width = pageWidth - 2 * margin
        var y = pageHeight - margin
        var pageOpen = false
        var first = true

        func newPage() {
            if pageOpen { context.endPDFPage() }
            context.beginPDFPage(nil)
            pageOpen = true
            y = pageHeight - margin
            if first {
                first = false
                y = draw(title, at: CGPoint(x: margin, y: y), size: 20, weight: 0.3, in: context)
                y -= 4
                y = draw(subtitle, at: CGPoint(x: margin, y: y), size: 9, grey: 0.45, in: context)
                y -= 10
                rule(at: y, in: context)
                y -= 18
            }
        }
        func room(_ height: CGFloat) {
            if y - height < margin + 24 { newPage() }
        }

        newPage()
        for part in parts {
            switch part {
            case let .heading(text):
                room(34)
                y -= 10
                y = draw(text, at: CGPoint(x: margin, y: y), size: 12, weight: 0.3, in: context)
                y -= 6
                rule(at: y, grey: 0.8, in: context)
                y -= 10
            case let .field(label, value):
                room(20)
                _ = draw(label, at: CGPoint(x: margin, y: y), size: 10, grey: 0.4, in: context)
                y = draw(value.isEmpty ? "—" : value, at: CGPoint(x: margin + 170, y: y), size: 11, in: context)
                y -= 5
            case let .note(text):
                y -= 6
                // Prose wraps and flows on; only table cells are ever cut short.
                for line in wrapped(text, width: width, size: 9) {
                    room(14)
                    if let line {
                        draw(line, at: CGPoint(x: margin, y: y - 9), in: context, grey: 0.45)
                    }
                    y -= 13
                }
                y -= 4
            case let .table(columns, rows):
                guard !columns.isEmpty else { continue }
                let share = width / CGFloat(columns.count)
                room(40)
                for (index, column) in columns.enumerated() {
                    _ = draw(column, at: CGPoint(x: margin + CGFloat(index) * share, y: y), size: 9, weight: 0.3,
                             grey: 0.35, width: share - 6, in: context)
                }
                y -= 14
                rule(at: y, grey: 0.8, in: context)
                y -= 12
                for row in rows {
                    room(18)
                    for (index, value) in row.prefix(columns.count).enumerated() {
                        _ = draw(value, at: CGPoint(x: margin + CGFloat(index) * share, y: y), size: 10,
                                 width: share - 6, in: context)
                    }
                    y -= 15
                }
                y -= 4
            }
        }
        // The subtitle once more, as a footer of the last page only.
        _ = draw(subtitle, at: CGPoint(x: margin, y: margin - 14), size: 8, grey: 0.55, in: context)
        context.endPDFPage()
        context.closePDF()
        return data as Data
    }

    /// Writes the PDF into Documents, where a document viewer looks first;
    /// a file made while the app runs cannot be in the bundle. The name, or
    /// nil when it could not be written.
    static func store(_ data: Data, named name: String) -> String? {
        do {
            let documents = try FileManager.default.url(for: .documentDirectory, in: .userDomainMask,
                                                        appropriateFor: nil, create: true)
            try data.write(to: documents.appendingPathComponent(name), options: .atomic)
            return name
        } catch {
            return nil
        }
    }

    /// A file name for a PDF of a title: "invoice-2026-03-1a2b3c4d.pdf".
    static func fileName(for title: String) -> String {
        var base = ""
        for character in title.lowercased() {
            if character.isLetter || character.isNumber {
                base.append(character)
            } else if base.last != "-" {
                base.append("-")
            }
        }
        while base.hasPrefix("-") { base.removeFirst() }
        while base.hasSuffix("-") { base.removeLast() }
        if base.isEmpty { base = "paper" }
        let tag: String = String(UUID().uuidString.prefix(8)).lowercased()
        return base + "-" + tag + ".pdf"
    }

    /// One line of text with its top at the point; answers the y of the
    /// next line. `weight` is letter spacing, so headings are spaced out,
    /// not bold.
    @discardableResult
    private static func draw(_ text: String, at point: CGPoint, size: CGFloat, weight: CGFloat = 0,
                             grey: CGFloat = 0, width: CGFloat? = nil, in context: CGContext) -> CGFloat {
        let font = CTFontCreateUIFontForLanguage(.system, size, nil)
            ?? CTFontCreateWithName("Helvetica" as CFString, size, nil)
        let attributes: [NSAttributedString.Key: Any] = [
            NSAttributedString.Key(kCTFontAttributeName as String): font,
            NSAttributedString.Key(kCTForegroundColorAttributeName as String): CGColor(gray: grey, alpha: 1),
            NSAttributedString.Key(kCTKernAttributeName as String): weight,
        ]
        var line = CTLineCreateWithAttributedString(NSAttributedString(string: text, attributes: attributes))
        if let width, CTLineGetTypographicBounds(line, nil, nil, nil) > Double(width) {
            let ellipsis = CTLineCreateWithAttributedString(NSAttributedString(string: "…", attributes: attributes))
            guard let cut = CTLineCreateTruncatedLine(line, Double(width), .end, ellipsis) else { return point.y }
            line = cut
        }
        context.textPosition = CGPoint(x: point.x, y: point.y - size)
        CTLineDraw(line, context)
        return point.y - size - 6
    }

    /// The same, for a note's line drawn with its baseline at the point.
    private static func draw(_ text: String, at point: CGPoint, in context: CGContext, grey: CGFloat) {
        draw(text, at: CGPoint(x: point.x, y: point.y + 9), size: 9, grey: grey, in: context)
    }

    /// A paragraph broken into lines that fit the width; nil is a blank line.
    private static func wrapped(_ text: String, width: CGFloat, size: CGFloat) -> [String?] {
        let font = CTFontCreateUIFontForLanguage(.system, size, nil)
            ?? CTFontCreateWithName("Helvetica" as CFString, size, nil)
        var lines: [String?] = []
        let paragraphs = text.replacingOccurrences(of: "\r\n", with: "\n")
            .split(separator: "\n", omittingEmptySubsequences: false)
        for paragraph in paragraphs {
            let plain = String(paragraph)
            if plain.trimmingCharacters(in: .whitespaces).isEmpty {
                lines.append(nil)
                continue
            }
            let attributed = NSAttributedString(
                string: plain, attributes: [NSAttributedString.Key(kCTFontAttributeName as String): font])
            let typesetter = CTTypesetterCreateWithAttributedString(attributed)
            let utf16 = plain.utf16.count
            var start = 0
            while start < utf16 {
                let count = max(1, CTTypesetterSuggestLineBreak(typesetter, start, Double(width)))
                let range = NSRange(location: start, length: min(count, utf16 - start))
                lines.append((plain as NSString).substring(with: range))
                start += count
            }
        }
        return lines
    }

    /// A thin line across the page between the margins.
    private static func rule(at y: CGFloat, grey: CGFloat = 0.6, in context: CGContext) {
        context.setStrokeColor(CGColor(gray: grey, alpha: 1))
        context.setLineWidth(0.5)
        context.move(to: CGPoint(x: margin, y: y))
        context.addLine(to: CGPoint(x: pageWidth - margin, y: y))
        context.strokePath()
    }
}
