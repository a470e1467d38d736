#!/usr/bin/env python3
"""Reads every README and document of the tree and fails when one names a file, a folder or a class
that the tree no longer has.

    check-docs.py <checkout>

What it checks, in each Markdown file outside build folders and the interface modules:
- a relative link, [text](path), must lead to a file or folder;
- a name in backticks that is a path of this tree (it begins with one of the tree's top folders, or
  with a folder of src/) must exist;
- a source file's name in backticks (ending in .h, .cpp, .py, .cmake or .sh) must be a file of the
  tree, wherever it lies;
- a class-like name in backticks (two or more capitalised parts, such as `ProjectStore`, or one
  followed by `::` and a member) must be a word of some source, template, test or script file.
Names of the exported app's and the project folder's own files (`Sources/…`, `data/schema.json`)
are left alone: they are what the designer writes, not files of this tree.
Prints one line per name it cannot find, naming the document and the line, and exits 1 then.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
skip_dirs = {'.git', 'build', '.venv', 'node_modules', '.cache'}

docs, sources, names, words = [], [], set(), set()
for folder, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if d not in skip_dirs and not d.startswith('build')]
    rel = os.path.relpath(folder, root)
    for f in files:
        path = os.path.join(folder, f)
        names.add(f)
        words.add(os.path.splitext(f)[0])  # a test or a class is often named by its file
        if f.endswith('.md'):
            # The interface modules' pages describe Apple's declarations, not this tree.
            # The fixtures are documents made to hold faults.
            if not rel.startswith('tests/swift-sdk') and not rel.startswith('tests/fixtures'):
                docs.append(path)
        elif os.path.splitext(f)[1] in ('.h', '.cpp', '.swift', '.py', '.cmake', '.txt', '.sh', '.js',
                                         '.list', '.qrc', '.json', '.in') or f in ('run',):
            sources.append(path)

word = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
for path in sources:
    try:
        with open(path, encoding='utf-8', errors='replace') as handle:
            words.update(word.findall(handle.read()))
    except OSError:
        pass

top = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)) and d not in skip_dirs}
top.discard('data')  # "data/" in a document is nearly always a project folder's data folder
src_folders = set()
for folder, dirs, _ in os.walk(os.path.join(root, 'src')):
    for d in dirs:
        src_folders.add(os.path.relpath(os.path.join(folder, d), os.path.join(root, 'src')))

source_file = re.compile(r'^[A-Za-z0-9_.\-]+\.(h|cpp|py|cmake|sh)$')
class_like = re.compile(r'^([A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+)(::[A-Za-z_][A-Za-z0-9_]*)?(\(.*\))?$')
path_like = re.compile(r'^[A-Za-z0-9_.\-/]+$')
backticks = re.compile(r'`([^`\n]+)`')
link = re.compile(r'\]\(([^)\s#]+)(#[^)]*)?\)')

faults = []


def exists_in_tree(doc_folder, path):
    path = path.rstrip('/')
    candidates = [os.path.join(doc_folder, path), os.path.join(root, path), os.path.join(root, 'src', path),
                  os.path.join(root, 'src', 'designer', path), os.path.join(root, 'tests', path)]
    # A class is often named by its files' common stem (`preview/AppTestRunner`).
    return any(os.path.exists(c) or os.path.exists(c + '.h') or os.path.exists(c + '.cpp') for c in candidates)


for doc in sorted(docs):
    folder = os.path.dirname(doc)
    rel_doc = os.path.relpath(doc, root)
    with open(doc, encoding='utf-8') as handle:
        lines = handle.read().split('\n')
    in_code = False
    for number, line in enumerate(lines, 1):
        if line.startswith('```'):
            in_code = not in_code
            continue
        if in_code:
            continue
        for target, _ in link.findall(line):
            if '://' in target or target.startswith('mailto:'):
                continue
            if not os.path.exists(os.path.join(folder, target)):
                faults.append(f'{rel_doc}:{number}: the link leads to {target}, which is not there')
        for name in backticks.findall(line):
            name = name.strip()
            if path_like.match(name) and '/' in name and '..' not in name and 'node_modules' not in name:
                first = name.split('/')[0]
                head = name.rstrip('/')
                if first in top or any(head == f or head.startswith(f + '/') for f in src_folders):
                    if not exists_in_tree(folder, name):
                        faults.append(f'{rel_doc}:{number}: `{name}` is no file or folder of this tree')
                continue
            if source_file.match(name):
                if name not in names:
                    faults.append(f'{rel_doc}:{number}: `{name}` is no file of this tree')
                continue
            match = class_like.match(name)
            # The export numbers the parts it splits a big class into (`DatabaseTables1`, …).
            if match and match.group(1) not in words and match.group(1).rstrip('0123456789') not in words:
                faults.append(f'{rel_doc}:{number}: `{name}`: no source of this tree has {match.group(1)}')

for fault in faults:
    print(fault)
print(f'{len(docs)} documents read, {len(faults)} names not found')
sys.exit(1 if faults else 0)
