// Core Text as the exported papers use it: fonts, lines and the typesetter.
//
// What the exported app model reaches as it runs in the tests measures text simply, each character
// half as wide as the font is big, so that a paper is laid out; nothing is drawn.
@_exported import CoreGraphics

public final class CTFont {
    let size: CGFloat
    init(size: CGFloat) { self.size = size > 0 ? size : 12 }
}
public final class CTLine {
    let text: String
    let size: CGFloat
    init(text: String, size: CGFloat) {
        self.text = text
        self.size = size
    }
    var width: Double { Double(text.count) * Double(size) / 2 }
}
public final class CTTypesetter {
    let line: CTLine
    init(line: CTLine) { self.line = line }
}
public final class CTFontDescriptor {}

/// The text of the attributed string, at the size of the font it is set in.
func measuredLine(_ string: CFAttributedString) -> CTLine {
    let key = NSAttributedString.Key(kCTFontAttributeName as String)
    let font = string.length > 0 ? string.attribute(key, at: 0, effectiveRange: nil) as? CTFont : nil
    return CTLine(text: string.string, size: font?.size ?? 12)
}

public enum CTFontUIFontType: UInt32, Sendable {
    case none, user, userFixedPitch, system, emphasizedSystem, smallSystem, smallEmphasizedSystem, miniSystem,
         miniEmphasizedSystem, views, application, label, menuTitle, menuItem, menuItemMark, menuItemCmdKey,
         windowTitle, pushButton, utilityWindowTitle, alertHeader, systemDetail, emphasizedSystemDetail, toolbar,
         smallToolbar, message, palette, toolTip, controlContent
}
public enum CTLineTruncationType: UInt32, Sendable { case start, end, middle }
public struct CTFontSymbolicTraits: OptionSet, Sendable {
    public let rawValue: UInt32
    public init(rawValue: UInt32) { self.rawValue = rawValue }
    public static let traitItalic = CTFontSymbolicTraits(rawValue: 1 << 0)
    public static let traitBold = CTFontSymbolicTraits(rawValue: 1 << 1)
}

public let kCTFontAttributeName: CFString = "NSFont"
public let kCTForegroundColorAttributeName: CFString = "CTForegroundColor"
public let kCTForegroundColorFromContextAttributeName: CFString = "CTForegroundColorFromContext"
public let kCTKernAttributeName: CFString = "NSKern"
public let kCTUnderlineStyleAttributeName: CFString = "NSUnderline"
public let kCTParagraphStyleAttributeName: CFString = "NSParagraphStyle"

public func CTFontCreateWithName(_ name: CFString, _ size: CGFloat, _ matrix: UnsafePointer<CGAffineTransform>?) -> CTFont { CTFont(size: size) }
public func CTFontCreateUIFontForLanguage(_ uiType: CTFontUIFontType, _ size: CGFloat, _ language: CFString?) -> CTFont? { CTFont(size: size) }
public func CTFontCreateCopyWithSymbolicTraits(_ font: CTFont, _ size: CGFloat, _ matrix: UnsafePointer<CGAffineTransform>?,
                                               _ symTraitValue: CTFontSymbolicTraits, _ symTraitMask: CTFontSymbolicTraits) -> CTFont? {
    CTFont(size: size > 0 ? size : font.size)
}
public func CTFontGetSize(_ font: CTFont) -> CGFloat { font.size }
public func CTFontGetAscent(_ font: CTFont) -> CGFloat { font.size * 0.8 }
public func CTFontGetDescent(_ font: CTFont) -> CGFloat { font.size * 0.2 }
public func CTFontGetLeading(_ font: CTFont) -> CGFloat { 0 }

public func CTLineCreateWithAttributedString(_ attrString: CFAttributedString) -> CTLine { measuredLine(attrString) }
public func CTLineCreateTruncatedLine(_ line: CTLine, _ width: Double, _ truncationType: CTLineTruncationType,
                                      _ truncationToken: CTLine?) -> CTLine? {
    let fits = max(0, Int(width / (Double(line.size) / 2)))
    return CTLine(text: String(line.text.prefix(fits)), size: line.size)
}
public func CTLineGetTypographicBounds(_ line: CTLine, _ ascent: UnsafeMutablePointer<CGFloat>?,
                                       _ descent: UnsafeMutablePointer<CGFloat>?, _ leading: UnsafeMutablePointer<CGFloat>?) -> Double {
    ascent?.pointee = line.size * 0.8
    descent?.pointee = line.size * 0.2
    leading?.pointee = 0
    return line.width
}
public func CTLineDraw(_ line: CTLine, _ context: CGContext) {}
public func CTLineGetStringRange(_ line: CTLine) -> CFRange { CFRange(location: 0, length: line.text.utf16.count) }

public func CTTypesetterCreateWithAttributedString(_ string: CFAttributedString) -> CTTypesetter {
    CTTypesetter(line: measuredLine(string))
}
public func CTTypesetterSuggestLineBreak(_ typesetter: CTTypesetter, _ startIndex: CFIndex, _ width: Double) -> CFIndex {
    let left = typesetter.line.text.utf16.count - startIndex
    return max(1, min(left, Int(width / (Double(typesetter.line.size) / 2))))
}
public func CTTypesetterCreateLine(_ typesetter: CTTypesetter, _ stringRange: CFRange) -> CTLine {
    let units = Array(typesetter.line.text.utf16)
    let start = min(max(0, stringRange.location), units.count)
    let end = stringRange.length <= 0 ? units.count : min(units.count, start + stringRange.length)
    return CTLine(text: String(decoding: units[start..<end], as: UTF16.self), size: typesetter.line.size)
}
