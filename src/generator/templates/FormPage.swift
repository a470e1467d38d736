//
//  FormPage.swift
//  The page every screen's form stands on.
//
//  The controls are stacked at the screen's spacing inside a scroll view,
//  with the margins every screen keeps; a form with a control that fills
//  the height is as tall as the screen at least, so that the control has
//  the height left over to fill.
//
//  Why: Every screen draws its page the same way: one view keeps each
//    screen's code to the controls it stacks.
//

import SwiftUI

struct FormPage<Content: View>: View {
    let spacing: CGFloat
    var fillsHeight = false
    @ViewBuilder let content: () -> Content

    var body: some View {
        if fillsHeight {
            GeometryReader { proxy in
                ScrollView {
                    stack
                        .frame(maxWidth: .infinity, minHeight: proxy.size.height, alignment: .leading)
                }
            }
        } else {
            ScrollView {
                stack
                    .frame(maxWidth: .infinity, alignment: .leading)
            }
        }
    }

    private var stack: some View {
        VStack(alignment: .leading, spacing: spacing, content: content)
            .padding(.horizontal, 16)
            .padding(.vertical, 18)
    }
}

extension View {
    /// A screen's form under its title, on the grouped background.
    func formScreen(_ title: LocalizedStringKey) -> some View {
        background(Color(.systemGroupedBackground))
            .navigationTitle(title)
            .navigationBarTitleDisplayMode(.inline)
    }
}
