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

It also holds three kinds of claim to the tree, not only to names that exist:
- where a class lives: a bullet of a folder's README that opens with a class (`- `InspectorView`: …`)
  says that folder holds it; "`designer/common`'s `VariableRow`", "the kit's `SymbolField`", "the steps
  folder's `SymbolField`" and
  "`SymbolField` (`designer/kit/SymbolBrowser`)" say that folder or file holds it;
- who includes what: a folder README's "its files include only …" names in backticks every folder
  its files include besides their own, no fewer and no more; "`StoreCore.h` … only by … (`a`, `b`)"
  names every file outside the README's folder that includes that header;
- "the N journeys" is the number of tests under tests/journeys.
Prints one line per name it cannot find or claim the tree does not bear out, naming the document
and the line, and exits 1 then.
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
# Where each class, struct, enumeration or namespace is defined (not merely declared), and what
# every file includes, both of src/ and tests/ as the file paths relative to the checkout.
definition = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct|enum class|enum struct|enum|namespace)'
                        r'\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z][A-Z0-9_]+_EXPORT\s+)?([A-Za-z_]\w*)\b(?!\s*;)', re.M)
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
defined_in, includes = {}, {}
for path in sources:
    try:
        with open(path, encoding='utf-8', errors='replace') as handle:
            text = handle.read()
    except OSError:
        continue
    words.update(word.findall(text))
    rel = os.path.relpath(path, root)
    if rel.endswith(('.h', '.cpp')) and rel.startswith(('src/', 'tests/')) and not rel.startswith('tests/fixtures/'):
        for name in definition.findall(text):
            defined_in.setdefault(name, set()).add(rel)
        includes[rel] = include.findall(text)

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


def src_folder_named(name, near=None):
    """The folder of src/ that a backticked name or a word such as "kit" names, if any; of two
    folders of that name, the one beside the folder `near` (a README's)."""
    name = name.strip('`').rstrip('/')
    name = name[4:] if name.startswith('src/') else name
    if name in src_folders:
        return name
    ends = [f for f in src_folders if f.endswith('/' + name)]
    if len(ends) > 1 and near:
        ends = [f for f in ends if os.path.dirname(f) == os.path.dirname(near)]
    return ends[0] if len(ends) == 1 else None


def home_of(name):
    """The files that define a class."""
    return defined_in.get(name, set())


def holds(place, name):
    """Whether a folder of src/ (`designer/kit`) or a file's stem (`designer/kit/SymbolBrowser`) holds a class;
    None when the tree defines no such class, so there is nothing to hold to."""
    homes = home_of(name)
    if not homes:
        return None
    place = 'src/' + place.rstrip('/')
    return any(h.startswith(place + '/') or os.path.splitext(h)[0] == place for h in homes)


def where(name):
    return ', '.join(sorted(home_of(name)))


def tree_journeys():
    test = re.compile(r'^\s*TEST(?:_F|_P)?\(', re.M)
    count = 0
    for rel in includes:
        if rel.startswith('tests/journeys/') and rel.endswith('.cpp'):
            with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as handle:
                count += len(test.findall(handle.read()))
    return count


def included_folders(folder):
    """The folders of src/ that the files of a folder of src/ include, besides the folder itself."""
    found = set()
    for rel, names in includes.items():
        if os.path.dirname(rel) == 'src/' + folder:
            found.update(os.path.dirname(n) for n in names if '/' in n)
    found.discard(folder)
    return found


def includers(header, outside):
    """The files outside a folder that include a header of that folder."""
    return {rel for rel, names in includes.items()
            if not rel.startswith(outside + '/') and any(n == header or n.endswith('/' + header) for n in names)}


bullet_class = re.compile(r'^- `([A-Z][A-Za-z0-9]*)`(?=[ :,(]|$)')
owned = re.compile(r'`([A-Za-z0-9_/]+)`\'s `([A-Z][A-Za-z0-9]*)`|\b[Tt]he ([a-z]+)(?: folder)?\'s\s+`([A-Z][A-Za-z0-9]*)`'
                   r'|`([A-Z][A-Za-z0-9]*)` \(`([a-z][A-Za-z0-9_/]*/[A-Z][A-Za-z0-9]*)`\)')
include_only = re.compile(r'\bits files include only\b([^.]*)', re.I)
only_by = re.compile(r'`([A-Za-z0-9_]+\.h)`([^`]*?)\bonly by\b[^(`]*\(([^)]*)\)')
journeys = re.compile(r'\bthe (\d+) journeys\b', re.I)


def paragraphs(lines):
    """Each bullet or paragraph outside code blocks joined into one text, with a function that gives
    the line an offset of that text lies on."""
    parts, in_code = [], False

    def close():
        text = ' '.join(line for _, line in parts)
        starts = [(sum(len(line) + 1 for _, line in parts[:i]), number) for i, (number, _) in enumerate(parts)]
        return text, lambda offset: [number for start, number in starts if start <= offset][-1]

    for number, line in enumerate(lines, 1):
        if line.startswith('```'):
            in_code = not in_code
        if parts and (line.startswith(('- ', '#', '|')) or not line.strip() or in_code):
            yield close()
            parts = []
        if not in_code and not line.startswith('```') and line.strip():
            parts.append((number, line.strip()))
    if parts:
        yield close()


def check_claims(rel_doc, lines):
    readme_folder = os.path.dirname(rel_doc)
    own = readme_folder[4:] if readme_folder.startswith('src/') else None
    for text, line_of in paragraphs(lines):
        number = line_of(0)
        lead = bullet_class.match(text)
        if own and lead and holds(own, lead.group(1)) is False:
            faults.append(f'{rel_doc}:{number}: `{lead.group(1)}` is not of src/{own}: it lives in {where(lead.group(1))}')
        for match in owned.finditer(text):
            number = line_of(match.start())
            place, name = (match.group(1), match.group(2)) if match.group(2) else \
                (match.group(3), match.group(4)) if match.group(4) else (match.group(6), match.group(5))
            place = place if '/' in place and not src_folder_named(place) else src_folder_named(place, own)
            if place and holds(place, name) is False:
                faults.append(f'{rel_doc}:{number}: `{name}` is not of src/{place}: it lives in {where(name)}')
        claim = include_only.search(text)
        if own and claim:
            number = line_of(claim.start())
            named = {src_folder_named(n) or src_folder_named(os.path.dirname(n)) for n in backticks.findall(claim.group(1))}
            named.discard(None)
            actual = included_folders(own)
            for missing in sorted(actual - named):
                faults.append(f'{rel_doc}:{number}: src/{own} includes {missing} too, which the README does not name')
            for stray in sorted(named - actual):
                faults.append(f'{rel_doc}:{number}: src/{own} includes nothing of {stray}')
        for match in only_by.finditer(text):
            header, listed, number = match.group(1), match.group(3), line_of(match.start())
            said = {n.strip() for n in backticks.findall(listed)}
            actual = includers(header, readme_folder)
            for missing in sorted(actual - said):
                faults.append(f'{rel_doc}:{number}: {missing} includes `{header}` too')
            for stray in sorted(said - actual):
                faults.append(f'{rel_doc}:{number}: {stray} does not include `{header}`')
        for match in journeys.finditer(text):
            if int(match.group(1)) != journey_count:
                faults.append(f'{rel_doc}:{line_of(match.start())}: the tree has {journey_count} journeys, not {match.group(1)}')


journey_count = tree_journeys()
for doc in sorted(docs):
    folder = os.path.dirname(doc)
    rel_doc = os.path.relpath(doc, root)
    with open(doc, encoding='utf-8') as handle:
        lines = handle.read().split('\n')
    check_claims(rel_doc, lines)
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
print(f'{len(docs)} documents read, {len(faults)} names or claims not borne out')
sys.exit(1 if faults else 0)
