# Checks that only the store marks a change of the project. A view or the remote control that
# writes the project and marks the change itself bypasses the store's commands: the edit can become
# two undo steps, it takes the whole-project snapshot where one screen would do, and the remote
# control and a click can disagree. Every edit outside src/store/ is a store command instead.
#
#   cmake -DROOT=<checkout> -P cmake/CheckChangeMarks.cmake
#   cmake -DFIXTURE=<folder> -P cmake/CheckChangeMarks.cmake
#
# Prints "<file>:<line>: <the line>" for each mark under src/ outside src/store/ (the whole-project
# mark, the mark of one edit and the mark beside screens) and for each include there of the store's
# core (store/StoreCore.h), which alone offers the marks, and fails when there is any. With FIXTURE
# it first writes a small checkout into that folder, with marks in views and in the remote control,
# the store's own marks and a few names that merely look alike, and checks that instead (the check's
# own test).
cmake_minimum_required(VERSION 3.25)

# The names are put together from pieces, so that a plain search for them finds real uses only.
set(name "mark" "Changed")
list(JOIN name "" name)
set(edited "mark" "Edited")
list(JOIN edited "" edited)
set(beside "${name}" "Beside" "Screens")
list(JOIN beside "" beside)
set(use "(^|[^A-Za-z0-9_])(${name}|${edited}|${beside})([^A-Za-z0-9_]|$)|^[ \t]*#[ \t]*include[ \t]*\"store/StoreCore\\.h\"")

if(FIXTURE)
  set(ROOT "${FIXTURE}")
  file(REMOVE_RECURSE "${ROOT}")
  file(WRITE "${ROOT}/src/designer/sheets/Tab.cpp"
       "void Tab::toggle(bool on)\n"
       "{\n"
       "    m_store.project()->appSettings.isOn = on;\n"
       "    m_store.${name}();\n"
       "}\n")
  file(WRITE "${ROOT}/src/designer/canvas/Pen.cpp"
       "#include \"store/StoreCore.h\"\n"
       "#include \"store/StoreCoreView.h\"\n"
       "void Pen::draw() { StoreCore::of(m_store).markStroke(); }\n")
  file(WRITE "${ROOT}/src/designer/papers/Band.cpp"
       "void Band::rename(const QString& name) { m_paper.name = name; m_store.${edited}({}); }\n"
       "void Band::grow() { m_paper.height += 10; m_store.${beside}(); }\n"
       "void Band::show() { m_view.${edited}Later(); re${beside}Of(m_paper); }\n")
  file(WRITE "${ROOT}/src/remote/Command.cpp"
       "void run(ProjectStore& store, KelvasterObject& object)\n"
       "{\n"
       "    object.isVisible = false;\n"
       "    store.${name}(object);\n"
       "    store.${name}Later();\n"
       "    store.re${name}();\n"
       "}\n")
  file(WRITE "${ROOT}/src/store/Store.cpp"
       "void Store::editSettings(const Edit& edit)\n"
       "{\n"
       "    edit(*d->project);\n"
       "    ${name}();\n"
       "    ${edited}(StoreEdit::settings());\n"
       "    ${beside}();\n"
       "}\n")
elseif(NOT ROOT)
  message(FATAL_ERROR "Say which checkout to check: -DROOT=<folder>")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/ReportUses.cmake")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
list(SORT files)
list(FILTER files EXCLUDE REGEX "^src/store/")
set(found 0)
kv_report_uses("${ROOT}" "${use}" found ${files})

if(found GREATER 0)
  message(FATAL_ERROR "Only the store marks a change of the project: make the edit one store command "
                      "(editObject, editSettings, editPaper, editModule, editStep, setObjectProperty, ...); "
                      "the store's core is its own.")
endif()
