//
//  ColumnValue.swift
//  How a value is shown when its column is more than plain text.
//
//  Every cell stays text. A column's type changes three things only: how a
//  value is drawn, how it is offered for editing, and the form it is kept
//  in. Sorting and filtering keep working on the stored text, which is why
//  a day is kept as "2026-03-14" and an amount as "12.50".
//
//  A value that cannot be read is never blanked: it is drawn as it is, and
//  a typed value that does not fit is kept as typed.
//

import Foundation

enum ColumnValue {
    private static let affirmatives: Set<String> = ["yes", "y", "true", "1", "on", "ja", "wahr", "x", "✓"]
    private static let negatives: Set<String> = ["no", "n", "false", "0", "off", "nein", "falsch", "—", "-"]

    /// The app's currency code, from the design.
    static let currency = {{currency}}
    /// The most decimal places a value is kept or shown with.
    static let mostPlaces = 6

    static func isTrue(_ raw: String) -> Bool {
        affirmatives.contains(raw.trimmingCharacters(in: .whitespaces).lowercased())
    }

    static func tick(_ raw: String) -> String {
        isTrue(raw) ? "✓" : ""
    }

    private static func places(_ scale: Int) -> Int {
        min(max(scale, 0), mostPlaces)
    }

    /// The amount in its smallest units: the one place money is rounded.
    /// It is rounded from the shortest decimal text of the value, half away
    /// from zero, because 1.005 × 100 is 100.49999999999999 in floating point;
    /// nil when they do not fit 64 bits.
    static func minorUnits(of amount: Double, scale: Int) -> Int64? {
        guard amount.isFinite else { return nil }
        var shifted = Decimal(string: "\(amount)") ?? Decimal(amount)
        var rounded = Decimal()
        shifted *= pow(Decimal(10), places(scale))
        NSDecimalRound(&rounded, &shifted, 0, .plain)
        guard !rounded.isNaN, rounded >= Decimal(Int64.min), rounded <= Decimal(Int64.max) else { return nil }
        return NSDecimalNumber(decimal: rounded).int64Value
    }

    /// The amount exactly as its smallest units say, for formatting.
    private static func rounded(_ amount: Double, scale: Int) -> Decimal? {
        minorUnits(of: amount, scale: scale).map { Decimal($0) / pow(Decimal(10), places(scale)) }
    }

    static func amountText(minorUnits: Int64, scale: Int) -> String {
        let count = places(scale)
        guard count > 0 else { return String(minorUnits) }
        var digits = String(minorUnits.magnitude)
        while digits.count < count + 1 { digits = "0" + digits }
        let point = digits.index(digits.endIndex, offsetBy: -count)
        return (minorUnits < 0 ? "-" : "") + digits[..<point] + "." + digits[point...]
    }

    static func amountText(_ amount: Double, scale: Int) -> String {
        guard let units = minorUnits(of: amount, scale: scale) else {
            return String(format: "%.\(places(scale))f", amount)
        }
        return amountText(minorUnits: units, scale: scale)
    }

    /// A number out of a typed text: "€ 1.240,50" is 1240.5, "1,5" is 1.5.
    static func number(_ raw: String) -> Double? {
        let trimmed = raw.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return nil }
        let kept = trimmed.filter { ($0.isASCII && $0.isNumber) || ",.-+".contains($0) }
        guard !kept.isEmpty else { return nil }
        let point = [kept.lastIndex(of: ","), kept.lastIndex(of: ".")].compactMap { $0 }.max()
        var text = ""
        for index in kept.indices {
            let character = kept[index]
            if character == "," || character == "." {
                if index == point { text.append(".") }
            } else {
                text.append(character)
            }
        }
        return Double(text)
    }

    private static func formatter(_ format: String, utc: Bool) -> DateFormatter {
        let formatter = DateFormatter()
        formatter.locale = Locale(identifier: "en_US_POSIX")
        formatter.calendar = Calendar(identifier: .gregorian)
        if utc { formatter.timeZone = TimeZone(secondsFromGMT: 0) }
        formatter.dateFormat = format
        return formatter
    }

    /// A calendar day, read in UTC so that it does not move to the day
    /// before east of Greenwich.
    static func day(_ raw: String) -> Date? {
        let trimmed = raw.trimmingCharacters(in: .whitespacesAndNewlines)
        for format in ["yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "MM/dd/yyyy", "yyyy/MM/dd",
                       "d MMM yyyy", "dd MMM yyyy"] {
            if let date = formatter(format, utc: true).date(from: trimmed) { return date }
        }
        return nil
    }

    /// A day as people read it; a text that is no day is shown as it is.
    static func date(_ raw: String) -> String {
        guard let day = day(raw) else { return raw }
        return formatter("d MMM yyyy", utc: true).string(from: day)
    }

    /// Hour, minute and second of a time: "9:30", "0930", "093015", "9:30 pm".
    static func clock(_ raw: String) -> (hour: Int, minute: Int, second: Int)? {
        let trimmed = raw.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return nil }
        // "am" and "pm" move the hour; any other letters ("Uhr", "h") are dropped.
        let letters = String(trimmed.filter { $0.isLetter }).lowercased()
        let parts = trimmed.split(separator: ":").map { Int($0.filter { $0.isASCII && $0.isNumber }) }
        var hour = 0, minute = 0, second = 0
        if parts.count >= 2 {
            guard let h = parts[0], let m = parts[1] else { return nil }
            hour = h
            minute = m
            if parts.count > 2 {
                guard let s = parts[2] else { return nil }
                second = s
            }
        } else {
            let digits = trimmed.filter { $0.isASCII && $0.isNumber }
            guard digits.count == 4 || digits.count == 6, let value = Int(digits) else { return nil }
            if digits.count == 4 {
                hour = value / 100
                minute = value % 100
            } else {
                hour = value / 10000
                minute = (value / 100) % 100
                second = value % 100
            }
        }
        if letters == "am" || letters == "pm" {
            guard (1...12).contains(hour) else { return nil }
            hour = hour % 12 + (letters == "pm" ? 12 : 0)
        }
        guard (0...23).contains(hour), (0...59).contains(minute), (0...59).contains(second) else { return nil }
        return (hour, minute, second)
    }

    /// A moment: the stored forms, the form `show` draws, or a day.
    static func moment(_ raw: String) -> Date? {
        let trimmed = raw.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return nil }
        for format in ["yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", "yyyy-MM-dd'T'HH:mm:ss'Z'", "yyyy-MM-dd'T'HH:mm:ss",
                       "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "dd.MM.yyyy HH:mm"] {
            if let date = formatter(format, utc: true).date(from: trimmed) { return date }
        }
        for format in ["d MMM yyyy, HH:mm", "dd MMM yyyy, HH:mm"] {
            if let date = formatter(format, utc: false).date(from: trimmed) { return date }
        }
        return day(trimmed)
    }

    /// The stored form of a typed value; nil refuses it, and the caller
    /// keeps what it had.
    static func canonical(_ typed: String, as type: String, scale: Int = 2) -> String? {
        let trimmed = typed.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return "" }
        switch type {
        case "integer":
            guard let value = number(trimmed), value.isFinite, abs(value) < 9.2e18 else { return nil }
            return String(Int64(value.rounded(.toNearestOrAwayFromZero)))
        case "decimal", "amount":
            guard let value = number(trimmed), let units = minorUnits(of: value, scale: scale) else { return nil }
            return amountText(minorUnits: units, scale: scale)
        case "boolean":
            let word = trimmed.lowercased()
            if affirmatives.contains(word) { return "yes" }
            if negatives.contains(word) { return "no" }
            return nil
        case "date":
            guard let day = day(trimmed) else { return nil }
            return formatter("yyyy-MM-dd", utc: true).string(from: day)
        case "time":
            guard let time = clock(trimmed) else { return nil }
            return String(format: "%02d:%02d:%02d", time.hour, time.minute, time.second)
        case "timestamp":
            guard let moment = moment(trimmed) else { return nil }
            return formatter("yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", utc: true).string(from: moment)
        case "uuid":
            guard let id = UUID(uuidString: trimmed) else { return nil }
            return id.uuidString.lowercased()
        default:
            return typed
        }
    }

    /// The value as somebody types it.
    static func editable(_ raw: String, as type: String, scale: Int = 2) -> String {
        switch type {
        case "amount", "decimal":
            guard let value = number(raw), let units = minorUnits(of: value, scale: scale) else { return raw }
            return amountText(minorUnits: units, scale: scale)
        case "boolean":
            return isTrue(raw) ? "yes" : "no"
        case "integer":
            guard let value = number(raw), value.isFinite, abs(value) < 9.2e18 else { return raw }
            return String(Int64(value.rounded(.toNearestOrAwayFromZero)))
        default:
            return show(raw, as: type, scale: scale)
        }
    }

    /// What a typed value is kept as: its stored form, or the text as typed.
    static func store(_ typed: String, as type: String, scale: Int = 2) -> String {
        canonical(typed, as: type, scale: scale) ?? typed
    }

    /// The one way a cell is drawn.
    static func show(_ raw: String, as type: String, scale: Int = 2) -> String {
        let count = places(scale)
        switch type {
        case "integer":
            guard let value = number(raw), value.isFinite, abs(value) < 9.2e18 else { return raw }
            return String(Int64(value.rounded(.toNearestOrAwayFromZero)))
        // Formatted from the value rounded as it is stored: a double would be
        // rounded by the formatter, to even and in binary, 1.005 to 1.00.
        case "decimal":
            guard let value = number(raw), let exact = rounded(value, scale: count) else { return raw }
            return exact.formatted(.number.precision(.fractionLength(count)))
        case "amount":
            guard let value = number(raw), let exact = rounded(value, scale: count) else { return raw }
            let code = currency.count == 3 ? currency : (Locale.current.currency?.identifier ?? "EUR")
            return exact.formatted(.currency(code: code).precision(.fractionLength(count)))
        case "boolean":
            return tick(raw)
        case "date":
            return date(raw)
        case "time":
            guard let time = clock(raw) else { return raw }
            return String(format: "%02d:%02d", time.hour, time.minute)
        case "timestamp":
            guard let moment = moment(raw) else { return raw }
            return formatter("d MMM yyyy, HH:mm", utc: false).string(from: moment)
        default:
            return raw
        }
    }
}

#if canImport(SwiftUI)
import SwiftUI

extension ColumnValue {
    /// What a field of a typed column edits: while the screen's field being typed into is `key`,
    /// the stored value as a person types it, else the value spelled out; what is typed is kept in
    /// the column's form.
    static func binding(_ value: Binding<String>, as type: String, scale: Int, editing: String?,
                        key: String) -> Binding<String> {
        let typing: Bool = editing == key
        return Binding<String>(
            get: { () -> String in
                typing ? editable(value.wrappedValue, as: type, scale: scale)
                       : show(value.wrappedValue, as: type, scale: scale)
            },
            set: { (typed: String) in value.wrappedValue = store(typed, as: type, scale: scale) })
    }
}
#endif
