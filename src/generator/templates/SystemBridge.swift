//
//  SystemBridge.swift
//  The parts of the app that touch the phone itself — the address book
//  and the calendar. Each asks the system for access the way the system
//  wants it asked; the sentences the person sees come from the app's
//  usage descriptions, not from here.
//

import Contacts
import ContactsUI
import EventKit
import SwiftUI
import UIKit

/// The system contact picker. A picked contact arrives as its fields by
/// role: firstName, lastName, name, organization, phone and email.
struct ContactPickerView: UIViewControllerRepresentable {
    var onPick: ([String: String]) -> Void

    func makeCoordinator() -> Coordinator {
        Coordinator(onPick: onPick)
    }

    func makeUIViewController(context: Context) -> CNContactPickerViewController {
        let picker = CNContactPickerViewController()
        picker.delegate = context.coordinator
        return picker
    }

    func updateUIViewController(_ controller: CNContactPickerViewController, context: Context) {}

    final class Coordinator: NSObject, CNContactPickerDelegate {
        let onPick: ([String: String]) -> Void

        init(onPick: @escaping ([String: String]) -> Void) {
            self.onPick = onPick
        }

        func contactPicker(_ picker: CNContactPickerViewController, didSelect contact: CNContact) {
            let name = [contact.givenName, contact.familyName].filter { !$0.isEmpty }.joined(separator: " ")
            onPick([
                "firstName": contact.givenName,
                "lastName": contact.familyName,
                "name": name,
                "organization": contact.organizationName,
                "phone": contact.phoneNumbers.first?.value.stringValue ?? "",
                "email": contact.emailAddresses.first.map { String($0.value) } ?? "",
            ])
        }
    }
}

/// Reading and writing the phone's calendar, in the texts the app's
/// columns hold: days as "yyyy-MM-dd", times as "HH:mm".
enum CalendarBridge {
    /// The moment of a day text and a loose time text; nil without a day.
    static func moment(day: String, time: String) -> Date? {
        let first = day.split(separator: " ").first.map(String.init) ?? ""
        let numbers = first.split(separator: "-", omittingEmptySubsequences: false).map { Int($0) }
        guard numbers.count == 3, let year = numbers[0], let month = numbers[1], let dayOfMonth = numbers[2] else {
            return nil
        }
        var parts = DateComponents()
        parts.year = year
        parts.month = month
        parts.day = dayOfMonth
        if let minutes = parseMinutes(time) {
            parts.hour = minutes / 60
            parts.minute = minutes % 60
        }
        return Calendar.current.date(from: parts)
    }

    static func clockText(_ date: Date) -> String {
        let parts = Calendar.current.dateComponents([.hour, .minute], from: date)
        return String(format: "%02d:%02d", parts.hour ?? 0, parts.minute ?? 0)
    }

    /// The one date form the app agrees on.
    static func isoDay(_ date: Date) -> String {
        let parts = Calendar.current.dateComponents([.year, .month, .day], from: date)
        return String(format: "%04d-%02d-%02d", parts.year ?? 0, parts.month ?? 0, parts.day ?? 0)
    }

    /// Adds one event to the default calendar; false when access is refused
    /// or the calendar would not keep it.
    @discardableResult
    static func addEvent(title: String, location: String, start: Date, end: Date? = nil) async -> Bool {
        let store = EKEventStore()
        guard (try? await store.requestFullAccessToEvents()) == true else { return false }
        let event = EKEvent(eventStore: store)
        event.title = title
        if !location.isEmpty { event.location = location }
        event.startDate = start
        event.endDate = end ?? start.addingTimeInterval(3600)
        event.calendar = store.defaultCalendarForNewEvents
        return (try? store.save(event, span: .thisEvent)) != nil
    }

    /// The events from the start of today for that many days, as rows by
    /// role; no rows when access is refused.
    static func loadEvents(days: Int = 90) async -> [[String: String]] {
        let store = EKEventStore()
        guard (try? await store.requestFullAccessToEvents()) == true else { return [] }
        let start = Calendar.current.startOfDay(for: Date())
        guard let end = Calendar.current.date(byAdding: .day, value: days, to: start) else { return [] }
        let predicate = store.predicateForEvents(withStart: start, end: end, calendars: nil)
        return store.events(matching: predicate).map { event in
            [
                "date": isoDay(event.startDate),
                "time": event.isAllDay ? "" : clockText(event.startDate),
                "end": event.isAllDay ? "" : clockText(event.endDate),
                "title": event.title ?? "",
                "location": event.location ?? "",
            ]
        }
    }

    /// Minutes after midnight of "9:30" or "0930"; nil for anything else.
    private static func parseMinutes(_ text: String) -> Int? {
        let trimmed = text.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return nil }
        let hour: Int, minute: Int
        let pieces = trimmed.split(separator: ":", omittingEmptySubsequences: false)
        if pieces.count == 2, let h = Int(pieces[0]), let m = Int(pieces[1]) {
            hour = h
            minute = m
        } else if trimmed.count == 4, let value = Int(trimmed) {
            hour = value / 100
            minute = value % 100
        } else {
            return nil
        }
        guard (0...23).contains(hour), (0...59).contains(minute) else { return nil }
        return hour * 60 + minute
    }
}
