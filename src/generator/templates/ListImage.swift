//
//  ListImage.swift
//  Pictures in list rows and photo grids.
//
//  A cell names its picture. A name with an image extension is an asset of
//  the app, or a photo picked on the phone and kept in Documents, which
//  wins, so a picked photo replaces the designed one. Any other name is an
//  SF Symbol.
//

import SwiftUI

/// The asset a name means, without its extension; nil for a symbol name.
func kelvasterImageAssetName(_ name: String) -> String? {
    guard let dot = name.lastIndex(of: ".") else { return nil }
    let ext = name[name.index(after: dot)...].lowercased()
    guard ["png", "jpg", "jpeg", "heic", "gif", "tiff", "pdf"].contains(ext) else { return nil }
    return String(name[..<dot])
}

/// A photo picked on the phone, else the asset the name means.
func kelvasterPickedImage(_ name: String) -> UIImage? {
    guard !name.isEmpty else { return nil }
    let documents = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]
    if let data = try? Data(contentsOf: documents.appendingPathComponent(name)), let image = UIImage(data: data) {
        return image
    }
    guard let asset = kelvasterImageAssetName(name) else { return nil }
    return UIImage(named: asset)
}

/// Keeps a picked photo in Documents and answers the name a record stores.
func kelvasterStorePickedPhoto(_ data: Data) -> String? {
    let tag: String = String(UUID().uuidString.prefix(8)).lowercased()
    let name: String = "photo-" + tag + ".jpg"
    let documents = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]
    do {
        try data.write(to: documents.appendingPathComponent(name), options: .atomic)
        return name
    } catch {
        return nil
    }
}

@ViewBuilder
private func imageContent(_ name: String, symbolInset: CGFloat = 4) -> some View {
    if let image = kelvasterPickedImage(name) {
        Image(uiImage: image)
            .resizable()
            .scaledToFill()
    } else {
        Image(systemName: name.isEmpty ? "photo" : name)
            .resizable()
            .scaledToFit()
            .foregroundStyle(.tint)
            .padding(symbolInset)
    }
}

/// The small picture at the start of a list row.
struct ListImage: View {
    var name: String
    var side: CGFloat = 30

    var body: some View {
        imageContent(name)
            .frame(width: side, height: side)
            .clipped()
            .background(Color(uiColor: .secondarySystemFill))
            .clipShape(RoundedRectangle(cornerRadius: side * 0.2, style: .continuous))
    }
}

/// One square tile of a photo grid.
struct GridTile: View {
    var name: String

    var body: some View {
        Color.clear
            .aspectRatio(1, contentMode: .fit)
            .frame(maxWidth: .infinity)
            .overlay { imageContent(name, symbolInset: 14) }
            // Clipped before the background, so a filling picture cannot
            // spill over its neighbours.
            .clipped()
            .background(Color(uiColor: .secondarySystemFill))
            .clipShape(RoundedRectangle(cornerRadius: 10, style: .continuous))
    }
}
