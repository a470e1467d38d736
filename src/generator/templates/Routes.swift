//
//  Routes.swift
//  Where the app can be: its screens, its areas, and a flow waiting for a yes.
//

import SwiftUI

/// A flow that asks before it does anything.
struct Confirmation: Identifiable {
    let id = UUID()
    var message: String
    var title: String
    var isDestructive: Bool
    var run: @MainActor () async -> Void
    /// The role of the button that goes ahead.
    var role: ButtonRole? { isDestructive ? .destructive : nil }
}

/// Every screen the app can show.
enum Route: String, Hashable, Identifiable, CaseIterable {
    {{routeCases}}
    var id: String { rawValue }
}
{{#areas}}

{{areaEnum}}
{{/areas}}
