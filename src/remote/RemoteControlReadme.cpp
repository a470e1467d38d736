/*
 * Holds the whole command reference for script writers as one fixed text and hands it out by const
 * reference. The text is a literal, with nothing in it derived from the command handlers, so a
 * command, key or default that changes elsewhere has to be changed here by hand as well. The code
 * only supplies the text; putting it into a file is left to the caller.
 */
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"

namespace kv {

// The command reference left beside the folders for whoever writes the client.
const QString& RemoteControl::readmeText()
{
    // The static local is built on the first call, and each later call returns the same string
    // without decoding it again. The raw literal lets the JSON samples keep their quotes
    // unescaped; it ends only at a closing parenthesis followed by ~ and a quote, so that sequence
    // must not occur in the text. Escapes such as \n are not translated inside it, and line breaks
    // and indentation reach the reader as typed. The title follows the opening parenthesis
    // directly, as a line break there would put an empty line first. fromUtf8 is needed for the
    // dashes and ellipses, which are not ASCII.
    static const QString text = QString::fromUtf8(R"~(Kelvaster Zoruri — Remote Control

Drop a JSON command into  in/<anything>.json
Read the answer from      out/<same name>.json

  { "cmd": "state" }
  { "cmd": "window" }      (opens a project window when none is open; needs no project)
  { "cmd": "select", "name": "ButtonSave" }
  { "cmd": "set", "name": "ButtonSave", "property": "caption", "value": "Save" }
  { "cmd": "action", "name": "ButtonSave", "trigger": "Tapped",
    "verb": "SaveRecord", "table": "Contacts" }
  { "cmd": "step", "name": "ButtonSave", "verb": "DismissModal" }
  { "cmd": "condition", "name": "ButtonSave", "step": 0,
    "subject": "TextFieldName", "test": "IsNotEmpty" }
  { "cmd": "mode", "value": "preview" }
  { "cmd": "tap", "name": "ButtonSave" }
  { "cmd": "table", "name": "Contacts",
    "source": { "kind": "Web", "url": "https://…", "recordsPath": "data.items" } }
  { "cmd": "fetch", "name": "Contacts" }
  { "cmd": "readout", "name": "ButtonSave" }
  { "cmd": "screenshot" }
  { "cmd": "devices" }
  { "cmd": "sizes" }
  { "cmd": "data", "value": "500 Rows" }
  { "cmd": "device", "value": "iPhone 17 Pro" }
  { "cmd": "sheet", "value": "app", "tab": "Settings" }   (also: data / modules / new / ai / none)
  { "cmd": "duplicateScreen", "name": "ScreenContactDetail" }
  { "cmd": "reloadSample" }
  { "cmd": "run", "device": "iPhone 17 Pro", "runtime": "iOS 26.3" }
  { "cmd": "screenshot", "target": "phone", "name": "phone.png" }
  { "cmd": "navigator" }
  { "cmd": "areas" }
  { "cmd": "area", "name": "Sales" }   (while previewing; "out" comes back)
  { "cmd": "folder", "action": "add", "name": "Onboarding" }
  { "cmd": "folder", "action": "move", "name": "Onboarding",
    "screen": "ScreenWelcome" }
  { "cmd": "sidebar", "value": "Palette" }
  { "cmd": "reports" }
  { "cmd": "export", "to": "/tmp/out" }
  { "cmd": "design", "prompt": "a visit log for a care service" }
  { "cmd": "design", "file": "/tmp/plan.json", "show": true }   (replay through the window)
  { "cmd": "export", "to": "/tmp/out", "build": true }            (then xcodebuild it — the honest check)
  { "cmd": "design", "prompt": "…", "session": true }           (the streamed round, through the window; poll designstate)
  { "cmd": "design", "refine": "add a photo to each visit", "session": true }   (round two on the held plan)
  { "cmd": "designstate" }
  { "cmd": "screenshot", "window": "ai" }        (also "wire" for the board)
  { "cmd": "ask", "text": "Warum ist die Liste leer?" }         (the twin: answered from trace and state; "rules": true keeps the model out)
  { "cmd": "paper", "file": "/tmp/note.png", "adopt": true }     (a photographed form into a project; "model": false for rules only)
  { "cmd": "flow", "name": "ButtonSave", "trigger": "Tapped" }  (the Wire board; "close": true takes it down)
      "step": n picks a node, "steps": [n,n] several, "screen": true draws the whole screen
  { "cmd": "walk", "name": "ButtonSave", "trigger": "Tapped", "to": 3 }   ("forward"/"back", or "stop": true)
  { "cmd": "makemodule", "name": "SaveAndClose" }                (the picked nodes become a module)
  { "cmd": "board" }                                             (what Wire has picked: nodes, cable, walk)
  { "cmd": "appevent", "name": "PutAway" }                        (what happens to the app; answers what it now says)
  { "cmd": "live", "device": "iPhone 17 Pro" }                    (every edit goes to the phone; "off": true stops)
  { "cmd": "livestate" }                                          (is it on, and how many pushes)
      "do": "delete" | "duplicate" | "deselect", "cable": "<id>"  — the keys, for a script
  { "cmd": "step", "name": "Map1", "trigger": "Shown", "verb": "Branch" }
  { "cmd": "step", "name": "Map1", "trigger": "Shown", "verb": "PlayHaptic", "into": "yes" }   (into a branch's arm)
  { "cmd": "alert", "button": "Discard" }                       (presses a modal dialog a person left up; ping reports "modal")
  { "cmd": "tests" }                                            (runs every test, answers each verdict — as the Tests tab's Run All)
  { "cmd": "addtest", "text": "tap Add, type Ada into Name, tap Save Contact, then the list shows Ada" }
  { "cmd": "removetest", "index": 0 }
      designs with AI — costs real money, needs a key in Settings.
      Add "adopt": true to make it the open project.
  { "cmd": "script", "commands": [ … ] }

The examples above are the common ones. The full set is whatever the
switch in `run` handles — selection and editing (select, add, delete,
move, rename, wire, step, condition), navigation (screen, tab, screens,
objects, inspect), history (undo, redo, dirty), sheets (datasheet,
modules, module, extract, openmodules), and the plumbing (ping,
simulators, activate, reload). Anything unknown answers with an error,
so probing is safe.

Every command answers { "ok": true, "result": … } or { "ok": false, "error": … }.

"devices" lists simulators and any real iPhone paired with this computer;
"run" takes either. On a real phone it needs a player signed for your
team, and the phone unlocked.

"sizes" is the other list: the thirteen iPhone screens the canvas can
draw, with points, pixels and which phones share each one. "device"
picks one by any name a phone goes by ("iPhone 17 Pro", "16pro", "SE")
or by its points ("402x874"), and adds it to the project.

"screenshot" photographs the designer's own window. Pass
"target": "phone" for a picture of the app running on the simulator.

To drive the app on the phone itself, use ./kelvaphone.sh — the player
answers the same way through its own Documents/Remote folder, on a
simulator and on a real phone alike. It also has "trace" (what actually
ran), "screenshot" (the player photographs itself, the only way to see
a real phone) and "report" (all of it at once).

"step" takes "into" to put a card inside a step that holds steps:
"yes"/"no" for a branch's arms, "loop" for a For Each Row's body,
"case" for a Depending On's arms (verb "WhenValue"), "arm" for one of
those arms' own steps. "holder" picks which one when a flow has
several; without it the last one wins.

"condition" takes `"variable": "Seen"` instead of `"subject"` when the
guard is about a variable rather than a control on the screen.

"variable" is the app's and the screens' own values:
{"cmd":"variable","action":"list"} — every one with its type and scope;
"add" (with "name", "type", "screen" for a screen's own, "starts",
"remember"), "set" (the same fields, plus "to" to rename and "places"),
and "remove". A variable is otherwise made by clicking, and clicking is
the one thing a script here may not do.

"reports" is the arrow the other way: it fetches what the phone wrote —
by hand, by holding two fingers on the player — and puts it in the
Console with the picture and the steps.

"run" boots the device, installs the player and hands it the project.
It answers once the app is actually up, which on a cold device is the
better part of a minute — the designer stays usable meanwhile. A
"script" containing a run waits for it too.)~");
    // The reference points at the static string, so it stays valid after the call and until static
    // objects are destroyed at program exit; a caller that needs a changed text must work on a
    // copy. The text ends right after its last full stop, with no line break, so anything appended
    // to it would continue on that same line unless a break is added first.
    return text;
}

} // namespace kv
