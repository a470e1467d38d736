//
//  AppEvents.swift
//  {{projectName}}
//
//  What the system tells the app. Two of these have to be switched on
//  before they say anything, and the network sends no notification at
//  all, so it is watched here by hand.
//

import Foundation
import Combine
import Network
import UIKit

enum AppEvents {
    /// Called once, before the first screen. Without these two calls the
    /// notifications the root listens for are never sent.
    static func start() {
        UIDevice.current.beginGeneratingDeviceOrientationNotifications()
        UIDevice.current.isBatteryMonitoringEnabled = true
        AppReachability.shared.start()
    }
}

/// Is there a network. `NWPathMonitor` reports every change, including
/// the first one, so a flow hung on it hears the state it starts in.
final class AppReachability {
    static let shared = AppReachability()
    private let monitor = NWPathMonitor()
    private let subject = PassthroughSubject<Bool, Never>()
    private var last: Bool?
{{#networkChanges}}

    var changes: AnyPublisher<Bool, Never> { subject.eraseToAnyPublisher() }
{{/networkChanges}}

    func start() {
        monitor.pathUpdateHandler = { [weak self] path in
            let online = path.status == .satisfied
            guard let self, self.last != online else { return }
            // The first report is the *state*, not a change: the monitor
            // sends it as soon as it starts. Keep it as the starting point
            // and say nothing, or every launch would tell the app that the
            // network just changed.
            let first = self.last == nil
            self.last = online
            guard !first else { return }
            DispatchQueue.main.async { self.subject.send(online) }
        }
        monitor.start(queue: DispatchQueue(label: "reachability"))
    }
{{#online}}

    var isOnline: Bool {
        last ?? (monitor.currentPath.status == .satisfied)
    }
{{/online}}
}
