//
//  Tracked.swift
//
// The values of the app model, and those of the small holders the
// database, the variables and the settings keep theirs in, are watched
// through Tracked: SwiftUI redraws what read a value when it changes,
// as it does for an @Observable class.
//
// Why: The observation macro writes the same accessors into a
//   class for each of its values and reads the whole class again
//   for each; with a screen's state for every screen, that was
//   the slowest part of the app to compile.
//
// Careful: Declare a new stored value of such a class with
//   @Tracked and a starting value, or SwiftUI does not see it
//   change.
//

import Observation

protocol Tracking: AnyObject, Observable {
    var tracker: ObservationRegistrar { get }
}

@propertyWrapper
struct Tracked<Value> {
    private var stored: Value

    init(wrappedValue: Value) {
        stored = wrappedValue
    }

    @available(*, unavailable, message: "Tracked values live in a Tracking class")
    var wrappedValue: Value {
        get { fatalError() }
        set { fatalError() }
    }

    /// The value as its owner reads and writes it, each read and change told to the owner's tracker.
    /// A change in place (a row appended, a field of a screen's state set) goes through _modify,
    /// which lends the stored value instead of copying it.
    static subscript<Owner: Tracking>(
        _enclosingInstance owner: Owner,
        wrapped wrapped: ReferenceWritableKeyPath<Owner, Value>,
        storage storage: ReferenceWritableKeyPath<Owner, Tracked<Value>>
    ) -> Value {
        get {
            owner.tracker.access(owner, keyPath: wrapped)
            return owner[keyPath: storage].stored
        }
        set {
            owner.tracker.withMutation(of: owner, keyPath: wrapped) { owner[keyPath: storage].stored = newValue }
        }
        _modify {
            owner.tracker.access(owner, keyPath: wrapped)
            owner.tracker.willSet(owner, keyPath: wrapped)
            defer { owner.tracker.didSet(owner, keyPath: wrapped) }
            yield &owner[keyPath: storage].stored
        }
    }
}
