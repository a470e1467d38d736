//
//  Settings.swift
//  What the person using the app can change. Kept on the device,
//  because a setting that forgets itself is not a setting.
//

import Foundation
import Observation

@MainActor
@Observable
final class Settings {
    {{members}}

    private static let prefix = {{prefix}}
    static func read(_ name: String, or fallback: String) -> String {
        UserDefaults.standard.string(forKey: prefix + name) ?? fallback
    }
    static func write(_ name: String, _ value: String) {
        UserDefaults.standard.set(value, forKey: prefix + name)
    }

    /// Reads "yes", "true", "1" and friends as true, as a switch takes them.
    static func isOn(_ raw: String) -> Bool {
        {{isYes}}
    }
}
{{holders}}
