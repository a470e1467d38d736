// Vision as the exported camera board uses it.
@_exported import FoundationOnApple
@_exported import CoreGraphics
@_exported import CoreVideo
@_exported import CoreML

open class VNObservation: NSObject, @unchecked Sendable {
    open var uuid: UUID { fatalError() }
    open var confidence: Float { fatalError() }
}
open class VNDetectedObjectObservation: VNObservation, @unchecked Sendable {
    open var boundingBox: CGRect { fatalError() }
}
open class VNRectangleObservation: VNDetectedObjectObservation, @unchecked Sendable {}
open class VNFaceObservation: VNDetectedObjectObservation, @unchecked Sendable {}
open class VNClassificationObservation: VNObservation, @unchecked Sendable {
    open var identifier: String { fatalError() }
}
open class VNRecognizedObjectObservation: VNDetectedObjectObservation, @unchecked Sendable {
    open var labels: [VNClassificationObservation] { fatalError() }
}
open class VNRecognizedText: NSObject, @unchecked Sendable {
    open var string: String { fatalError() }
    open var confidence: Float { fatalError() }
}
open class VNRecognizedTextObservation: VNRectangleObservation, @unchecked Sendable {
    open func topCandidates(_ maxCandidateCount: Int) -> [VNRecognizedText] { fatalError() }
}
public struct VNBarcodeSymbology: Hashable, Sendable {
    public init(rawValue: String) { fatalError() }
    public static let qr = VNBarcodeSymbology(rawValue: "VNBarcodeSymbologyQR")
    public static let ean13 = VNBarcodeSymbology(rawValue: "VNBarcodeSymbologyEAN13")
    public static let code128 = VNBarcodeSymbology(rawValue: "VNBarcodeSymbologyCode128")
}
open class VNBarcodeObservation: VNRectangleObservation, @unchecked Sendable {
    open var symbology: VNBarcodeSymbology { fatalError() }
    open var payloadStringValue: String? { fatalError() }
}
public typealias VNRequestCompletionHandler = @Sendable (VNRequest, (any Error)?) -> Void
open class VNRequest: NSObject, @unchecked Sendable {
    public override init() { fatalError() }
    public init(completionHandler: VNRequestCompletionHandler?) { fatalError() }
    open var usesCPUOnly: Bool { get { fatalError() } set { fatalError() } }
}
open class VNImageBasedRequest: VNRequest, @unchecked Sendable {
    open var regionOfInterest: CGRect { get { fatalError() } set { fatalError() } }
}
open class VNDetectBarcodesRequest: VNImageBasedRequest, @unchecked Sendable {
    open var symbologies: [VNBarcodeSymbology] { get { fatalError() } set { fatalError() } }
}
public enum VNRequestTextRecognitionLevel: Int, Sendable { case accurate, fast }
open class VNRecognizeTextRequest: VNImageBasedRequest, @unchecked Sendable {
    open var recognitionLevel: VNRequestTextRecognitionLevel { get { fatalError() } set { fatalError() } }
    open var recognitionLanguages: [String] { get { fatalError() } set { fatalError() } }
    open var usesLanguageCorrection: Bool { get { fatalError() } set { fatalError() } }
}
open class VNClassifyImageRequest: VNImageBasedRequest, @unchecked Sendable {
}
open class VNDetectDocumentSegmentationRequest: VNImageBasedRequest, @unchecked Sendable {
}
open class VNDetectFaceRectanglesRequest: VNImageBasedRequest, @unchecked Sendable {
}
open class VNCoreMLModel: NSObject, @unchecked Sendable {
    public init(for model: MLModel) throws { fatalError() }
}
open class VNCoreMLRequest: VNImageBasedRequest, @unchecked Sendable {
    public init(model: VNCoreMLModel) { fatalError() }
    public init(model: VNCoreMLModel, completionHandler: VNRequestCompletionHandler? = nil) { fatalError() }
    open var imageCropAndScaleOption: VNImageCropAndScaleOption { get { fatalError() } set { fatalError() } }
}
public enum VNImageCropAndScaleOption: UInt, Sendable { case centerCrop, scaleFit, scaleFill, scaleFitRotate90CCW = 0x101, scaleFillRotate90CCW = 0x102 }
public enum CGImagePropertyOrientation: UInt32, Sendable { case up = 1, upMirrored, down, downMirrored, leftMirrored, right, rightMirrored, left }
open class VNImageRequestHandler: NSObject {
    public init(cvPixelBuffer pixelBuffer: CVPixelBuffer, orientation: CGImagePropertyOrientation, options: [VNImageOption: Any] = [:]) { fatalError() }
    public init(cvPixelBuffer pixelBuffer: CVPixelBuffer, options: [VNImageOption: Any] = [:]) { fatalError() }
    public init(cgImage image: CGImage, options: [VNImageOption: Any] = [:]) { fatalError() }
    public init(cgImage image: CGImage, orientation: CGImagePropertyOrientation, options: [VNImageOption: Any] = [:]) { fatalError() }
    public init(data imageData: Data, options: [VNImageOption: Any] = [:]) { fatalError() }
    open func perform(_ requests: [VNRequest]) throws { fatalError() }
}
public struct VNImageOption: Hashable, Sendable {
    public init(rawValue: String) { fatalError() }
}

// Each request reports the observations of its own kind, as Objective-C's generics give them.
public protocol VNRequestResults: VNRequest {}
extension VNRequest: VNRequestResults {}
extension VNRequestResults {
    public var results: [VNObservation]? { fatalError() }
}
extension VNDetectBarcodesRequest {
    public var results: [VNBarcodeObservation]? { fatalError() }
}
extension VNRecognizeTextRequest {
    public var results: [VNRecognizedTextObservation]? { fatalError() }
}
extension VNClassifyImageRequest {
    public var results: [VNClassificationObservation]? { fatalError() }
}
extension VNDetectDocumentSegmentationRequest {
    public var results: [VNRectangleObservation]? { fatalError() }
}
extension VNDetectFaceRectanglesRequest {
    public var results: [VNFaceObservation]? { fatalError() }
}
