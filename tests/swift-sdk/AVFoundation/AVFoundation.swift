// AVFoundation as the exported camera board and speech use it: capture, speech synthesis, the
// audio session and the audio engine.
@_exported import FoundationOnApple
@_exported import CoreMedia
@_exported import CoreGraphics
import UIKit

public struct AVMediaType: Hashable, Sendable {
    public init(_ rawValue: String) { fatalError() }
    public static let video = AVMediaType("vide")
    public static let audio = AVMediaType("soun")
}
public enum AVAuthorizationStatus: Int, Sendable { case notDetermined, restricted, denied, authorized }

open class AVCaptureDevice: NSObject, @unchecked Sendable {
    public enum Position: Int, Sendable { case unspecified, back, front }
    public struct DeviceType: Hashable, Sendable {
        public init(rawValue: String) { fatalError() }
        public static let builtInWideAngleCamera = DeviceType(rawValue: "AVCaptureDeviceTypeBuiltInWideAngleCamera")
        public static let builtInDualCamera = DeviceType(rawValue: "AVCaptureDeviceTypeBuiltInDualCamera")
        public static let builtInMicrophone = DeviceType(rawValue: "AVCaptureDeviceTypeBuiltInMicrophone")
    }
    public enum TorchMode: Int, Sendable { case off, on, auto }
    public enum FlashMode: Int, Sendable { case off, on, auto }
    open class func `default`(for mediaType: AVMediaType) -> AVCaptureDevice? { fatalError() }
    open class func `default`(_ deviceType: AVCaptureDevice.DeviceType, for mediaType: AVMediaType?, position: AVCaptureDevice.Position) -> AVCaptureDevice? { fatalError() }
    open class func authorizationStatus(for mediaType: AVMediaType) -> AVAuthorizationStatus { fatalError() }
    open class func requestAccess(for mediaType: AVMediaType, completionHandler handler: @escaping @Sendable (Bool) -> Void) { fatalError() }
    open class func requestAccess(for mediaType: AVMediaType) async -> Bool { fatalError() }
    open var position: AVCaptureDevice.Position { fatalError() }
    open var hasTorch: Bool { fatalError() }
    open var isTorchAvailable: Bool { fatalError() }
    open var torchMode: AVCaptureDevice.TorchMode { get { fatalError() } set { fatalError() } }
    open func isTorchModeSupported(_ torchMode: AVCaptureDevice.TorchMode) -> Bool { fatalError() }
    open func lockForConfiguration() throws { fatalError() }
    open func unlockForConfiguration() { fatalError() }
}
open class AVCaptureInput: NSObject {}
open class AVCaptureDeviceInput: AVCaptureInput {
    public init(device: AVCaptureDevice) throws { fatalError() }
    open var device: AVCaptureDevice { fatalError() }
}
open class AVCaptureOutput: NSObject {
    open func connection(with mediaType: AVMediaType) -> AVCaptureConnection? { fatalError() }
    open var connections: [AVCaptureConnection] { fatalError() }
}
open class AVCaptureConnection: NSObject {
    open var isEnabled: Bool { get { fatalError() } set { fatalError() } }
    open var videoRotationAngle: CGFloat { get { fatalError() } set { fatalError() } }
    open func isVideoRotationAngleSupported(_ videoRotationAngle: CGFloat) -> Bool { fatalError() }
    open var isVideoMirrored: Bool { get { fatalError() } set { fatalError() } }
}
public protocol AVCaptureVideoDataOutputSampleBufferDelegate: NSObjectProtocol {
    func captureOutput(_ output: AVCaptureOutput, didOutput sampleBuffer: CMSampleBuffer, from connection: AVCaptureConnection)
    func captureOutput(_ output: AVCaptureOutput, didDrop sampleBuffer: CMSampleBuffer, from connection: AVCaptureConnection)
}
extension AVCaptureVideoDataOutputSampleBufferDelegate {
    public func captureOutput(_ output: AVCaptureOutput, didOutput sampleBuffer: CMSampleBuffer, from connection: AVCaptureConnection) {}
    public func captureOutput(_ output: AVCaptureOutput, didDrop sampleBuffer: CMSampleBuffer, from connection: AVCaptureConnection) {}
}
open class AVCaptureVideoDataOutput: AVCaptureOutput {
    public override init() { fatalError() }
    open var alwaysDiscardsLateVideoFrames: Bool { get { fatalError() } set { fatalError() } }
    open var videoSettings: [String: Any]! { get { fatalError() } set { fatalError() } }
    open func setSampleBufferDelegate(_ sampleBufferDelegate: (any AVCaptureVideoDataOutputSampleBufferDelegate)?, queue sampleBufferCallbackQueue: DispatchQueue?) { fatalError() }
}
open class AVCapturePhoto: NSObject {
    open func fileDataRepresentation() -> Data? { fatalError() }
    open var timestamp: CMTime { fatalError() }
}
open class AVCapturePhotoSettings: NSObject {
    public override init() { fatalError() }
    open var flashMode: AVCaptureDevice.FlashMode { get { fatalError() } set { fatalError() } }
}
open class AVCaptureResolvedPhotoSettings: NSObject, @unchecked Sendable {
    open var uniqueID: Int64 { fatalError() }
    open var expectedPhotoCount: Int { fatalError() }
}
// The photo capture delegate's methods are optional: each has an implementation that does nothing.
public protocol AVCapturePhotoCaptureDelegate: NSObjectProtocol {
    func photoOutput(_ output: AVCapturePhotoOutput, willBeginCaptureFor resolvedSettings: AVCaptureResolvedPhotoSettings)
    func photoOutput(_ output: AVCapturePhotoOutput, willCapturePhotoFor resolvedSettings: AVCaptureResolvedPhotoSettings)
    func photoOutput(_ output: AVCapturePhotoOutput, didCapturePhotoFor resolvedSettings: AVCaptureResolvedPhotoSettings)
    func photoOutput(_ output: AVCapturePhotoOutput, didFinishProcessingPhoto photo: AVCapturePhoto, error: (any Error)?)
    func photoOutput(_ output: AVCapturePhotoOutput, didFinishRecordingLivePhotoMovieForEventualFileAt outputFileURL: URL,
                     resolvedSettings: AVCaptureResolvedPhotoSettings)
    func photoOutput(_ output: AVCapturePhotoOutput, didFinishProcessingLivePhotoToMovieFileAt outputFileURL: URL, duration: CMTime,
                     photoDisplayTime: CMTime, resolvedSettings: AVCaptureResolvedPhotoSettings, error: (any Error)?)
    func photoOutput(_ output: AVCapturePhotoOutput, didFinishCaptureFor resolvedSettings: AVCaptureResolvedPhotoSettings, error: (any Error)?)
}
extension AVCapturePhotoCaptureDelegate {
    public func photoOutput(_ output: AVCapturePhotoOutput, willBeginCaptureFor resolvedSettings: AVCaptureResolvedPhotoSettings) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, willCapturePhotoFor resolvedSettings: AVCaptureResolvedPhotoSettings) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, didCapturePhotoFor resolvedSettings: AVCaptureResolvedPhotoSettings) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, didFinishProcessingPhoto photo: AVCapturePhoto, error: (any Error)?) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, didFinishRecordingLivePhotoMovieForEventualFileAt outputFileURL: URL,
                     resolvedSettings: AVCaptureResolvedPhotoSettings) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, didFinishProcessingLivePhotoToMovieFileAt outputFileURL: URL, duration: CMTime,
                     photoDisplayTime: CMTime, resolvedSettings: AVCaptureResolvedPhotoSettings, error: (any Error)?) {}
    public func photoOutput(_ output: AVCapturePhotoOutput, didFinishCaptureFor resolvedSettings: AVCaptureResolvedPhotoSettings, error: (any Error)?) {}
}
open class AVCapturePhotoOutput: AVCaptureOutput {
    public override init() { fatalError() }
    open func capturePhoto(with settings: AVCapturePhotoSettings, delegate: any AVCapturePhotoCaptureDelegate) { fatalError() }
}
open class AVCaptureSession: NSObject, @unchecked Sendable {
    public struct Preset: Hashable, Sendable {
        public init(rawValue: String) { fatalError() }
        public static let high = Preset(rawValue: "AVCaptureSessionPresetHigh")
        public static let medium = Preset(rawValue: "AVCaptureSessionPresetMedium")
        public static let photo = Preset(rawValue: "AVCaptureSessionPresetPhoto")
    }
    public override init() { fatalError() }
    open var sessionPreset: AVCaptureSession.Preset { get { fatalError() } set { fatalError() } }
    open var isRunning: Bool { fatalError() }
    open var inputs: [AVCaptureInput] { fatalError() }
    open var outputs: [AVCaptureOutput] { fatalError() }
    open func canAddInput(_ input: AVCaptureInput) -> Bool { fatalError() }
    open func addInput(_ input: AVCaptureInput) { fatalError() }
    open func removeInput(_ input: AVCaptureInput) { fatalError() }
    open func canAddOutput(_ output: AVCaptureOutput) -> Bool { fatalError() }
    open func addOutput(_ output: AVCaptureOutput) { fatalError() }
    open func beginConfiguration() { fatalError() }
    open func commitConfiguration() { fatalError() }
    open func startRunning() { fatalError() }
    open func stopRunning() { fatalError() }
}
public struct AVLayerVideoGravity: Hashable, Sendable {
    public init(rawValue: String) { fatalError() }
    public static let resizeAspect = AVLayerVideoGravity(rawValue: "AVLayerVideoGravityResizeAspect")
    public static let resizeAspectFill = AVLayerVideoGravity(rawValue: "AVLayerVideoGravityResizeAspectFill")
    public static let resize = AVLayerVideoGravity(rawValue: "AVLayerVideoGravityResize")
}
open class AVCaptureVideoPreviewLayer: CALayer {
    public override init() { fatalError() }
    public init(session: AVCaptureSession) { fatalError() }
    open var session: AVCaptureSession? { get { fatalError() } set { fatalError() } }
    open var videoGravity: AVLayerVideoGravity { get { fatalError() } set { fatalError() } }
}

// Speech synthesis.
open class AVSpeechSynthesisVoice: NSObject, @unchecked Sendable {
    public init?(language languageCode: String?) { fatalError() }
    public init?(identifier: String) { fatalError() }
    open class func speechVoices() -> [AVSpeechSynthesisVoice] { fatalError() }
    open class func currentLanguageCode() -> String { fatalError() }
    open var language: String { fatalError() }
    open var identifier: String { fatalError() }
    open var name: String { fatalError() }
}
open class AVSpeechUtterance: NSObject, @unchecked Sendable {
    public init(string: String) { fatalError() }
    open var speechString: String { fatalError() }
    open var voice: AVSpeechSynthesisVoice? { get { fatalError() } set { fatalError() } }
    open var rate: Float { get { fatalError() } set { fatalError() } }
    open var pitchMultiplier: Float { get { fatalError() } set { fatalError() } }
    open var volume: Float { get { fatalError() } set { fatalError() } }
}
public let AVSpeechUtteranceDefaultSpeechRate: Float = 0.5
public enum AVSpeechBoundary: Int, Sendable { case immediate, word }
open class AVSpeechSynthesizer: NSObject {
    public override init() { fatalError() }
    open var isSpeaking: Bool { fatalError() }
    open var isPaused: Bool { fatalError() }
    open func speak(_ utterance: AVSpeechUtterance) { fatalError() }
    open func stopSpeaking(at boundary: AVSpeechBoundary) -> Bool { fatalError() }
    open func pauseSpeaking(at boundary: AVSpeechBoundary) -> Bool { fatalError() }
}

// The audio session and engine.
open class AVAudioSession: NSObject, @unchecked Sendable {
    public struct Category: Hashable, Sendable {
        public init(rawValue: String) { fatalError() }
        public static let ambient = Category(rawValue: "AVAudioSessionCategoryAmbient")
        public static let playback = Category(rawValue: "AVAudioSessionCategoryPlayback")
        public static let record = Category(rawValue: "AVAudioSessionCategoryRecord")
        public static let playAndRecord = Category(rawValue: "AVAudioSessionCategoryPlayAndRecord")
    }
    public struct Mode: Hashable, Sendable {
        public init(rawValue: String) { fatalError() }
        public static let `default` = Mode(rawValue: "AVAudioSessionModeDefault")
        public static let measurement = Mode(rawValue: "AVAudioSessionModeMeasurement")
        public static let spokenAudio = Mode(rawValue: "AVAudioSessionModeSpokenAudio")
    }
    public struct CategoryOptions: OptionSet, Sendable {
        public let rawValue: UInt
        public init(rawValue: UInt) { self.rawValue = rawValue }
        public static let mixWithOthers = CategoryOptions(rawValue: 1)
        public static let duckOthers = CategoryOptions(rawValue: 2)
    }
    public struct SetActiveOptions: OptionSet, Sendable {
        public let rawValue: UInt
        public init(rawValue: UInt) { self.rawValue = rawValue }
        public static let notifyOthersOnDeactivation = SetActiveOptions(rawValue: 1)
    }
    open class func sharedInstance() -> AVAudioSession { fatalError() }
    open func setCategory(_ category: AVAudioSession.Category) throws { fatalError() }
    open func setCategory(_ category: AVAudioSession.Category, mode: AVAudioSession.Mode, options: AVAudioSession.CategoryOptions = []) throws { fatalError() }
    open func setActive(_ active: Bool, options: AVAudioSession.SetActiveOptions = []) throws { fatalError() }
}
open class AVAudioFormat: NSObject, @unchecked Sendable {
    open var sampleRate: Double { fatalError() }
    open var channelCount: UInt32 { fatalError() }
}
open class AVAudioBuffer: NSObject, @unchecked Sendable {
    open var format: AVAudioFormat { fatalError() }
}
open class AVAudioPCMBuffer: AVAudioBuffer, @unchecked Sendable {
    open var frameLength: UInt32 { get { fatalError() } set { fatalError() } }
}
open class AVAudioTime: NSObject, @unchecked Sendable {}
public typealias AVAudioNodeBus = Int
public typealias AVAudioFrameCount = UInt32
public typealias AVAudioNodeTapBlock = @Sendable (AVAudioPCMBuffer, AVAudioTime) -> Void
open class AVAudioNode: NSObject {
    open func installTap(onBus bus: AVAudioNodeBus, bufferSize: AVAudioFrameCount, format: AVAudioFormat?, block tapBlock: @escaping AVAudioNodeTapBlock) { fatalError() }
    open func removeTap(onBus bus: AVAudioNodeBus) { fatalError() }
    open func outputFormat(forBus bus: AVAudioNodeBus) -> AVAudioFormat { fatalError() }
    open func inputFormat(forBus bus: AVAudioNodeBus) -> AVAudioFormat { fatalError() }
}
open class AVAudioIONode: AVAudioNode {}
open class AVAudioInputNode: AVAudioIONode {}
open class AVAudioOutputNode: AVAudioIONode {}
open class AVAudioMixerNode: AVAudioNode {}
open class AVAudioEngine: NSObject {
    public override init() { fatalError() }
    open var inputNode: AVAudioInputNode { fatalError() }
    open var outputNode: AVAudioOutputNode { fatalError() }
    open var mainMixerNode: AVAudioMixerNode { fatalError() }
    open var isRunning: Bool { fatalError() }
    open func prepare() { fatalError() }
    open func start() throws { fatalError() }
    open func pause() { fatalError() }
    open func stop() { fatalError() }
}

// A player of a sound file or of sound data (AVFAudio, which AVFoundation brings in).
open class AVAudioPlayer: NSObject {
    public init(contentsOf url: URL) throws { fatalError() }
    public init(contentsOf url: URL, fileTypeHint utiString: String?) throws { fatalError() }
    public init(data: Data) throws { fatalError() }
    public init(data: Data, fileTypeHint utiString: String?) throws { fatalError() }
    @discardableResult open func prepareToPlay() -> Bool { fatalError() }
    @discardableResult open func play() -> Bool { fatalError() }
    @discardableResult open func play(atTime time: TimeInterval) -> Bool { fatalError() }
    open func pause() { fatalError() }
    open func stop() { fatalError() }
    open var isPlaying: Bool { fatalError() }
    open var duration: TimeInterval { fatalError() }
    open var url: URL? { fatalError() }
    open var data: Data? { fatalError() }
    open var volume: Float { get { fatalError() } set { fatalError() } }
    open var pan: Float { get { fatalError() } set { fatalError() } }
    open var enableRate: Bool { get { fatalError() } set { fatalError() } }
    open var rate: Float { get { fatalError() } set { fatalError() } }
    open var currentTime: TimeInterval { get { fatalError() } set { fatalError() } }
    open var numberOfLoops: Int { get { fatalError() } set { fatalError() } }
    weak open var delegate: (any AVAudioPlayerDelegate)? { get { fatalError() } set { fatalError() } }
}
// Its delegate's methods are optional: each has an implementation that does nothing.
public protocol AVAudioPlayerDelegate: NSObjectProtocol {
    func audioPlayerDidFinishPlaying(_ player: AVAudioPlayer, successfully flag: Bool)
    func audioPlayerDecodeErrorDidOccur(_ player: AVAudioPlayer, error: (any Error)?)
}
extension AVAudioPlayerDelegate {
    public func audioPlayerDidFinishPlaying(_ player: AVAudioPlayer, successfully flag: Bool) {}
    public func audioPlayerDecodeErrorDidOccur(_ player: AVAudioPlayer, error: (any Error)?) {}
}
