//
//  Variables.swift
//  Named places the app keeps a value while it runs.
//
//  Not settings — a setting is the person's choice and lives on a
//  settings screen. A variable is the app talking to itself: a screen's
//  own variables start over when it is left, a module's own ones when
//  the module starts, and only the variables marked as to be
//  remembered outlive the run.
//

import Foundation
import Observation

@Observable
final class Variables {
    {{members}}
}
{{holders}}

