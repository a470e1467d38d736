#!/usr/bin/env node
// Parses every Swift file under the folders given with the tree-sitter Swift grammar and reports
// each error node as "<file>:<line>: <text of the line>". Exits 1 when any error is reported,
// 2 when the grammar cannot be loaded.
//
// The grammar does not know all of Swift: the constructs listed in `grammarGaps` below are valid
// Swift that it rejects. A file with errors is parsed again with those constructs rewritten into
// equivalents the grammar knows, and only the errors left are reported. Each gap has a two-line
// fixture in gaps/ that shows the grammar rejecting it; `--gaps` checks that every fixture is still
// rejected and passes once rewritten, so a gap the grammar has since learned is noticed and removed.
'use strict';

const fs = require('fs');
const path = require('path');

let Parser, Swift;
try {
  Parser = require('tree-sitter');
  Swift = require('tree-sitter-swift');
} catch (error) {
  console.error('The tree-sitter Swift grammar is not installed in ' + __dirname +
                ': run ./test.sh or scripts/install-deps.sh (it runs `npm ci` there). ' + error.message);
  process.exit(2);
}

// Each gap: its name, its fixture, and a rewrite of the text into Swift of the same meaning that
// the grammar accepts, keeping every line where it was (errors elsewhere keep their line numbers).
const grammarGaps = [
  {
    name: 'optional binding of an awaited throwing call',
    fixture: 'if-let-try-await.swift',
    // `if let x = try await f()` (also `try?`, `try!`, `guard` and `while`): `await` is blanked out.
    pattern: /(\b(?:if|guard|while)\b[^\n]*\blet\s+\w+\s*(?::[^=\n]+)?=\s*try[?!]?)(\s+)await\b/g,
    rewrite: (match, head, space) => head + space + '     ',
  },
  {
    name: 'labelled trailing closure on the line after a closing brace',
    fixture: 'labelled-closure-after-brace.swift',
    // `}` ⏎ `label: {`: the label moves up behind the brace and the line break after it.
    pattern: /\}([ \t]*)\n([ \t]*)(\w+[ \t]*:[ \t]*\{)/g,
    rewrite: (match, after, indent, label) => '}' + after + ' ' + label + '\n' + indent,
  },
];

// The text with every gap rewritten, and how many places were rewritten.
function withoutGaps(text) {
  let count = 0;
  for (const gap of grammarGaps)
    text = text.replace(gap.pattern, (...args) => {
      ++count;
      return gap.rewrite(...args);
    });
  return { text, count };
}

function parser() {
  const made = new Parser();
  made.setLanguage(Swift);
  return made;
}

// The error nodes of a parsed text: { row, text } for each ERROR node (not looking inside it) and
// each missing node.
function errorsOf(tree, lines) {
  const found = [];
  const visit = (node) => {
    if (node.type === 'ERROR' || node.isMissing) {
      const row = node.startPosition.row;
      found.push({ row, text: (lines[row] || '').trim(), missing: node.isMissing ? node.type : null });
      return;
    }
    if (!node.hasError) return;
    for (let i = 0; i < node.childCount; ++i) visit(node.child(i));
  };
  visit(tree.rootNode);
  return found;
}

function parse(p, text) {
  // Texts beyond 32 KiB need the callback form of parse.
  return p.parse((index) => text.slice(index, index + 8192));
}

// Parses one text; { errors: [{row, text}], tolerated: number of gap places it needed }.
function checkText(p, text) {
  const lines = text.split('\n');
  if (!parse(p, text).rootNode.hasError) return { errors: [], tolerated: 0 };
  const rewritten = withoutGaps(text);
  const errors = errorsOf(parse(p, rewritten.text), lines);
  return { errors, tolerated: rewritten.count };
}

function swiftFilesUnder(folder) {
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name < b.name ? -1 : 1)) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile() && entry.name.endsWith('.swift')) files.push(full);
    }
  };
  walk(folder);
  return files;
}

function checkFolders(folders) {
  const p = parser();
  let errorCount = 0, toleratedCount = 0, fileCount = 0;
  for (const folder of folders) {
    if (!fs.existsSync(folder) || !fs.statSync(folder).isDirectory()) {
      console.log(folder + ': no such folder');
      ++errorCount;
      continue;
    }
    for (const file of swiftFilesUnder(folder)) {
      ++fileCount;
      const { errors, tolerated } = checkText(p, fs.readFileSync(file, 'utf8'));
      const shown = path.relative(folder, file);
      for (const error of errors)
        console.log(shown + ':' + (error.row + 1) + ': ' + (error.missing ? 'missing ' + error.missing + ': ' : '') + error.text);
      if (tolerated > 0) console.error('tolerated: ' + shown + ': ' + tolerated + ' places at known grammar gaps');
      errorCount += errors.length;
      toleratedCount += tolerated;
    }
  }
  console.error(fileCount + ' Swift files, ' + errorCount + ' errors, ' + toleratedCount + ' tolerated at known grammar gaps');
  return errorCount === 0 && fileCount > 0 ? 0 : 1;
}

// Every gap's fixture is rejected by the grammar as it stands and accepted once rewritten.
function checkGaps() {
  const p = parser();
  let failed = 0;
  for (const gap of grammarGaps) {
    const text = fs.readFileSync(path.join(__dirname, 'gaps', gap.fixture), 'utf8');
    if (!parse(p, text).rootNode.hasError) {
      console.log(gap.fixture + ': the grammar now accepts it; remove the gap "' + gap.name + '"');
      ++failed;
      continue;
    }
    const rewritten = withoutGaps(text);
    const left = errorsOf(parse(p, rewritten.text), text.split('\n'));
    if (rewritten.count !== 1 || left.length > 0) {
      console.log(gap.fixture + ': the rewrite of "' + gap.name + '" leaves ' + left.length + ' errors after ' +
                  rewritten.count + ' places');
      ++failed;
    }
  }
  console.error(grammarGaps.length + ' known grammar gaps, ' + failed + ' problems');
  return failed === 0 ? 0 : 1;
}

const args = process.argv.slice(2);
if (args.length === 0) {
  console.error('usage: check-swift.js <folder>... | --gaps');
  process.exit(2);
}
process.exit(args[0] === '--gaps' ? checkGaps() : checkFolders(args));
