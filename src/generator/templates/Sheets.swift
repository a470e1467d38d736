//
//  Sheets.swift
//  The sheets this app prints, exactly as they were designed.
//

import Foundation

enum Sheets {
    /// Name to JSON. A sheet is decoded when it is first printed, not at launch,
    /// so an app with many sheets starts as fast as one with none.
    private static let json: [String: String] = [
            {{sheets}}
    ]

    @MainActor private static var decoded: [String: KelvasterPaper] = [:]

    /// The sheet of that name; nil when there is none or its JSON does not decode.
    @MainActor static func named(_ name: String) -> KelvasterPaper? {
        if let paper = decoded[name] { return paper }
        guard let text = json[name],
              let paper = try? JSONDecoder().decode(KelvasterPaper.self, from: Data(text.utf8))
        else { return nil }
        decoded[name] = paper
        return paper
    }
}

/// What a paper block's numbers start at and are held between.
enum PaperHints {
    {{hints}}
}
