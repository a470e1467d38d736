// System sounds.
@_exported import FoundationOnApple

public typealias SystemSoundID = UInt32
// A sound is heard on a phone only: in the tests it plays nowhere.
public func AudioServicesPlaySystemSound(_ inSystemSoundID: SystemSoundID) {}
public func AudioServicesPlayAlertSound(_ inSystemSoundID: SystemSoundID) { fatalError() }
public let kSystemSoundID_Vibrate: SystemSoundID = 4095
