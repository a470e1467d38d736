//
//  Calc.swift
//  Reading and writing the numbers a Calculate step works with.
//
//  Every cell is text, so a number arrives as whatever somebody typed:
//  "1.240,50", "14,5", "€ 3". These read it leniently, and write a result
//  back as plain text: whole numbers without a point, everything else with
//  two places, rounded half away from zero in base ten.
//

import Foundation

enum Calc {
    /// A number out of a text; 0 when nothing can be read.
    static func number(_ raw: String) -> Double {
        let lastDot = raw.lastIndex(of: ".")
        let lastComma = raw.lastIndex(of: ",")
        let separator: Character?
        switch (lastDot, lastComma) {
        case let (dot?, comma?): separator = dot > comma ? "." : ","
        case (.some, nil): separator = "."
        case (nil, .some): separator = ","
        case (nil, nil): separator = nil
        }
        var digits = ""
        var negative = false
        var pointTaken = false
        for character in raw {
            if character.isASCII && character.isNumber {
                digits.append(character)
            } else if character == separator && !pointTaken {
                digits.append(".")
                pointTaken = true
            } else if character == "-" && digits.isEmpty {
                negative = true
            }
        }
        guard let value = Double(digits) else { return 0 }
        return negative ? -value : value
    }

    /// A text read as on or off the platform's way: leading blanks skipped, on
    /// for "Y", "y", "T" or "t", or for a number whose first significant digit
    /// is 1 to 9 (a sign and leading zeros skipped); off for anything else.
    static func platformBool(_ raw: String) -> Bool {
        // By code point: comparing scalars with literals type-checks slowly.
        var scalars = Substring(raw).unicodeScalars
        scalars = scalars.drop(while: { u -> Bool in
            switch u.value {
            case 0x20, 0x09, 0x0A: return true
            default: return false
            }
        })
        guard let first = scalars.first else { return false }
        switch first.value {
        case 0x59, 0x79, 0x54, 0x74: return true // Y y T t
        case 0x2B, 0x2D: scalars = scalars.dropFirst() // + -
        default: break
        }
        guard let digit = scalars.first(where: { u -> Bool in u.value != 0x30 })
        else { return false }
        let code: UInt32 = digit.value
        return code >= 0x31 && code <= 0x39
    }

    /// The whole text as a number in the C locale, with no blanks around it
    /// and nothing after it; nil for anything else.
    static func wholeNumber(_ raw: String) -> Double? {
        guard !raw.isEmpty,
              raw.unicodeScalars.allSatisfy({ $0.value > 0x20 && $0.value < 0x7f && $0 != "x" && $0 != "X" })
        else { return nil }
        return Double(raw)
    }

    /// A result as text: "3" for 3.0, "2.50" for 2.5, empty for no number.
    static func text(_ value: Double) -> String {
        guard value.isFinite else { return "" }
        if value == value.rounded() && abs(value) < 1e15 { return String(Int64(value)) }
        return fixed(value, places: 2)
    }

    /// The value with exactly that many places (0 to 6), rounded in base ten
    /// half away from zero, so 1.005 gives 1.01; a value too big for that
    /// many places is written as `text` writes it.
    static func decimalText(_ value: Double, places: Int) -> String {
        guard value.isFinite else { return "" }
        let scale = min(max(places, 0), 6)
        var shifted = exact(value)
        var rounded = Decimal()
        NSDecimalRound(&rounded, &shifted, scale, .plain)
        let units = rounded * pow(Decimal(10), scale)
        guard !units.isNaN, units >= Decimal(Int64.min), units <= Decimal(Int64.max) else { return text(value) }
        return fixed(value, places: scale)
    }

    /// The shortest decimal text of the value taken as exact: 1.005 × 100 is
    /// 100.49999999999999 in floating point, and would round down.
    private static func exact(_ value: Double) -> Decimal {
        Decimal(string: "\(value)") ?? Decimal(value)
    }

    /// The value in plain digits with exactly that many places, rounded in
    /// base ten half away from zero.
    private static func fixed(_ value: Double, places: Int) -> String {
        var shifted = exact(value)
        var rounded = Decimal()
        NSDecimalRound(&rounded, &shifted, places, .plain)
        // Beyond what a decimal holds (about 10^127) the C library writes it.
        guard !rounded.isNaN else { return String(format: "%.\(places)f", value) }
        let parts = "\(rounded)".split(separator: ".", omittingEmptySubsequences: false)
        guard places > 0 else { return String(parts[0]) }
        var fraction = parts.count > 1 ? String(parts[1]) : ""
        while fraction.count < places { fraction += "0" }
        return parts[0] + "." + fraction
    }

    /// The value rounded to whole places (0 to 6), half away from zero.
    static func round(_ value: Double, _ places: Double) -> Double {
        let whole = places.isFinite ? min(max(Int(places.rounded()), 0), 6) : 0
        let factor = pow(10.0, Double(whole))
        return (value * factor).rounded(.toNearestOrAwayFromZero) / factor
    }
}
