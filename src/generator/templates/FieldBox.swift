//
//  FieldBox.swift
//  The box every text field of the app is drawn in.
//
//  A caption above, the field on a rounded fill, and a red outline while a
//  refused save marks the field as required. A search field is rounder and
//  shows a magnifying glass before what is typed. A field of a number,
//  amount or date column tells the screen when it is being typed into, so
//  that it shows its value plain while it is edited and spelled out after.
//
//  Why: One view for every field keeps each screen's code to what the field
//    says and what it is bound to, so a screen of many fields reads, and
//    compiles, as a list of them.
//

import SwiftUI

struct FieldBox: View {
    let caption: LocalizedStringKey?
    let placeholder: LocalizedStringKey
    let text: Binding<String>
    var search = false
    var fill = Color(.secondarySystemGroupedBackground)
    var invalid = false
    var keys = UIKeyboardType.default
    /// The screen's field being typed into, and this field's name in it.
    var focus: FocusState<String?>.Binding? = nil
    var key = ""

    var body: some View {
        VStack(alignment: .leading, spacing: 6) {
            if let caption {
                Text(caption)
                    .font(.caption).foregroundStyle(.secondary)
            }
            box
        }
    }

    private var radius: CGFloat { search ? 20 : 10 }

    private var box: some View {
        HStack(spacing: 8) {
            if search {
                Image(systemName: "magnifyingglass").foregroundStyle(.secondary)
            }
            entry
        }
        .padding(.horizontal, search ? 14 : 12).frame(height: 40)
        .background(RoundedRectangle(cornerRadius: radius).fill(fill))
        .overlay {
            if invalid {
                RoundedRectangle(cornerRadius: radius).stroke(Color.red, lineWidth: 1.5)
            }
        }
    }

    @ViewBuilder private var entry: some View {
        if let focus {
            TextField(placeholder, text: text)
                .keyboardType(keys)
                .focused(focus, equals: key)
        } else {
            TextField(placeholder, text: text)
                .keyboardType(keys)
        }
    }
}
