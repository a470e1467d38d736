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
        var scalars = raw.unicodeScalars.drop(while: { $0 == " " || $0 == "\t" || $0 == "\n" })
        guard let first = scalars.first else { return false }
        if first == "Y" || first == "y" || first == "T" || first == "t" { return true }
        if first == "+" || first == "-" { scalars = scalars.dropFirst() }
        guard let digit = scalars.first(where: { $0 != "0" }) else { return false }
        return digit.value >= 0x31 && digit.value <= 0x39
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
        return decimalText(value, places: 2)
    }

    /// The value with exactly that many places (0 to 6), rounded in base ten
    /// half away from zero, so 1.005 gives 1.01.
    static func decimalText(_ value: Double, places: Int) -> String {
        guard value.isFinite else { return "" }
        let scale = min(max(places, 0), 6)
        // Rounded from the shortest decimal text of the value: 1.005 × 100 is
        // 100.49999999999999 in floating point, and would round down.
        var shifted = Decimal(string: "\(value)") ?? Decimal(value)
        var rounded = Decimal()
        shifted *= pow(Decimal(10), scale)
        NSDecimalRound(&rounded, &shifted, 0, .plain)
        let units = NSDecimalNumber(decimal: rounded).int64Value
        guard scale > 0 else { return String(units) }
        var digits = String(units.magnitude)
        while digits.count < scale + 1 { digits = "0" + digits }
        let point = digits.index(digits.endIndex, offsetBy: -scale)
        return (units < 0 ? "-" : "") + digits[..<point] + "." + digits[point...]
    }

    /// The value rounded to whole places (0 to 6), half away from zero.
    static func round(_ value: Double, _ places: Double) -> Double {
        let whole = places.isFinite ? min(max(Int(places.rounded()), 0), 6) : 0
        let factor = pow(10.0, Double(whole))
        return (value * factor).rounded(.toNearestOrAwayFromZero) / factor
    }
}
