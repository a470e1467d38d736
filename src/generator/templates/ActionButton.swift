//
//  ActionButton.swift
//  The buttons of a screen: its controls' and its navigation bar's.
//
//  A control's button is full width and 48 points high with a rounded fill:
//  filled in the app's accent colour, tinted with it, or plain. A tap runs
//  what a button does as a task of its own, so a long step never holds the
//  screen, and the button is busy until it has run: a second tap while it
//  runs is let go, so a double tap on Save saves once.
//

import SwiftUI
import Observation

struct ActionButton: View {
    enum Look {
        case filled, tinted, plain
    }

    let title: LocalizedStringKey
    var look = Look.filled
    let action: @MainActor () async -> Void
    @State private var gate = TapGate()

    var body: some View {
        Button {
            gate.tap(action)
        } label: {
            Text(title)
                .font(.system(size: 17, weight: .medium))
                .foregroundStyle(look == .filled ? Color.white : Color.accentColor)
                .frame(maxWidth: .infinity).frame(height: 48)
                .background(RoundedRectangle(cornerRadius: 12, style: .continuous).fill(fill))
        }
        .buttonStyle(.plain)
        .disabled(gate.isBusy)
    }

    private var fill: Color {
        switch look {
        case .filled: return Color.accentColor
        case .tinted: return Color.accentColor.opacity(0.14)
        case .plain: return Color.clear
        }
    }
}

/// A button of a screen's navigation bar: a symbol, or else its title. A tap runs what it does as a
/// task of its own, one at a time as a control's button does.
struct BarButton: View {
    var icon: String? = nil
    var title: LocalizedStringKey = ""
    let action: @MainActor () async -> Void
    @State private var gate = TapGate()

    var body: some View {
        Button {
            gate.tap(action)
        } label: {
            if let icon {
                Image(systemName: icon)
            } else {
                Text(title)
            }
        }
        .disabled(gate.isBusy)
    }
}

/// What a button runs, one run at a time: a tap that comes while the last one still runs is let go.
///
/// Why: A save that waits for the phone (the calendar, a contact, the network) lets the main
///   actor go while it waits, and a second tap would run the whole save again beside the first,
///   storing the record twice. A person who taps twice means it once.
@MainActor
final class TapGate: Tracking {
    let tracker = ObservationRegistrar()
    @Tracked private(set) var isBusy = false

    /// Runs the action as a task of its own unless the last still runs; the task, or nil when the
    /// tap was let go.
    @discardableResult
    func tap(_ action: @escaping @MainActor () async -> Void) -> Task<Void, Never>? {
        guard !isBusy else { return nil }
        isBusy = true
        return Task { @MainActor in
            await action()
            self.isBusy = false
        }
    }
}
