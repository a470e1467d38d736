//
//  Feedback.swift
//  The iOS share sheet and a short success buzz.
//
//  Sharing needs something to share: an empty text, a missing picture or
//  a missing file shows nothing. Rows are shared as a CSV file whose values
//  never hold the separator, so a value cannot split its row.
//

import AudioToolbox
import SwiftUI
import UIKit

enum Feedback {
    static func haptic() {
        UINotificationFeedbackGenerator().notificationOccurred(.success)
    }

    static func sound(_ id: UInt32) {
        AudioServicesPlaySystemSound(SystemSoundID(id))
    }

    @MainActor
    static func share(_ text: String) {
        guard !text.isEmpty else { return }
        present([text])
    }

    @MainActor
    static func share(image: UIImage?) {
        guard let image else { return }
        present([image])
    }

    @MainActor
    static func share(file: URL?) {
        guard let file else { return }
        present([file])
    }

    /// Writes rows as "name.csv" in the temporary folder; nil when that fails.
    static func csv(_ name: String, columns: [String], rows: [[String]]) -> URL? {
        func clean(_ value: String) -> String {
            value.replacingOccurrences(of: ",", with: ";").replacingOccurrences(of: "\n", with: " ")
        }
        var text = columns.map(clean).joined(separator: ",") + "\n"
        for row in rows {
            text += row.map(clean).joined(separator: ",") + "\n"
        }
        let url = FileManager.default.temporaryDirectory.appendingPathComponent(name + ".csv")
        do {
            try text.write(to: url, atomically: true, encoding: .utf8)
            return url
        } catch {
            return nil
        }
    }

    @MainActor
    private static func present(_ items: [Any]) {
        let scenes = UIApplication.shared.connectedScenes.compactMap { $0 as? UIWindowScene }
        let windows = scenes.flatMap { (scene: UIWindowScene) in scene.windows }
        let key = windows.first { $0.isKeyWindow }
        let window = key ?? scenes.first?.windows.first
        guard var top = window?.rootViewController else { return }
        while let presented = top.presentedViewController { top = presented }
        top.present(UIActivityViewController(activityItems: items, applicationActivities: nil), animated: true)
    }
}
