//
//  ActionButton.swift
//  The buttons of a screen: its controls' and its navigation bar's.
//
//  A control's button is full width and 48 points high with a rounded fill:
//  filled in the app's accent colour, tinted with it, or plain. A tap runs
//  what a button does as a task of its own, so a long step never holds the
//  screen.
//

import SwiftUI

struct ActionButton: View {
    enum Look {
        case filled, tinted, plain
    }

    let title: LocalizedStringKey
    var look = Look.filled
    let action: @MainActor () async -> Void

    var body: some View {
        Button {
            Task { @MainActor in await action() }
        } label: {
            Text(title)
                .font(.system(size: 17, weight: .medium))
                .foregroundStyle(look == .filled ? Color.white : Color.accentColor)
                .frame(maxWidth: .infinity).frame(height: 48)
                .background(RoundedRectangle(cornerRadius: 12, style: .continuous).fill(fill))
        }
        .buttonStyle(.plain)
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
/// task of its own.
struct BarButton: View {
    var icon: String? = nil
    var title: LocalizedStringKey = ""
    let action: @MainActor () async -> Void

    var body: some View {
        Button {
            Task { @MainActor in await action() }
        } label: {
            if let icon {
                Image(systemName: icon)
            } else {
                Text(title)
            }
        }
    }
}
