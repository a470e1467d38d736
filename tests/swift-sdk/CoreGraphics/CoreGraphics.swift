// Core Graphics as the exported code uses it. CGFloat, CGPoint, CGSize, CGRect and CGVector are
// Foundation's on Linux, as they are CoreGraphics' own on Apple platforms.
@_exported import FoundationOnApple

// Core Foundation's object types, toll-free bridged to Foundation's classes.
public typealias CFString = NSString
public typealias CFMutableString = NSMutableString
public typealias CFData = NSData
public typealias CFMutableData = NSMutableData
public typealias CFURL = NSURL
public typealias CFDictionary = NSDictionary
public typealias CFArray = NSArray
public typealias CFAttributedString = NSAttributedString
public typealias CFIndex = Int
public typealias CFTimeInterval = Double
public struct CFRange: Sendable {
    public var location: CFIndex
    public var length: CFIndex
    public init() { fatalError() }
    public init(location: CFIndex, length: CFIndex) {
        self.location = location
        self.length = length
    }
}
public func CFRangeMake(_ loc: CFIndex, _ len: CFIndex) -> CFRange { CFRange(location: loc, length: len) }

public struct CGAffineTransform: Equatable, Sendable {
    public var a: CGFloat, b: CGFloat, c: CGFloat, d: CGFloat, tx: CGFloat, ty: CGFloat
    public init() { fatalError() }
    public init(a: CGFloat, b: CGFloat, c: CGFloat, d: CGFloat, tx: CGFloat, ty: CGFloat) { fatalError() }
    public init(translationX tx: CGFloat, y ty: CGFloat) { fatalError() }
    public init(scaleX sx: CGFloat, y sy: CGFloat) { fatalError() }
    public init(rotationAngle angle: CGFloat) { fatalError() }
    public static var identity: CGAffineTransform { fatalError() }
    public var isIdentity: Bool { fatalError() }
    public func translatedBy(x tx: CGFloat, y ty: CGFloat) -> CGAffineTransform { fatalError() }
    public func scaledBy(x sx: CGFloat, y sy: CGFloat) -> CGAffineTransform { fatalError() }
    public func rotated(by angle: CGFloat) -> CGAffineTransform { fatalError() }
    public func inverted() -> CGAffineTransform { fatalError() }
    public func concatenating(_ t2: CGAffineTransform) -> CGAffineTransform { fatalError() }
}
extension CGPoint {
    public func applying(_ t: CGAffineTransform) -> CGPoint { fatalError() }
}
extension CGSize {
    public func applying(_ t: CGAffineTransform) -> CGSize { fatalError() }
}
extension CGRect {
    public func applying(_ t: CGAffineTransform) -> CGRect { fatalError() }
}

// Colours and colour spaces are values the exported app model makes as it runs in the tests: they
// keep their components.
public final class CGColorSpace {
    public init?(name: CFString) {}
    public static let sRGB: CFString = "kCGColorSpaceSRGB"
    public static let genericGrayGamma2_2: CFString = "kCGColorSpaceGenericGrayGamma2_2"
}
public func CGColorSpaceCreateDeviceRGB() -> CGColorSpace { CGColorSpace(name: CGColorSpace.sRGB)! }
public func CGColorSpaceCreateDeviceGray() -> CGColorSpace { CGColorSpace(name: CGColorSpace.genericGrayGamma2_2)! }

public final class CGColor {
    private let parts: [CGFloat]
    public init(gray: CGFloat, alpha: CGFloat) { parts = [gray, alpha] }
    public init(red: CGFloat, green: CGFloat, blue: CGFloat, alpha: CGFloat) { parts = [red, green, blue, alpha] }
    public init(srgbRed red: CGFloat, green: CGFloat, blue: CGFloat, alpha: CGFloat) { parts = [red, green, blue, alpha] }
    public init?(colorSpace space: CGColorSpace, components: UnsafePointer<CGFloat>) {
        parts = [components[0], components[1], components[2], components[3]]
    }
    public var alpha: CGFloat { parts.last ?? 1 }
    public var components: [CGFloat]? { parts }
    public var numberOfComponents: Int { parts.count }
    public func copy(alpha: CGFloat) -> CGColor? {
        parts.count == 2 ? CGColor(gray: parts[0], alpha: alpha) : CGColor(red: parts[0], green: parts[1], blue: parts[2], alpha: alpha)
    }
    public static let black: CGColor = CGColor(gray: 0, alpha: 1)
    public static let white: CGColor = CGColor(gray: 1, alpha: 1)
    public static let clear: CGColor = CGColor(gray: 0, alpha: 0)
}

public final class CGImage {
    public var width: Int { fatalError() }
    public var height: Int { fatalError() }
    public func cropping(to rect: CGRect) -> CGImage? { fatalError() }
}

public final class CGDataConsumer {
    // A PDF is drawn on a phone only: in the tests no document can be written, and the code that
    // makes one takes the refusal its page documents.
    public init?(data: CFMutableData) { return nil }
    public init?(url: CFURL) { fatalError() }
}
public final class CGDataProvider {
    public init?(data: CFData) { fatalError() }
    public init?(url: CFURL) { fatalError() }
}

public enum CGLineCap: Int32, Sendable { case butt, round, square }
public enum CGLineJoin: Int32, Sendable { case miter, round, bevel }
public enum CGPathFillRule: Int, Sendable { case winding, evenOdd }
public enum CGInterpolationQuality: Int32, Sendable { case `default`, none, low, medium, high }
public enum CGTextDrawingMode: Int32, Sendable { case fill, stroke, fillStroke, invisible, fillClip, strokeClip, fillStrokeClip, clip }
public enum CGBlendMode: Int32, Sendable {
    case normal, multiply, screen, overlay, darken, lighten, colorDodge, colorBurn, softLight, hardLight, difference, exclusion,
         hue, saturation, color, luminosity, clear, copy, sourceIn, sourceOut, sourceAtop, destinationOver, destinationIn,
         destinationOut, destinationAtop, xor, plusDarker, plusLighter
}

public class CGPath {
    public func copy() -> CGPath? { fatalError() }
    public var boundingBox: CGRect { fatalError() }
    public var isEmpty: Bool { fatalError() }
    public var currentPoint: CGPoint { fatalError() }
    public func contains(_ point: CGPoint, using rule: CGPathFillRule = .winding, transform: CGAffineTransform = .identity) -> Bool { fatalError() }
}
public final class CGMutablePath: CGPath {
    public override init() { fatalError() }
    public func move(to point: CGPoint, transform: CGAffineTransform = .identity) { fatalError() }
    public func addLine(to point: CGPoint, transform: CGAffineTransform = .identity) { fatalError() }
    public func addLines(between points: [CGPoint], transform: CGAffineTransform = .identity) { fatalError() }
    public func addRect(_ rect: CGRect, transform: CGAffineTransform = .identity) { fatalError() }
    public func addEllipse(in rect: CGRect, transform: CGAffineTransform = .identity) { fatalError() }
    public func addCurve(to end: CGPoint, control1: CGPoint, control2: CGPoint, transform: CGAffineTransform = .identity) { fatalError() }
    public func addQuadCurve(to end: CGPoint, control: CGPoint, transform: CGAffineTransform = .identity) { fatalError() }
    public func closeSubpath() { fatalError() }
}

public final class CGContext {
    public init?(consumer: CGDataConsumer, mediaBox: UnsafePointer<CGRect>?, _ auxiliaryInfo: CFDictionary?) { fatalError() }
    public init?(data: UnsafeMutableRawPointer?, width: Int, height: Int, bitsPerComponent: Int, bytesPerRow: Int,
                 space: CGColorSpace, bitmapInfo: UInt32) { fatalError() }
    public func beginPDFPage(_ pageInfo: CFDictionary?) { fatalError() }
    public func endPDFPage() { fatalError() }
    public func closePDF() { fatalError() }
    public func beginPage(mediaBox: UnsafePointer<CGRect>?) { fatalError() }
    public func endPage() { fatalError() }
    public func flush() { fatalError() }
    public func saveGState() { fatalError() }
    public func restoreGState() { fatalError() }
    public func translateBy(x tx: CGFloat, y ty: CGFloat) { fatalError() }
    public func scaleBy(x sx: CGFloat, y sy: CGFloat) { fatalError() }
    public func rotate(by angle: CGFloat) { fatalError() }
    public func concatenate(_ transform: CGAffineTransform) { fatalError() }
    public var ctm: CGAffineTransform { fatalError() }
    public func setFillColor(_ color: CGColor) { fatalError() }
    public func setStrokeColor(_ color: CGColor) { fatalError() }
    public func setFillColor(gray: CGFloat, alpha: CGFloat) { fatalError() }
    public func setStrokeColor(gray: CGFloat, alpha: CGFloat) { fatalError() }
    public func setFillColor(red: CGFloat, green: CGFloat, blue: CGFloat, alpha: CGFloat) { fatalError() }
    public func setStrokeColor(red: CGFloat, green: CGFloat, blue: CGFloat, alpha: CGFloat) { fatalError() }
    public func setLineWidth(_ width: CGFloat) { fatalError() }
    public func setLineCap(_ cap: CGLineCap) { fatalError() }
    public func setLineJoin(_ join: CGLineJoin) { fatalError() }
    public func setLineDash(phase: CGFloat, lengths: [CGFloat]) { fatalError() }
    public func setAlpha(_ alpha: CGFloat) { fatalError() }
    public func setBlendMode(_ mode: CGBlendMode) { fatalError() }
    public func setShouldAntialias(_ shouldAntialias: Bool) { fatalError() }
    public var interpolationQuality: CGInterpolationQuality { get { fatalError() } set { fatalError() } }
    public var textPosition: CGPoint { get { fatalError() } set { fatalError() } }
    public var textMatrix: CGAffineTransform { get { fatalError() } set { fatalError() } }
    public func setTextDrawingMode(_ mode: CGTextDrawingMode) { fatalError() }
    public func beginPath() { fatalError() }
    public func move(to point: CGPoint) { fatalError() }
    public func addLine(to point: CGPoint) { fatalError() }
    public func addLines(between points: [CGPoint]) { fatalError() }
    public func addRect(_ rect: CGRect) { fatalError() }
    public func addEllipse(in rect: CGRect) { fatalError() }
    public func addPath(_ path: CGPath) { fatalError() }
    public func addCurve(to end: CGPoint, control1: CGPoint, control2: CGPoint) { fatalError() }
    public func addQuadCurve(to end: CGPoint, control: CGPoint) { fatalError() }
    public func addArc(center: CGPoint, radius: CGFloat, startAngle: CGFloat, endAngle: CGFloat, clockwise: Bool) { fatalError() }
    public func closePath() { fatalError() }
    public func strokePath() { fatalError() }
    public func fillPath(using rule: CGPathFillRule = .winding) { fatalError() }
    public func drawPath(using mode: CGPathDrawingMode) { fatalError() }
    public func fill(_ rect: CGRect) { fatalError() }
    public func fill(_ rects: [CGRect]) { fatalError() }
    public func stroke(_ rect: CGRect) { fatalError() }
    public func stroke(_ rect: CGRect, width: CGFloat) { fatalError() }
    public func fillEllipse(in rect: CGRect) { fatalError() }
    public func strokeEllipse(in rect: CGRect) { fatalError() }
    public func strokeLineSegments(between points: [CGPoint]) { fatalError() }
    public func clear(_ rect: CGRect) { fatalError() }
    public func clip(using rule: CGPathFillRule = .winding) { fatalError() }
    public func clip(to rect: CGRect) { fatalError() }
    public func clip(to rects: [CGRect]) { fatalError() }
    public func draw(_ image: CGImage, in rect: CGRect, byTiling: Bool = false) { fatalError() }
    public func makeImage() -> CGImage? { fatalError() }
    public var boundingBoxOfClipPath: CGRect { fatalError() }
}
public enum CGPathDrawingMode: Int32, Sendable { case fill, eoFill, stroke, fillStroke, eoFillStroke }
