//
//  HexColour.swift
//  The colours the boards read from a cell, such as "#3D8BFF".
//

import Foundation

enum HexColour {
    /// Red, green and blue, 0 to 255 each, of the low 24 bits of a number.
    static func bytes(_ value: UInt64) -> (Double, Double, Double) {
        // The bytes by division: shifts and masks on literals type-check slowly.
        let high: UInt64 = value / 65536
        let middle: UInt64 = value / 256
        let r: UInt64 = high % 256
        let g: UInt64 = middle % 256
        let b: UInt64 = value % 256
        return (Double(r), Double(g), Double(b))
    }

    /// Red, green and blue, 0 to 255 each, of "#RRGGBB" or "RRGGBB" with spaces around it; nil for
    /// anything else.
    static func channels(_ text: String) -> (Double, Double, Double)? {
        var hex: String = text.trimmingCharacters(in: .whitespaces)
        if hex.hasPrefix("#") { hex.removeFirst() }
        guard hex.count == 6 else { return nil }
        let allHex: Bool = hex.allSatisfy { (c: Character) -> Bool in c.isHexDigit }
        guard allHex, let value: UInt64 = UInt64(hex, radix: 16) else { return nil }
        return bytes(value)
    }
}
